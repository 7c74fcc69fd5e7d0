/*
 * Runs the whole app model in AppHarness on fake time and checks what one batch of timer events
 * sets off. A test picks the stored settings, sends commands, clears the log just before the step
 * that matters, takes that step, and compares the lines fanOut() keeps. Since the receivers write
 * to one log, the order of its lines shows the order in which they were reached. Other tests look
 * at the results: spoken text, usage counts, stored rounds and the note. The log has to be cleared
 * after the setup, or the setup's own events join the expected list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using C = AppCommand;
using K = AppCommand::Kind;
using P = FocusPhase;

// Builds the hook a harness option takes to fill in the stored settings. The pairs are captured by
// value because the hook runs after this function has returned. The keys are copied as bare
// pointers, so pass string literals.
std::function<void(QSettings&)> settings(std::vector<std::pair<const char*, QVariant>> values)
{
    return [values](QSettings& s) {
        for (const auto& [key, value] : values)
            s.setValue(QLatin1String(key), value);
    };
}

// The lines that show each receiver of the fan-out being reached, in order.
std::vector<std::string> fanOut(const LogCapture& log)
{
    std::vector<std::string> out;
    // Lines of the named categories are narrowed to the prefixes below, so an unrelated message in
    // one of them does not break the exact lists. The note's category passes whole, as its prefix
    // is just the category name.
    for (const auto& line : linesOf(log, {"app", "alerts", "effects", "breadcrumb", "stats", "updates", "timer"})) {
        // With a start position of 0, rfind can match at the front of the line and nowhere else,
        // which makes this a starts-with test.
        auto has = [&](const char* prefix) { return line.rfind(prefix, 0) == 0; };
        if (has("app: Announcing: ") || has("app: Command: ") || has("alerts: Alerts events: ")
            || has("alerts: Alerts system change: ") || has("effects: Focus events: ") || has("breadcrumb: ")
            || has("stats: Storing round") || has("updates: Updater: focus ended")
            || has("timer: Event: ") || has("timer: Mac "))
            out.push_back(line);
    }
    return out;
}

TEST(FanOutScenario, FocusEndWithAutoStart)
{
    AppHarness::Options options;
    options.settings = settings({{"autoStartNext", true}});
    AppHarness app(options);
    app.perform(K::start);
    // Leaves 30 seconds of the round: 1470 of its 1500 seconds pass here. The start of the round
    // is then cleared from the log, while focusEnding is still to come and lands in the checked
    // part.
    app.advance(app.model->timer().engine().remaining() - Duration::seconds(30));
    app.log.clear();
    app.finishPhase();
    // With auto-start the break begins in the same batch that ends the round, so the alerts get
    // five events at once. The announcer speaks of the new break alone and says nothing about the
    // finished round.
    EXPECT_THAT(fanOut(app.log),
        ElementsAre("timer: Event: focusEnding", "timer: Event: goalReached",
            "timer: Event: phaseEnded(focus, completed)",
            "timer: Event: sessionRecorded(round 1, completed, 1500.000s of 1500.000s)",
            "timer: Event: phaseStarted(shortBreak)", "app: Announcing: Short break started.",
            "alerts: Alerts events: 5",
            "effects: Focus events: focusEnding, goalReached, phaseEnded(focus, completed), sessionRecorded(round 1, "
            "completed, 1500.000s of 1500.000s), phaseStarted(shortBreak)",
            "stats: Storing round 1 (completed, 25 min)", "updates: Updater: focus ended"));
    EXPECT_EQ(app.usageToday().focusRounds, 1);
    // No effect was set in the options, so the round's end is counted under snowfall.
    EXPECT_EQ(app.usageToday().effects.at("snowfall"), 1);
    EXPECT_THAT(app.announcer->spoken, ElementsAre("Focus started. Round 1 of 4.", "Short break started."));
    EXPECT_EQ(app.storedRounds(), 1);
}

// Auto-start is on here too, but an open note holds the break back. The first batch therefore has
// four events and no phaseStarted. Saving the note sends the start command, and the break arrives
// in a second batch of one.
TEST(FanOutScenario, FocusEndWithTheNoteHeld)
{
    AppHarness::Options options;
    options.settings = settings({{"breadcrumb", true}, {"autoStartNext", true}});
    AppHarness app(options);
    app.perform(K::start);
    app.advance(app.model->timer().engine().remaining() - Duration::seconds(30));
    app.log.clear();
    app.finishPhase();
    app.model->breadcrumb().setText(QStringLiteral("taxes"));
    app.perform(K::saveBreadcrumb);
    EXPECT_THAT(fanOut(app.log),
        ElementsAre("timer: Event: focusEnding", "timer: Event: goalReached",
            "timer: Event: phaseEnded(focus, completed)",
            "timer: Event: sessionRecorded(round 1, completed, 1500.000s of 1500.000s)",
            "app: Announcing: Round 1 done. Start your break when you're ready.", "alerts: Alerts events: 4",
            "effects: Focus events: focusEnding, goalReached, phaseEnded(focus, completed), sessionRecorded(round 1, "
            "completed, 1500.000s of 1500.000s)",
            "breadcrumb: Asking about round 1",
            "stats: Storing round 1 (completed, 25 min)", "updates: Updater: focus ended",
            "app: Command: saveBreadcrumb",
            "breadcrumb: Note saved for round 1 (5 characters): saved", "app: Command: start",
            "timer: Event: phaseStarted(shortBreak)", "app: Announcing: Short break started.",
            "alerts: Alerts events: 1", "effects: Focus events: phaseStarted(shortBreak)"));
}

TEST(FanOutScenario, BreakSkippedByEscShowsTheNoteBack)
{
    AppHarness::Options options;
    options.settings = settings({{"breadcrumb", true}});
    AppHarness app(options);
    app.perform(K::start);
    app.finishPhase();
    app.model->breadcrumb().setText(QStringLiteral("taxes"));
    app.perform(K::saveBreadcrumb);
    ASSERT_EQ(app.phase(), P::shortBreak);
    // Puts the break one minute in, so that Esc ends a running break and not one that has just
    // begun.
    app.advance(Duration::minutes(1));
    app.log.clear();
    // What the cover's Esc does.
    app.perform(AppCommand::edition(EditionAction::endBreak));
    app.runDue();
    // The endBreak action is turned into an ordinary skip, so the lines after it are those of a
    // skipped break. The note comes last, once the new focus phase has gone through the other
    // receivers.
    EXPECT_THAT(fanOut(app.log),
        ElementsAre("app: Command: edition(endBreak)",
            // The tick that brings the engine up to date: an empty batch, every step still runs.
            "alerts: Alerts events: 0", "effects: Focus events: ", "app: Command: skip", "timer: Event: phaseEnded(shortBreak, skipped)", "timer: Event: phaseStarted(focus)",
            "app: Announcing: Focus started. Round 2 of 4.", "alerts: Alerts events: 2",
            "effects: Focus events: phaseEnded(shortBreak, skipped), phaseStarted(focus)",
            "breadcrumb: Showing back round 1's note"));
    // Although a skip command does the work, the break is counted under Esc and not under skipped,
    // so one break does not show up in both counts.
    EXPECT_EQ(app.usageToday().breaksEsc, 1);
    EXPECT_EQ(app.usageToday().breaksSkipped, 0);
    EXPECT_EQ(app.phase(), P::focus);
    EXPECT_TRUE(app.model->timer().engine().isRunning());
}

TEST(FanOutScenario, AHeldBreakKeepsTheNoteForTheNextFocus)
{
    AppHarness::Options options;
    options.settings = settings({{"breadcrumb", true}});
    AppHarness app(options);
    app.perform(K::start);
    app.finishPhase();
    app.model->breadcrumb().setText(QStringLiteral("taxes"));
    app.perform(K::saveBreadcrumb);
    ASSERT_EQ(app.phase(), P::shortBreak);
    app.log.clear();
    // Auto-start is not set, so the finished break stays in its done state until a start command
    // comes.
    app.finishPhase();
    // The break is over and held: the user may still be away.
    ASSERT_TRUE(app.isDone());
    EXPECT_TRUE(app.log.messages(QStringLiteral("breadcrumb")).empty());
    EXPECT_FALSE(app.model->breadcrumb().shownBack());
    // Twenty minutes of waiting must not use up the note: it is shown on the start command, not
    // when the break runs out.
    app.advance(Duration::minutes(20));
    app.perform(K::start);
    EXPECT_EQ(app.phase(), P::focus);
    EXPECT_THAT(app.log.messages(QStringLiteral("breadcrumb")), ElementsAre("Showing back round 1's note"));
    EXPECT_TRUE(app.model->breadcrumb().shownBack());
}

TEST(FanOutScenario, WakeAfterALongSleep)
{
    AppHarness app;
    app.perform(K::start);
    app.advance(Duration::minutes(10));
    app.log.clear();
    app.systemEvents->sendWillSleep();
    // Both time sources move by the same 120 minutes between the two system events. With 10
    // minutes already run, the 25-minute round ended long before the wake, which is why it is
    // recorded as missed.
    app.clock->advance(Duration::minutes(120));
    app.wake->advance(Duration::minutes(120));
    app.systemEvents->sendDidWake();
    app.runDue();
    // The timer catches up before the alerts hear of the wake. The missed round's whole batch thus
    // stands between "Mac woke up" and the alerts' own "woke" line.
    EXPECT_THAT(fanOut(app.log),
        ElementsAre("timer: Mac going to sleep", "alerts: Alerts system change: willSleep", "timer: Mac woke up",
            "timer: Event: phaseEnded(focus, missed)",
            "timer: Event: sessionRecorded(round 1, missed, 1500.000s of 1500.000s)", "app: Announcing: Timer stopped",
            "alerts: Alerts events: 2",
            "effects: Focus events: phaseEnded(focus, missed), sessionRecorded(round 1, missed, 1500.000s of 1500.000s)",
            "stats: Storing round 1 (missed, 25 min)", "updates: Updater: focus ended",
            "alerts: Alerts system change: woke"));
    // A missed round is stored but not counted as a finished one.
    EXPECT_EQ(app.storedRounds(), 1);
    EXPECT_EQ(app.pendingBanners(), 0u);
}

TEST(FanOutReminder, AStopStartsTheNextStretchInItsOwnBatch)
{
    AppHarness::Options options;
    options.mode = BreakMode::breakReminder;
    AppHarness app(options);
    app.model->startReminder();
    ASSERT_EQ(app.phase(), P::focus);
    app.log.clear();
    // The command goes straight to the model and the events are drained by hand further down. That
    // leaves a moment in which the idle phase between the stop and the new stretch can be checked.
    app.model->perform(C::plain(K::stop));
    // The follow-up waits for a later turn of the main thread.
    EXPECT_EQ(app.phase(), P::idle);
    drainEvents();
    EXPECT_EQ(app.phase(), P::focus);
    const auto lines = fanOut(app.log);
    // Lines are counted here instead of listed, so this test fixes how often each one appears but
    // not the order between them.
    const auto count = [&](const std::string& l) { return std::count(lines.begin(), lines.end(), l); };
    EXPECT_EQ(count("timer: Event: phaseEnded(focus, stopped)"), 1);
    EXPECT_EQ(count("timer: Event: phaseStarted(focus)"), 1);
    EXPECT_EQ(count("alerts: Alerts events: 2"), 1); // the stop's batch
    EXPECT_EQ(count("alerts: Alerts events: 1"), 1); // the new stretch's
    // Neither the note nor the stats hear of break-reminder work.
    EXPECT_TRUE(app.log.messages(QStringLiteral("stats")).empty());
    EXPECT_FALSE(app.model->breadcrumb().askedRound());
}

TEST(FanOutReminder, AFinishedWorkStretchIsNeitherRecordedNorCounted)
{
    AppHarness::Options options;
    options.mode = BreakMode::breakReminder;
    // The note is switched on to show that the reminder mode keeps it quiet by itself, not because
    // the setting is off.
    options.settings = settings({{"breadcrumb", true}});
    AppHarness app(options);
    app.model->startReminder();
    app.log.clear();
    app.finishPhase();
    ASSERT_TRUE(isBreak(app.phase()));
    EXPECT_TRUE(app.log.messages(QStringLiteral("stats")).empty());
    EXPECT_TRUE(app.log.messages(QStringLiteral("breadcrumb")).empty());
    EXPECT_FALSE(app.model->breadcrumb().askedRound());
    EXPECT_EQ(app.usageToday().focusRounds, 0);
    EXPECT_EQ(app.storedRounds(), 0);
    // The reminder's own words are spoken.
    ASSERT_FALSE(app.announcer->spoken.isEmpty());
}

TEST(FanOutAnnouncement, OncePerPhaseAndDoneState)
{
    AppHarness::Options options;
    options.settings = settings({{"breadcrumb", true}});
    AppHarness app(options);
    app.perform(K::start);
    // Extra ticks, a pause and a resume stay within one phase, so they must not make the announcer
    // repeat itself.
    app.model->timer().tick();
    app.model->timer().tick();
    app.perform(K::pause);
    app.perform(K::resume);
    EXPECT_THAT(app.announcer->spoken, ElementsAre("Focus started. Round 1 of 4."));
    app.finishPhase();
    app.model->timer().tick();
    // Skipping the note does not start the break, as auto-start is off. The start, skip and stop
    // that follow give the last three announcements: break, round 2 and timer stopped.
    app.perform(K::skipBreadcrumb);
    app.perform(K::start);
    app.perform(K::skip);
    app.perform(K::stop);
    // The note's own ask is spoken too; the phase announcements are these.
    std::vector<std::string> announced;
    for (const auto& l : linesOf(app.log, {QStringLiteral("app")}))
        if (l.rfind("app: Announcing: ", 0) == 0)
            announced.push_back(l.substr(17));
    // The log was not cleared in this test, so the list begins with the very first announcement.
    EXPECT_THAT(announced,
        ElementsAre("Focus started. Round 1 of 4.", "Round 1 done. Start your break when you're ready.",
            "Short break started.", "Focus started. Round 2 of 4.", "Timer stopped"));
    // Five phase announcements plus the note's own ask make six spoken texts.
    EXPECT_EQ(app.announcer->spoken.size(), 6);
}

TEST(FanOutUsage, BreakEndsCountByHowTheyEnded)
{
    struct Case {
        const char* name;
        std::function<void(AppHarness&)> end;
        std::int64_t finished, skipped;
    };
    // A stopped break adds to neither count; it is not taken for a skipped one.
    const Case cases[] = {
        {"completed", [](AppHarness& a) { a.finishPhase(); }, 1, 0},
        {"skipped", [](AppHarness& a) { a.perform(K::skip); }, 0, 1},
        {"stopped", [](AppHarness& a) { a.perform(K::stop); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        app.perform(K::start);
        // This skip ends the focus phase just to reach the break. It must not count as a skipped
        // break, which the "completed" row proves by expecting 0 there.
        app.perform(K::skip);
        ASSERT_EQ(app.phase(), P::shortBreak);
        c.end(app);
        EXPECT_EQ(app.usageToday().breaksFinished, c.finished);
        EXPECT_EQ(app.usageToday().breaksSkipped, c.skipped);
        EXPECT_EQ(app.usageToday().breaksEsc, 0);
    }
}

TEST(FanOutSystem, WakeAndClockChangeReadTheStatsAgain)
{
    const auto folder = freshFolder("system");
    const auto location = StatsStoreFile::Location::file(folder / "Stats.store");
    AppHarness::Options options;
    options.stats = location;
    AppHarness app(options);
    // The first read has to be finished before rounds are added from outside, or it could pick
    // them up and spoil the counts.
    ASSERT_TRUE(eventually([&] { return app.model->stats().isLoaded(); }));
    // Another writer adds a round the model has not read yet.
    auto addRound = [&](int round) {
        // A second store on the same file writes behind the model's back. An ASSERT inside this
        // lambda leaves the lambda only, so a failed write is reported but the test goes on.
        StatsStore other(StatsStoreFile::open(location));
        SessionRecord record;
        record.round = round;
        record.startedAt = app.clock->date() - Duration::minutes(30);
        record.endedAt = app.clock->date() - Duration::minutes(5);
        record.goal = record.focused = Duration::minutes(25);
        ASSERT_TRUE(other.add(record));
    };
    // Each row names the event to send and whether the model should read the file again after it.
    // The rows that read nothing come first, so unread rounds pile up: 3 are in the file while the
    // model still shows 0, and the wake then brings it to 4.
    const std::pair<void (FakeSystemEvents::*)(), bool> cases[] = {
        {&FakeSystemEvents::sendScreensSlept, false},
        {&FakeSystemEvents::sendScreensWoke, false},
        {&FakeSystemEvents::sendWillSleep, false},
        {&FakeSystemEvents::sendDidWake, true},
        {&FakeSystemEvents::sendClockChanged, true},
    };
    // "added" counts the rounds in the file, "shown" the number the model had at its last read.
    // They differ until an event causes a new read.
    int added = 0;
    std::int64_t shown = 0;
    for (const auto& [send, reads] : cases) {
        addRound(++added);
        app.log.clear();
        (app.systemEvents->*send)();
        // Pending store work and queued events are let through first, so that a read that should
        // not happen has its chance to show up in the check below.
        app.model->stats().finishWrites();
        drainEvents();
        if (reads) {
            ASSERT_TRUE(eventually([&] { return app.model->stats().storedRounds() == added; }));
            shown = added;
        } else {
            EXPECT_EQ(app.model->stats().storedRounds(), shown);
        }
        // Every change reaches the alerts.
        const auto alerts = app.log.messages(QStringLiteral("alerts"));
        EXPECT_TRUE(std::any_of(alerts.begin(), alerts.end(),
            [](const QString& l) { return l.startsWith(QStringLiteral("Alerts system change: ")); }));
    }
}

} // namespace
} // namespace quillet
