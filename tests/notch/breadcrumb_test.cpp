/*
 * Runs the note model on a clock moved by hand and checks when it asks about a finished focus
 * round, where the note goes, and when it is shown back. Events go in through handle() together
 * with the phase and the done flag that hold after them; results come out through two callbacks,
 * the log, the announcer and the model's getters. Waits that the model schedules collect in a
 * list, and advance() runs them. The usual path is askAbout(), setText(), save(), then the end of
 * a break and the start of a focus. Tests that loop over cases share one model, so each case first
 * clears what the last one left behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "core/focus_clock.h"
#include "notch/breadcrumb.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/log_capture.h"

namespace quillet {
namespace {

using E = FocusEvent;
using P = FocusPhase;

// Both readings come from now_, so running time and wall time move together. Starting at 1000 s
// leaves room for key presses placed before the test begins, such as now_ minus 500 ms.
class TestClock final : public FocusClock {
public:
    Duration now() const override { return now_; }
    WallDate date() const override { return WallDate {800'000'000} + now_; }
    Duration now_ = Duration::seconds(1000);
};

// Key presses happen at instants of the test clock.
class KeyIdle final : public InputIdleReading {
public:
    explicit KeyIdle(std::shared_ptr<TestClock> clock) : clock_(std::move(clock)) {}
    Duration sinceTyping() const override
    {
        // A set failure wins over lastKey, so a test can return a reading that no key press would
        // give, negative ones included.
        if (failed)
            return *failed;
        // The age is worked out at each call, so moving the clock ages the press by itself: a key
        // at 1000 s reads as 2 s once the clock stands at 1002 s. With no key at all the reading
        // is far beyond the two quiet seconds the model waits for.
        return lastKey ? clock_->now() - *lastKey : Duration::seconds(1'000'000);
    }
    Duration sinceClicking() const override { return Duration::seconds(1'000'000); }
    Duration sinceAnyInput() const override { return sinceTyping(); }
    std::optional<Duration> lastKey;
    std::optional<Duration> failed;

private:
    std::shared_ptr<TestClock> clock_;
};

// The defaults describe a round that ran its full 25 of 25 minutes. Tests about skipping lower or
// raise focusedMin against goalMin.
SessionRecord record(int round, PhaseEnding ending = PhaseEnding::completed, int focusedMin = 25, int goalMin = 25)
{
    SessionRecord r;
    r.round = round;
    r.goal = Duration::minutes(goalMin);
    r.focused = Duration::minutes(focusedMin);
    r.ending = ending;
    return r;
}

// The end of the phase and the record of the round travel in one batch, in this order. The record
// carries the same ending as the event, so the two cannot disagree.
FocusEvents focusEnd(const SessionRecord& r)
{
    return {E::phaseEnded(P::focus, r.ending), E::sessionRecorded(r)};
}

class BreadcrumbTest : public ::testing::Test {
public:
    BreadcrumbTest()
    {
        Breadcrumb::Services s;
        s.clock = clock;
        s.input = idle;
        // The setting, the call and the island's state are read through the fixture at each call,
        // so a test can flip a flag after the model is built. A flag flipped alone sends no
        // notice; tests that need the model to react at once also call quietChanged().
        s.enabled = [this] { return enabled; };
        s.quiet = [this] { return call; };
        s.announcer = announcer;
        // The wait is stored by the instant it falls due, not by its length: a delay of 30 s asked
        // for at 1000 s is kept as 1030 s. The second duration is ignored, so waits run exactly on
        // time here.
        s.schedule = [this](Duration delay, Duration, std::function<void()> action) {
            pending.push_back({clock->now_ + delay, std::move(action)});
        };
        crumb = std::make_unique<Breadcrumb>(std::move(s));
        crumb->setIslandShown([this] { return islandShown; });
        crumb->onAskEnded = [this](bool saved) { askEnds.push_back(saved); };
        crumb->onNoteSaved = [this](const SessionRecord& r) { saved.push_back(r); };
    }

    // Moves the clock on, running every wait that falls due on the way.
    void advance(double seconds)
    {
        const Duration target = clock->now_ + Duration::fromSeconds(seconds);
        for (;;) {
            // The earliest wait is looked up afresh on every pass, because an action may schedule
            // more waits, and those also run if they fall due before the target. Of two waits due
            // at the same instant, the one scheduled first runs first.
            auto next = std::min_element(pending.begin(), pending.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
            if (next == pending.end() || next->first > target)
                break;
            // The action must see the time it was due, not the target. The max keeps the clock
            // from going back when a wait is already overdue.
            clock->now_ = std::max(clock->now_, next->first);
            // The action is moved out and its entry erased before the call. Running it in place
            // would break as soon as it scheduled another wait, since push_back can move the
            // vector's elements.
            auto action = std::move(next->second);
            pending.erase(next);
            action();
        }
        clock->now_ = target;
    }

    // Passing focus with done set to true means the finished focus is still held, one of the
    // states in which an ask may stay open.
    void askAbout(const SessionRecord& r) { crumb->handle(focusEnd(r), P::focus, true); }

    // This leaves the model with a closed ask and a waiting note. It needs the setting on, no call
    // and the island shown; otherwise no ask opens and save() has nothing to act on.
    void saveNote(int round, const QString& note)
    {
        askAbout(record(round));
        crumb->setText(note);
        crumb->save();
    }

    // Reads only what was logged under "breadcrumb", so lines from other categories do not upset
    // the exact comparisons.
    std::vector<QString> lines() const { return logs.messages("breadcrumb"); }

    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    // Built from clock, so it has to stay declared after it: members are initialised in the order
    // of declaration.
    std::shared_ptr<KeyIdle> idle = std::make_shared<KeyIdle>(clock);
    std::shared_ptr<FakeAnnouncer> announcer = std::make_shared<FakeAnnouncer>();
    bool enabled = true;
    bool call = false;
    bool islandShown = true;
    // Pairs of due time and action. The model gets no handle to take a wait back, so outdated ones
    // still run, and the model itself has to ignore them.
    std::vector<std::pair<Duration, std::function<void()>>> pending;
    LogCapture logs;
    std::unique_ptr<Breadcrumb> crumb;
    // One entry for each onAskEnded call: true when a note was saved, false when the ask ended, or
    // was held back, without one.
    std::vector<bool> askEnds;
    std::vector<SessionRecord> saved;
};

// A skipped round counts as finished once the focused time reaches the goal: 25 or 30 of 25
// minutes asks, 24 does not. Restarted, stopped, missed and away rounds do not ask even with the
// full 25 minutes.
TEST_F(BreadcrumbTest, AsksOnlyAboutRoundsThatFinished)
{
    struct Case {
        PhaseEnding ending;
        int focusedMin;
        bool asks;
    };
    const Case cases[] = {
        {PhaseEnding::completed, 25, true},
        {PhaseEnding::skipped, 25, true},
        {PhaseEnding::skipped, 30, true},
        {PhaseEnding::skipped, 24, false},
        {PhaseEnding::restarted, 25, false},
        {PhaseEnding::stopped, 25, false},
        {PhaseEnding::missed, 25, false},
        {PhaseEnding::away, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.ending)) + " " + std::to_string(c.focusedMin));
        // Erasing closes an ask left open by the previous case and logs a line about it, so the
        // log is cleared after this, not before.
        crumb->eraseAllData();
        logs.clear();
        askEnds.clear();
        askAbout(record(3, c.ending, c.focusedMin));
        if (c.asks) {
            EXPECT_EQ(crumb->content(), Breadcrumb::Content::asking);
            EXPECT_THAT(lines(), ::testing::ElementsAre("Asking about round 3"));
            EXPECT_TRUE(askEnds.empty());
        } else {
            EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);
            EXPECT_THAT(lines(), ::testing::ElementsAre("Not asking: the round did not finish"));
            EXPECT_THAT(askEnds, ::testing::ElementsAre(false));
        }
    }
}

// With the setting off there is no log line at all, unlike the other refusals. The callback still
// has to fire with false, so that whoever waits for the ask to end is not left waiting.
TEST_F(BreadcrumbTest, SettingOffSaysNothingButReportsTheEnd)
{
    enabled = false;
    askAbout(record(1));
    EXPECT_TRUE(lines().empty());
    EXPECT_THAT(askEnds, ::testing::ElementsAre(false));
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);
}

// The third case has both obstacles at once, and its single line names the call. This fixes the
// order of the two checks as well as their wording.
TEST_F(BreadcrumbTest, CallAndHiddenIslandHoldTheAskBackCallFirst)
{
    struct Case {
        bool call;
        bool shown;
        const char* line;
    };
    const Case cases[] = {
        {true, true, "Not asking: a call is on"},
        {false, false, "Not asking: the island is hidden"},
        {true, false, "Not asking: a call is on"},
    };
    for (const Case& c : cases) {
        logs.clear();
        askEnds.clear();
        call = c.call;
        islandShown = c.shown;
        askAbout(record(2));
        EXPECT_THAT(lines(), ::testing::ElementsAre(c.line));
        EXPECT_THAT(askEnds, ::testing::ElementsAre(false));
    }
}

TEST_F(BreadcrumbTest, BlankNoteCannotBeSavedOnlySkipped)
{
    askAbout(record(1));
    announcer->spoken.clear();
    crumb->setText(QStringLiteral("  \n \r\n  "));
    // Saving a blank note is refused and leaves the ask open, so the callback has not fired yet.
    // The single false seen below comes from skip().
    crumb->save();
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::asking);
    crumb->skip();
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);
    EXPECT_EQ(lines().back(), "Ask closed without a note: skipped");
    EXPECT_THAT(askEnds, ::testing::ElementsAre(false));
    EXPECT_TRUE(saved.empty());
    EXPECT_FALSE(crumb->trail().waiting);
}

// The same record, now with its note, must reach the callback, lastSaved() and the waiting slot of
// the trail. The log gives only the round and the length, 12 characters for "secret plans".
TEST_F(BreadcrumbTest, SavedNoteGoesToTheRecordTrailAndLogWithoutItsText)
{
    askAbout(record(4));
    EXPECT_THAT(announcer->spoken, ::testing::ElementsAre(
        "What were you working on? Type a few words, then press Return to start your break. Escape skips."));
    crumb->setText(QStringLiteral("secret plans"));
    crumb->save();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].note, "secret plans");
    EXPECT_EQ(saved[0].round, 4);
    EXPECT_EQ(crumb->lastSaved(), saved[0]);
    EXPECT_EQ(crumb->trail().waiting, saved[0]);
    EXPECT_THAT(askEnds, ::testing::ElementsAre(true));
    EXPECT_EQ(lines().back(), "Note saved for round 4 (12 characters): saved");
    // Goes through logs.lines() rather than the "breadcrumb" messages, so the note's words may not
    // turn up under another category either.
    for (const auto& line : logs.lines())
        EXPECT_FALSE(line.message.contains("secret")) << line.message.toStdString();
}

// Line breaks turn into spaces and outer blanks go, while runs of spaces inside a line stay as
// typed. Two newlines in a row, or \r\n, give one space. A note with nothing left becomes nullopt,
// not an empty string, and 200 characters are cut to 120.
TEST(BreadcrumbNote, NormalisesLinesSpacesAndLength)
{
    // One joined sequence of many bytes that has to count as a single character. Cutting by QChar
    // would keep far fewer than 120 of them and could split one in the middle.
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    struct Case {
        QString in;
        std::optional<QString> out;
    };
    const Case cases[] = {
        {"   first line\n\nsecond line   ", QString("first line second line")},
        {"a\r\nb", QString("a b")},
        {QString("a") + QChar(0x2028) + "b" + QChar(0x85) + "c" + QChar(0x0B) + "d", QString("a b c d")},
        {"keep   inner  spaces", QString("keep   inner  spaces")},
        {"\n\n", std::nullopt},
        {" \t ", std::nullopt},
        {"", std::nullopt},
        {QString(200, 'x'), QString(120, 'x')},
        {family.repeated(130), family.repeated(120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(Breadcrumb::normalizeNote(c.in), c.out);
    }
    EXPECT_EQ(Breadcrumb::characterCount(family.repeated(3)), 3);
}

// The ask opens at 1000 s and the text changes at 1020 s. At 1049 s it is still open, though the
// first 30 s ended at 1030 s; at 1050.5 s it has closed. This way of closing drops the half-typed
// text instead of saving it.
TEST_F(BreadcrumbTest, GivesUpAfterThirtySecondsWithoutActivity)
{
    askAbout(record(1));
    advance(20);
    crumb->setText(QStringLiteral("half a tho"));
    advance(29);
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::asking) << "typing restarts the 30 s";
    advance(1.5);
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);
    EXPECT_EQ(lines().back(), "Ask closed without a note: nothing typed for 30 s");
    EXPECT_TRUE(saved.empty());
    EXPECT_THAT(askEnds, ::testing::ElementsAre(false));
}

// The last key was 0.5 s before the ask. After 1.4 s the pause is 1.9 s, still too short; 0.11 s
// more makes it 2.01 s. Once the keyboard is given, the wish for it goes away, and handing it back
// notes the wall time.
TEST_F(BreadcrumbTest, TakesTheKeyboardOnlyAfterTwoQuietSeconds)
{
    idle->lastKey = clock->now_ - Duration::milliseconds(500);
    askAbout(record(1));
    EXPECT_FALSE(crumb->wantsKeyboard());
    advance(1.4);
    EXPECT_FALSE(crumb->wantsKeyboard());
    advance(0.11);
    EXPECT_TRUE(crumb->wantsKeyboard());
    crumb->setHasKeyboard(true);
    EXPECT_FALSE(crumb->wantsKeyboard());
    EXPECT_TRUE(crumb->hasKeyboard());
    crumb->setHasKeyboard(false);
    EXPECT_EQ(crumb->keyboardReleasedAt(), clock->date());
}

// The second key comes 1.9 s after the first. At 2.1 s the pause is only 0.2 s, so one wait
// counted from the start of the ask is not enough: the model has to look at the reading again and
// wait out the rest, up to about 3.9 s.
TEST_F(BreadcrumbTest, TypingElsewhereKeepsPushingTheKeyboardBack)
{
    idle->lastKey = clock->now_;
    askAbout(record(1));
    advance(1.9);
    idle->lastKey = clock->now_;
    advance(0.2);
    EXPECT_FALSE(crumb->wantsKeyboard());
    advance(1.8);
    EXPECT_TRUE(crumb->wantsKeyboard());
}

// A negative reading, even by one attosecond, or an absurdly long one must not keep the note from
// the keyboard. The clock is not moved here, so the wish has to be there as soon as the ask opens.
TEST_F(BreadcrumbTest, AFailedKeyReadingLetsTheNoteTakeTheKeyboard)
{
    for (Duration failed : {-Duration::seconds(1), -Duration::fromAttoseconds(1), Duration::seconds(1'000'000'000)}) {
        crumb->eraseAllData();
        idle->failed = failed;
        askAbout(record(1));
        EXPECT_TRUE(crumb->wantsKeyboard()) << failed.toString();
    }
}

// Closings that come from outside keep the typed words, all 5 characters of them, and report true.
// Skipping throws them away and reports false. Erasing throws them away and reports nothing, which
// is why its list of ends is empty.
TEST_F(BreadcrumbTest, EveryReasonThatClosesTheAsk)
{
    struct Case {
        const char* name;
        std::function<void(BreadcrumbTest&)> act;
        const char* line;
        std::vector<bool> ends;
    };
    const std::vector<Case> cases = {
        {"break cover", [](BreadcrumbTest& t) { t.crumb->yieldToBreakCover(); },
            "Note saved for round 1 (5 characters): the break's screen", {true}},
        {"island hidden", [](BreadcrumbTest& t) { t.crumb->islandWasHidden(); },
            "Note saved for round 1 (5 characters): the island was hidden", {true}},
        {"call", [](BreadcrumbTest& t) { t.call = true; t.crumb->quietChanged(); },
            "Note saved for round 1 (5 characters): a call started", {true}},
        {"timer idle", [](BreadcrumbTest& t) { t.crumb->handle({E::phaseEnded(P::focus, PhaseEnding::stopped)}, P::idle, false); },
            "Note saved for round 1 (5 characters): the timer moved on", {true}},
        {"skip", [](BreadcrumbTest& t) { t.crumb->skip(); }, "Ask closed without a note: skipped", {false}},
        {"erase", [](BreadcrumbTest& t) { t.crumb->eraseAllData(); }, "Ask closed without a note: all data erased", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "call" case leaves this flag on, and with it on no ask would open for the cases that
        // follow.
        call = false;
        crumb->eraseAllData();
        askAbout(record(1));
        crumb->setText(QStringLiteral("words"));
        // Cleared only after the ask is open and filled, so that what remains was caused by the
        // closing action alone.
        logs.clear();
        askEnds.clear();
        c.act(*this);
        EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);
        EXPECT_THAT(lines(), ::testing::ElementsAre(c.line));
        EXPECT_EQ(askEnds, c.ends);
        EXPECT_TRUE(crumb->text().isEmpty());
    }
}

// The typed words are saved under round 1 before the ask for round 2 opens with an empty field.
// The callback stays silent because an ask is still open; a report here would tell its listener
// that the asking is over.
TEST_F(BreadcrumbTest, ANewerRoundTakesOverTheAskQuietly)
{
    askAbout(record(1));
    crumb->setText(QStringLiteral("old"));
    logs.clear();
    askAbout(record(2));
    EXPECT_THAT(lines(), ::testing::ElementsAre("Note saved for round 1 (3 characters): a newer round finished",
                             "Asking about round 2"));
    EXPECT_TRUE(askEnds.empty());
    EXPECT_EQ(crumb->askedRound()->round, 2);
    EXPECT_TRUE(crumb->text().isEmpty());
}

// The phase and the done flag decide together. A focus must be done and a break must still be
// running: the same short break keeps the ask with done false and closes it with done true.
TEST_F(BreadcrumbTest, AskLastsWhileTheTimerHoldsTheRoundOrRunsTheBreak)
{
    struct Case {
        P phase;
        bool isDone;
        bool stays;
    };
    const Case cases[] = {
        {P::shortBreak, false, true},
        {P::longBreak, false, true},
        {P::focus, true, true},
        {P::idle, false, false},
        {P::focus, false, false},
        {P::shortBreak, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.phase)) + (c.isDone ? " done" : ""));
        crumb->eraseAllData();
        askAbout(record(1));
        crumb->handle({E::paused(c.phase)}, c.phase, c.isDone);
        EXPECT_EQ(crumb->content() == Breadcrumb::Content::asking, c.stays);
    }
}

// A saved note comes back when the next focus starts.
TEST_F(BreadcrumbTest, ShowBackWaitsForTheNextFocus)
{
    // The note moves in two steps. Saving puts it in the waiting slot; the end of the break
    // empties that slot and makes the note due; the start of the focus then shows it and speaks
    // it.
    saveNote(1, QStringLiteral("draft the summary"));
    crumb->handle({E::phaseStarted(P::shortBreak)}, P::shortBreak, false);
    logs.clear();
    announcer->spoken.clear();

    // Break over and held: the user is away, nothing is shown yet.
    crumb->handle({E::phaseEnded(P::shortBreak, PhaseEnding::completed)}, P::shortBreak, true);
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);
    EXPECT_FALSE(crumb->trail().waiting);
    ASSERT_TRUE(crumb->dueForShowBack());

    crumb->handle({E::phaseStarted(P::focus)}, P::focus, false);
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::showingBack);
    EXPECT_EQ(crumb->shownBack()->note, "draft the summary");
    EXPECT_THAT(lines(), ::testing::ElementsAre("Showing back round 1's note"));
    EXPECT_THAT(announcer->spoken, ::testing::ElementsAre("You were working on: draft the summary"));
}

// Each tuple is one call to handle(): its events, then the phase and done flag after them. A
// restarted break leaves the note waiting for the break that replaces it. Two rows pass through
// idle yet differ: when the long break's end arrives together with idle the note survives, but
// when a held break falls to idle in a later batch without events, the note is dropped.
TEST_F(BreadcrumbTest, WhatKeepsAndDropsTheWaitingNote)
{
    using Batches = std::vector<std::tuple<FocusEvents, P, bool>>;
    struct Case {
        const char* name;
        Batches batches;
        bool shown;
    };
    const auto breakEnd = [](PhaseEnding e) { return E::phaseEnded(P::shortBreak, e); };
    const std::vector<Case> cases = {
        {"auto-start", {{{breakEnd(PhaseEnding::completed), E::phaseStarted(P::focus)}, P::focus, false}}, true},
        {"skipped by Esc", {{{breakEnd(PhaseEnding::skipped), E::phaseStarted(P::focus)}, P::focus, false}}, true},
        {"restarted then done",
            {{{breakEnd(PhaseEnding::restarted), E::phaseStarted(P::shortBreak)}, P::shortBreak, false},
                {{breakEnd(PhaseEnding::completed), E::phaseStarted(P::focus)}, P::focus, false}},
            true},
        {"long break went idle, user starts",
            {{{E::phaseEnded(P::longBreak, PhaseEnding::completed)}, P::idle, false},
                {{E::phaseStarted(P::focus)}, P::focus, false}},
            true},
        {"stopped", {{{breakEnd(PhaseEnding::stopped)}, P::idle, false}, {{E::phaseStarted(P::focus)}, P::focus, false}}, false},
        {"missed", {{{breakEnd(PhaseEnding::missed)}, P::idle, false}, {{E::phaseStarted(P::focus)}, P::focus, false}}, false},
        {"away", {{{breakEnd(PhaseEnding::away), E::phaseStarted(P::focus)}, P::focus, false}}, false},
        {"held break reset",
            {{{breakEnd(PhaseEnding::completed)}, P::shortBreak, true}, {{}, P::idle, false},
                {{E::phaseStarted(P::focus)}, P::focus, false}},
            false},
        {"a focus ended first",
            {{{breakEnd(PhaseEnding::completed)}, P::shortBreak, true},
                {{E::phaseEnded(P::focus, PhaseEnding::stopped)}, P::idle, false},
                {{E::phaseStarted(P::focus)}, P::focus, false}},
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crumb->eraseAllData();
        saveNote(1, QStringLiteral("note"));
        crumb->handle({E::phaseStarted(P::shortBreak)}, P::shortBreak, false);
        for (const auto& [events, phase, done] : c.batches)
            crumb->handle(events, phase, done);
        EXPECT_EQ(crumb->content() == Breadcrumb::Content::showingBack, c.shown);
    }
}

// The cases fit 4 s plus one second for every 15 characters, kept between 5 and 9 s: 30 characters
// give 6 s, 75 give 9 s, and 10 are raised to 5 s. The 200 characters are cut to 120 on saving and
// still stop at 9 s.
TEST_F(BreadcrumbTest, ShowBackTimeFollowsTheNoteLength)
{
    struct Case {
        int length;
        double seconds;
    };
    const Case cases[] = {{10, 5}, {15, 5}, {30, 6}, {75, 9}, {200, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        crumb->eraseAllData();
        saveNote(1, QString(c.length, 'n'));
        crumb->handle({E::phaseEnded(P::shortBreak, PhaseEnding::skipped), E::phaseStarted(P::focus)}, P::focus, false);
        ASSERT_EQ(crumb->content(), Breadcrumb::Content::showingBack);
        // Looks 0.3 s before the expected end and then 0.01 s after it, so a time that is wrong in
        // either direction is noticed.
        advance(c.seconds - 0.3);
        EXPECT_EQ(crumb->content(), Breadcrumb::Content::showingBack);
        advance(0.31);
        EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);
    }
}

TEST_F(BreadcrumbTest, ACallEndsAShowBackOrPreventsIt)
{
    const FocusEvents nextFocus = {E::phaseEnded(P::shortBreak, PhaseEnding::completed), E::phaseStarted(P::focus)};
    saveNote(1, QStringLiteral("note"));
    crumb->handle(nextFocus, P::focus, false);
    ASSERT_EQ(crumb->content(), Breadcrumb::Content::showingBack);
    call = true;
    crumb->quietChanged();
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);

    // The call has to be off while the second note is written, or no ask would open. It is turned
    // on again before the focus starts, this time to prevent the showing instead of ending it.
    call = false;
    saveNote(2, QStringLiteral("note"));
    call = true;
    logs.clear();
    crumb->handle(nextFocus, P::focus, false);
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);
    EXPECT_THAT(lines(), ::testing::ElementsAre("Note not shown back: a call is on"));
    call = false;
    // A whole further round and break in one batch, without a session record, so no new ask or
    // note comes from it. If the held-back note were still stored, this focus start would show it.
    crumb->handle({E::phaseEnded(P::focus, PhaseEnding::completed), E::phaseStarted(P::shortBreak),
                      E::phaseEnded(P::shortBreak, PhaseEnding::completed), E::phaseStarted(P::focus)},
        P::focus, false);
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::none) << "a note that was not shown is gone";
}

// The two contents exclude each other: opening the ask for round 2 also has to empty shownBack(),
// not just change content().
TEST_F(BreadcrumbTest, AnAskEndsAShowBackAndTheOtherWayRound)
{
    saveNote(1, QStringLiteral("first"));
    crumb->handle({E::phaseEnded(P::shortBreak, PhaseEnding::completed), E::phaseStarted(P::focus)}, P::focus, false);
    ASSERT_EQ(crumb->content(), Breadcrumb::Content::showingBack);
    askAbout(record(2));
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::asking);
    EXPECT_FALSE(crumb->shownBack());
}

// Erases while an ask with typed text is open and an earlier note has already been saved, so both
// the text and lastSaved() have something to lose.
TEST_F(BreadcrumbTest, EraseAllForgetsEveryNote)
{
    saveNote(1, QStringLiteral("note"));
    crumb->handle({E::phaseEnded(P::shortBreak, PhaseEnding::completed)}, P::shortBreak, true);
    askAbout(record(2));
    crumb->setText(QStringLiteral("typed"));
    // Saving the first note reported true. That entry is removed so the last check proves that
    // erasing itself reports nothing.
    askEnds.clear();
    crumb->eraseAllData();
    EXPECT_EQ(crumb->content(), Breadcrumb::Content::none);
    EXPECT_FALSE(crumb->trail().waiting);
    EXPECT_FALSE(crumb->dueForShowBack());
    EXPECT_FALSE(crumb->lastSaved());
    EXPECT_TRUE(crumb->text().isEmpty());
    EXPECT_TRUE(askEnds.empty());
}

// Setting the same text twice counts as one change. With no ask open, save() and setHasKeyboard()
// must not signal either, so the count stays at 1.
TEST_F(BreadcrumbTest, ObserversHearOnlyRealChanges)
{
    int changes = 0;
    QObject::connect(crumb.get(), &Breadcrumb::changed, [&] { ++changes; });
    crumb->setText(QStringLiteral("x"));
    crumb->setText(QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
    crumb->save(); // no ask: ignored
    crumb->setHasKeyboard(true);
    EXPECT_EQ(changes, 1);
}

TEST_F(BreadcrumbTest, WaitsDoNothingOnceTheModelIsGone)
{
    askAbout(record(1));
    ASSERT_FALSE(pending.empty());
    // The list of waits belongs to the fixture and outlives the model. Moving 60 s on runs the 30
    // s give-up wait after the model is destroyed, and its action must not touch the model any
    // more.
    crumb.reset();
    advance(60);
}

} // namespace
} // namespace quillet
