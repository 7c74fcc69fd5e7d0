/*
 * Checks the model behind the words on the cover: its starting values, when it signals a change,
 * which line stands below, and how the time left and the quotes become text. BreakCoverWords is
 * used without a window, and the current time is passed in as a WallDate, so no test has to wait.
 * Setters feed stored values that state(), timerText() and hasLineBelow() then combine.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "cover/break_cover_words.h"

namespace quillet {
namespace {

// Only the count varies between calls, so display(2) and display(3) differ in nothing else.
TimerDisplay display(std::int64_t doneToday)
{
    const FocusEngine engine(std::make_shared<ManualClock>(), FocusPlan::standard());
    return TimerDisplay(engine, doneToday, 8);
}

TEST(BreakCoverWords, StartsWithTheFirstQuoteAndNothingShown)
{
    const BreakCoverWords words;
    EXPECT_EQ(words.levels(), BreakCoverTimeline::Levels {});
    EXPECT_FALSE(words.breakEndsAt());
    EXPECT_EQ(words.breakSeconds(), 0);
    EXPECT_EQ(words.quote(), BreakCoverQuote::all().front());
    EXPECT_TRUE(words.showsQuote());
    EXPECT_FALSE(words.rounds());
    EXPECT_TRUE(words.escapeShown());
    EXPECT_EQ(words.tone(), BreakCoverTone {});
    EXPECT_EQ(words.options(), DisplayOptions {});
    EXPECT_TRUE(words.hasLineBelow());
}

// Each setter, written twice with the same value and once with another:
// only the real change notifies.
TEST(BreakCoverWords, NotifiesOnlyOnARealChange)
{
    BreakCoverTimeline::Levels levels;
    levels.escape = 0.5;
    BreakCoverTone tone = BreakCoverTone::forEffect(ScreenEffect::snowfall);
    DisplayOptions contrast;
    contrast.increaseContrast = true;
    const TimerDisplay rounds = display(2);

    // Each value must differ from the starting one, or even the first write would be silent and
    // the count 0. That is why the quote is number 7 and not the first, and the two flags are set
    // to false.
    const std::vector<std::pair<const char*, std::function<void(BreakCoverWords&)>>> writes {
        {"levels", [&](BreakCoverWords& w) { w.setLevels(levels); }},
        {"breakEndsAt", [](BreakCoverWords& w) { w.setBreakEndsAt(WallDate {100}); }},
        {"breakSeconds", [](BreakCoverWords& w) { w.setBreakSeconds(300); }},
        {"quote", [](BreakCoverWords& w) { w.setQuote(BreakCoverQuote::all()[7]); }},
        {"showsQuote", [](BreakCoverWords& w) { w.setShowsQuote(false); }},
        {"rounds", [&](BreakCoverWords& w) { w.setRounds(rounds); }},
        {"escapeShown", [](BreakCoverWords& w) { w.setEscapeShown(false); }},
        {"tone", [&](BreakCoverWords& w) { w.setTone(tone); }},
        {"options", [&](BreakCoverWords& w) { w.setOptions(contrast); }},
    };
    for (const auto& [name, write] : writes) {
        BreakCoverWords words;
        QSignalSpy changed(&words, &BreakCoverWords::changed);
        write(words);
        write(words);
        EXPECT_EQ(changed.count(), 1) << name;
    }

    // The first setRounds() comes before the spy and is not counted. Then display(3) and the first
    // nullopt each signal; the second nullopt and the end time, which was never set, change
    // nothing, which makes 2.
    BreakCoverWords words;
    words.setRounds(rounds);
    QSignalSpy changed(&words, &BreakCoverWords::changed);
    words.setRounds(display(3));
    words.setRounds(std::nullopt);
    words.setRounds(std::nullopt);
    words.setBreakEndsAt(std::nullopt);
    EXPECT_EQ(changed.count(), 2);
}

TEST(BreakCoverWords, TheLineBelowIsAQuoteOrTheRounds)
{
    BreakCoverWords words;
    words.setShowsQuote(false);
    EXPECT_FALSE(words.hasLineBelow());
    EXPECT_FALSE(words.state().lineBelow);
    words.setRounds(display(1));
    EXPECT_TRUE(words.hasLineBelow());
    EXPECT_TRUE(words.state().rounds);
    words.setShowsQuote(true);
    EXPECT_TRUE(words.state().quote);
    EXPECT_FALSE(words.state().rounds) << "the quote wins over the rounds";
}

TEST(BreakCoverWords, TheTimerCountsUpToTheWholeSecond)
{
    const WallDate now {1000};
    struct Case {
        std::optional<double> endsIn;
        std::int64_t breakSeconds;
        const char* text;
    };
    // Without an end time the length of the break is shown. With one, the rest is rounded up, so
    // 0.4 s reads 0:01, and an end in the past gives 0:00. Minutes run past 60 with no hours. In
    // the last row 64.95 s becomes 65, so 1:05 wins over the 300 s length.
    const Case cases[] {
        {std::nullopt, 300, "5:00"},
        {std::nullopt, 4500, "75:00"},
        {299.2, 0, "5:00"},
        {59.2, 0, "1:00"},
        {0.4, 0, "0:01"},
        {0, 0, "0:00"},
        {-12.5, 0, "0:00"},
        {3600, 0, "60:00"},
        {64.95, 300, "1:05"},
    };
    for (const Case& c : cases) {
        BreakCoverWords words;
        words.setBreakSeconds(c.breakSeconds);
        if (c.endsIn)
            words.setBreakEndsAt(now.plusSeconds(*c.endsIn));
        EXPECT_EQ(words.timerText(now), QString::fromLatin1(c.text)) << c.text;
        EXPECT_GE(words.secondsLeft(now), 0);
    }
}

TEST(BreakCoverWords, QuoteLinesUseTypographicMarksAndADash)
{
    const BreakCoverQuote quote {"Look far away.", "A lighthouse keeper"};
    EXPECT_EQ(BreakCoverWords::quoteLine(quote), QStringLiteral("\u201CLook far away.\u201D"));
    EXPECT_EQ(BreakCoverWords::nameLine(quote), QStringLiteral("\u2014 A lighthouse keeper"));
}

} // namespace
} // namespace quillet
