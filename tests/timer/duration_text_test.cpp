/*
 * Checks the path from a length of time to its text: a duration is rounded to whole seconds within
 * 0 to 360000, and those seconds become either a clock form or spoken words. Placeholder filling
 * is checked on its own.
 */
#include <gtest/gtest.h>

#include "tests/timer/fake_translator_support.h"
#include "timer/duration_text.h"
#include "timer/localized_format.h"

namespace quillet {
namespace {

using R = SecondsRounding;

struct RoundingCase {
    double seconds;
    SecondsRounding rule;
    std::int64_t expected;
};

TEST(RoundedSeconds, RoundsByTheRuleAndClampsToTheShownRange)
{
    // 59.5 goes to 60 under both nearest rules, so 58.5 is what tells them apart: 59 away from
    // zero, 58 to even. Results are held in range: 360000.2 would round up to 360001 and stays at
    // 360000, and -1.5 away from zero would be -2 and becomes 0.
    const RoundingCase cases[] = {
        {59.5, R::toNearestOrAwayFromZero, 60},
        {59.5, R::toNearestOrEven, 60},
        {58.5, R::toNearestOrAwayFromZero, 59},
        {58.5, R::toNearestOrEven, 58},
        {59.5, R::up, 60},
        {59.5, R::down, 59},
        {59.5, R::towardZero, 59},
        {59.5, R::awayFromZero, 60},
        {59.4, R::toNearestOrAwayFromZero, 59},
        {0.0, R::up, 0},
        {0.4, R::up, 1},
        {1e-9, R::up, 1}, // the last fraction of a second still shows as a second
        {1499.2, R::up, 1500},
        {3600.0, R::up, 3600},
        {3600.0, R::down, 3600},
        {-0.4, R::up, 0},
        {-1.5, R::awayFromZero, 0},
        {360000.0, R::up, 360000},
        {360000.2, R::up, 360000},
        {1e12, R::down, 360000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s, rule " << int(c.rule));
        EXPECT_EQ(roundedSeconds(Duration::fromSeconds(c.seconds), c.rule), c.expected);
    }
}

TEST(RoundedSeconds, KeepsAttosecondsBelowAMillisecond)
{
    // 1000000 attoseconds are a millionth of a microsecond. Cutting the value to milliseconds
    // first would lose them and give 59.
    EXPECT_EQ(roundedSeconds(Duration::seconds(59) + Duration::fromAttoseconds(1'000'000), R::up), 60);
    EXPECT_EQ(roundedSeconds(Duration::seconds(59) - Duration::nanoseconds(1), R::down), 58);
}

TEST(MinutesSecondsText, MinutesWithoutLeadingZerosAndTwoDigitSeconds)
{
    // Minutes do not roll over into hours, so 3600 is 60:00, and a negative count shows as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:00"},
        {1, "0:01"},
        {59, "0:59"},
        {60, "1:00"},
        {65, "1:05"},
        {1500, "25:00"},
        {3599, "59:59"},
        {3600, "60:00"},
        {6000, "100:00"},
        {360000, "6000:00"},
        {-5, "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(minutesSecondsText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(MinutesSecondsText, ShowsRoundedUpSecondsLeft)
{
    // Rounding goes before the split into minutes and seconds: 59.5 becomes 60 and then 1:00,
    // where rounding the seconds part alone would give 0:60.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0:00"}, {0.4, "0:01"}, {59.5, "1:00"}, {1499.2, "25:00"}, {3599.01, "60:00"},
    };
    for (const auto& [left, text] : cases)
        EXPECT_EQ(minutesSecondsText(roundedSeconds(Duration::fromSeconds(left), R::up)), QString::fromLatin1(text))
            << left;
}

TEST(SpokenDuration, NamesEveryUnitThatIsNotZero)
{
    // A unit of zero is left out, so 3601 names no minutes, but 0 still needs a text and keeps its
    // seconds. Hours are not gathered into days.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 seconds"},
        {1, "1 second"},
        {59, "59 seconds"},
        {60, "1 minute"},
        {90, "1 minute, 30 seconds"},
        {1500, "25 minutes"},
        {3600, "1 hour"},
        {3601, "1 hour, 1 second"},
        {3660, "1 hour, 1 minute"},
        {7322, "2 hours, 2 minutes, 2 seconds"},
        {360000, "100 hours"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(spokenDuration(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(SpokenDuration, UsesTheTranslatedUnitsIncludingTheSingular)
{
    testing::FakeTranslator translator;
    translator.add("Localizable", "%n minutes", QStringLiteral("%n Min."));
    translator.add("Localizable", "%n seconds", QStringLiteral("%n Sek."));
    // The singular is looked up under the plural key as well. Hours have no entry here, so the
    // next line stays English.
    EXPECT_EQ(spokenDuration(61), QStringLiteral("1 Min., 1 Sek."));
    EXPECT_EQ(spokenDuration(3600), QStringLiteral("1 hour"));
}

TEST(FillPlaceholders, FillsInOrderByPositionAndKeepsWhatHasNoArgument)
{
    struct Case {
        const char* format;
        QStringList arguments;
        const char* expected;
    };
    // A placeholder past the last argument stays as written, and so does a percent sign that
    // starts no known form; %d is not one of those forms.
    const Case cases[] = {
        {"Round %lld of %lld", {"2", "4"}, "Round 2 of 4"},
        {"%@ left", {"25 minutes"}, "25 minutes left"},
        {"%2$lld/%1$lld", {"2", "4"}, "4/2"},
        {"%1$@ and %1$@", {"x"}, "x and x"},
        {"100%% of %lld", {"3"}, "100% of 3"},
        {"%lld and %lld", {"1"}, "1 and %lld"},
        {"50% off %d", {"1"}, "50% off %d"},
        {"trailing %", {}, "trailing %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fillPlaceholders(QString::fromUtf8(c.format), c.arguments), QString::fromUtf8(c.expected))
            << c.format;
}

} // namespace
} // namespace quillet
