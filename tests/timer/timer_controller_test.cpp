/*
 * Drives TimerController through fakes and checks what it logs, saves, arms and reports. The
 * fixture's make() hands fresh fakes to a new controller and keeps raw pointers to them, while the
 * clock and the store stay with the fixture, so a second make() acts as a relaunch over the same
 * saved data. Time stands still until pass() moves the clock and the fake wake together, and a due
 * wake fires when a test calls fireIfDue(). Saves run on the controller's save queue, so saves()
 * and saved() wait for that queue before they look at the store.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/in_memory_timer_state_store.h"
#include "core/manual_clock.h"
#include "core/warped_clock.h"
#include "platform/fake/fake_activity.h"
#include "platform/fake/fake_system_events.h"
#include "platform/fake/fake_wake_timer.h"
#include "platform/fake/log_capture.h"
#include "timer/timer_controller.h"

namespace quillet {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using E = FocusEvent;
using Change = TimerController::SystemChange;

// The in-memory store, counting the writes that reach it.
class CountingStore final : public TimerStateStore {
public:
    explicit CountingStore(std::optional<std::string> data = std::nullopt) : inner(std::move(data)) {}
    std::optional<TimerSnapshot> load() override { return inner.load(); }
    Expected<Done, std::string> save(const TimerSnapshot& snapshot) override
    {
        // Counted before the failure check, so a refused write is an attempt that shows in saves
        // too.
        ++saves;
        if (failing)
            return unexpected(std::string("disk full"));
        return inner.save(snapshot);
    }
    InMemoryTimerStateStore inner;
    // Atomic because the save queue writes the counter while the test thread reads it; failing
    // crosses the same two threads the other way.
    std::atomic<int> saves {0};
    std::atomic<bool> failing {false};
};

// Holds every save until opened, as a slow disk would.
class GatedStore final : public TimerStateStore {
public:
    std::optional<TimerSnapshot> load() override { return inner.load(); }
    Expected<Done, std::string> save(const TimerSnapshot& snapshot) override
    {
        std::unique_lock lock(mutex_);
        // The predicate covers both orders: if open() ran first the wait returns at once, and a
        // spurious wakeup goes back to sleep. Waiting releases the mutex, which is what lets
        // open() get in.
        opened_.wait(lock, [&] { return open_; });
        return inner.save(snapshot);
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        // Nothing closes the gate again, so saves after the first open() go straight through.
        open_ = true;
        opened_.notify_all();
    }
    InMemoryTimerStateStore inner;

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A zero timeout turns the wait into a poll: it tells whether the future is ready now and does not
// block.
bool isReady(const std::shared_future<void>& future)
{
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Takes a plain function pointer, so a lambda passed here must not capture anything. The tweak
// works on a copy of the standard plan.
FocusPlan planWith(void (*tweak)(FocusPlan&))
{
    FocusPlan plan = FocusPlan::standard();
    tweak(plan);
    return plan;
}

class TimerControllerTest : public ::testing::Test {
protected:
    // Builds a controller over the fixture's current clock and store. A null engineClock means the
    // engine runs on the manual clock itself; passing another clock separates engine time from the
    // real time in which the wake counts.
    void make(FocusPlan plan = FocusPlan::standard(), FocusClockPtr engineClock = nullptr)
    {
        // Destroys the old controller before the new one is built. The assignment further down
        // would do it the other way round, and two controllers would share the store for a moment.
        controller.reset();
        auto wakeTimer = std::make_unique<FakeWakeTimer>();
        auto systemEvents = std::make_unique<FakeSystemEvents>();
        auto activityService = std::make_unique<FakeActivity>();
        // The raw pointers are taken before the moves empty the unique_ptrs. They belong to the
        // controller from then on, so they are valid until it is reset or make() runs again.
        wake = wakeTimer.get();
        events = systemEvents.get();
        activity = activityService.get();
        controller = std::make_unique<TimerController>(engineClock ? engineClock : clock, store, std::move(plan),
            std::move(wakeTimer), std::move(systemEvents), std::move(activityService));
        // The restore happens in the constructor, before these callbacks exist. What it causes
        // therefore never lands in batches; tests look for it in the log and in the saved
        // snapshot.
        controller->onChange = [this](const FocusEvents& batch) { batches.push_back(batch); };
        controller->onSystemChange = [this](Change c) { changes.push_back(c); };
        controller->startObserving();
    }

    // Real time passes for the engine and for the wake alike.
    void pass(Duration d)
    {
        // Moves time without firing anything: an armed wake that has become due waits for
        // fireIfDue(). That lets a test look at the state between the deadline and the firing.
        clock->advance(d);
        wake->advance(d);
    }

    int saves()
    {
        // The queue is drained first; without that a write still on its way would be missed and
        // show up in a later count.
        controller->saveQueue().sync();
        return store->saves;
    }

    // Decodes the stored data itself, so the encoding is tested along with the content. The result
    // is nullopt both when nothing was written and when the data does not decode.
    std::optional<TimerSnapshot> saved()
    {
        controller->saveQueue().sync();
        auto data = store->inner.data();
        if (!data)
            return std::nullopt;
        auto decoded = TimerSnapshot::decoded(*data);
        return decoded ? std::optional(decoded.value()) : std::nullopt;
    }

    // Returns nullopt when no wake is armed, so a comparison with an expected delay fails cleanly
    // instead of dereferencing nothing.
    std::optional<Duration> armedDelay() const
    {
        return wake->armed() ? std::optional(wake->armed()->delay) : std::nullopt;
    }

    // Declared ahead of the controller, and members are destroyed in reverse order, so the capture
    // is in place from the controller's construction to its destruction.
    LogCapture log;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
    FakeWakeTimer* wake = nullptr;
    FakeSystemEvents* events = nullptr;
    FakeActivity* activity = nullptr;
    std::unique_ptr<TimerController> controller;
    std::vector<FocusEvents> batches;
    std::vector<Change> changes;
};

TEST_F(TimerControllerTest, FreshLaunchRestoresIdleSavesOnceAndArmsNothing)
{
    make();
    EXPECT_THAT(log.messages("timer"), ElementsAre("Restored: idle, round 0"));
    // The restore itself is the first batch: it bumps the revision from 0 to 1 and accounts for
    // the single save below.
    EXPECT_EQ(controller->revision(), 1);
    EXPECT_FALSE(wake->isArmed());
    EXPECT_FALSE(activity->isHeld());
    EXPECT_THAT(batches, IsEmpty()) << "nobody listens during the first batch";
    EXPECT_TRUE(events->started());
    EXPECT_EQ(saves(), 1);
    ASSERT_TRUE(saved());
    EXPECT_EQ(saved()->phase, FocusPhase::idle);
}

// Follows a 25 minute focus from mark to mark. The delays are the gaps between marks: 24:00 to the
// last minute, 0:55 to the lead and chime at 24:55, 0:05 to the end, which add up to 25:00.
TEST_F(TimerControllerTest, EachDeadlineArmsOneWakeUntilTheFocusEnds)
{
    make();
    ASSERT_TRUE(controller->perform(FocusCommand::start));
    struct Step {
        Duration armedFor;
        FocusEvents firing;
    };
    // Standard plan: 25 min focus, lead 5 s (the same mark as the chime), no auto-start.
    const Step steps[] = {
        {Duration::minutes(24), {E::lastMinute(FocusPhase::focus)}},
        {Duration::seconds(55), {E::focusEnding(), E::focusChime()}},
        {Duration::seconds(5), {}},
    };
    for (const auto& step : steps) {
        // An assertion rather than an expectation, because the next line dereferences the armed
        // wake.
        ASSERT_EQ(armedDelay(), step.armedFor);
        EXPECT_EQ(wake->armed()->tolerance, Duration::milliseconds(100));
        const auto armingsBefore = wake->armings().size();
        pass(step.armedFor);
        ASSERT_TRUE(wake->fireIfDue());
        // A firing arms exactly one successor while the engine runs. After the third step the
        // focus is over, so the count must stay where it was.
        EXPECT_EQ(wake->armings().size(), armingsBefore + (controller->engine().isRunning() ? 1 : 0));
        // The last step has an empty list because its batch is checked in parts after the loop.
        if (!step.firing.empty()) {
            EXPECT_EQ(batches.back(), step.firing);
        }
    }
    // The end: goal reached, round recorded, held for the user; nothing left to wake for.
    ASSERT_GE(batches.back().size(), 3u);
    EXPECT_EQ(batches.back()[0], E::goalReached());
    EXPECT_EQ(batches.back()[1], E::phaseEnded(FocusPhase::focus, PhaseEnding::completed));
    EXPECT_TRUE(controller->engine().isDone());
    EXPECT_FALSE(wake->isArmed());
    EXPECT_FALSE(activity->isHeld());
    EXPECT_TRUE(log.contains("timer", "Event: phaseEnded(focus, completed)"));
}

// Runs each command from the state its set-up commands produce. A refused command must leave one
// log line and no other trace; an accepted one must cause exactly one revision, one save and one
// batch.
TEST_F(TimerControllerTest, CommandsInEveryPhaseAreAcceptedOrRefusedWithTheirLogLine)
{
    struct Case {
        const char* name;
        std::vector<FocusCommand> setUp;
        FocusCommand command;
        const char* refusal; // none: accepted
    };
    using C = FocusCommand;
    const Case cases[] = {
        {"idle start", {}, C::start, nullptr},
        {"idle pause", {}, C::pause, "Ignored pause: timer is idle"},
        {"idle resume", {}, C::resume, "Ignored resume: timer is idle"},
        {"idle skip", {}, C::skip, "Ignored skip: timer is idle"},
        {"idle reset", {}, C::reset, "Ignored reset: timer is idle"},
        {"focus start", {C::start}, C::start, "Ignored start: timer is focus"},
        {"focus resume", {C::start}, C::resume, "Ignored resume: timer is focus"},
        {"focus pause", {C::start}, C::pause, nullptr},
        {"paused pause", {C::start, C::pause}, C::pause, "Ignored pause: timer is focus (paused)"},
        {"paused start", {C::start, C::pause}, C::start, "Ignored start: timer is focus (paused)"},
        {"paused resume", {C::start, C::pause}, C::resume, nullptr},
        {"break skip", {C::start, C::skip}, C::skip, nullptr},
        {"break resume", {C::start, C::skip}, C::resume, "Ignored resume: timer is shortBreak"},
        {"break reset", {C::start, C::skip}, C::reset, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, since make() would otherwise restore the phase the previous
        // case saved. The batches are cleared by hand because make() leaves them alone.
        store = std::make_shared<CountingStore>();
        batches.clear();
        make();
        for (auto command : c.setUp)
            ASSERT_TRUE(controller->perform(command));
        const auto revision = controller->revision();
        const auto armings = wake->armings().size();
        // saves() drains the queue, so the writes of the set-up are all counted here and the data
        // read on the next line is final.
        const auto savesBefore = saves();
        const auto fileBefore = store->inner.data();
        const auto batchesBefore = batches.size();
        log.clear();

        const bool accepted = controller->perform(c.command);

        EXPECT_EQ(accepted, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_THAT(log.messages("timer"), ElementsAre(c.refusal));
            EXPECT_EQ(controller->revision(), revision);
            EXPECT_EQ(wake->armings().size(), armings);
            // Draining again would bring out a write that a refused command had wrongly queued.
            EXPECT_EQ(saves(), savesBefore);
            EXPECT_EQ(store->inner.data(), fileBefore);
            EXPECT_EQ(batches.size(), batchesBefore);
        } else {
            EXPECT_EQ(controller->revision(), revision + 1);
            EXPECT_EQ(saves(), savesBefore + 1);
            EXPECT_EQ(batches.size(), batchesBefore + 1) << "onChange has run before perform returns";
            // Compared with the engine instead of a fixed value, because the answer depends on the
            // command: a pause leaves nothing armed, a resume arms again.
            EXPECT_EQ(wake->isArmed(), controller->engine().isRunning());
            EXPECT_EQ(saved()->phase, controller->engine().phase());
        }
    }
}

// Pins the order within one batch: log, revision, wake and activity first, then the changed
// signal, then onChange. Listeners may rely on finding the controller up to date when they are
// called.
TEST_F(TimerControllerTest, ABatchIsReportedInItsFixedOrder)
{
    make();
    std::vector<std::string> seen;
    // Replaces the fixture's callback, so batches stays empty in this test and seen records the
    // order instead.
    controller->onChange = [&](const FocusEvents& batch) {
        // By now the line is logged, the revision bumped, the wake armed and the activity held.
        EXPECT_THAT(batch, ElementsAre(E::phaseStarted(FocusPhase::focus)));
        EXPECT_TRUE(log.contains("timer", "Event: phaseStarted(focus)"));
        // The restore was revision 1, the start is revision 2.
        EXPECT_EQ(controller->revision(), 2);
        EXPECT_TRUE(wake->isArmed());
        EXPECT_TRUE(activity->isHeld());
        seen.push_back("onChange");
    };
    QObject::connect(controller.get(), &TimerController::changed, [&] {
        EXPECT_TRUE(wake->isArmed());
        seen.push_back("changed");
    });
    log.clear();
    EXPECT_TRUE(controller->perform(FocusCommand::start));
    EXPECT_THAT(seen, ElementsAre("changed", "onChange"));
    EXPECT_THAT(log.messages("timer"), ElementsAre("Event: phaseStarted(focus)", "App Nap held off"));
    EXPECT_THAT(activity->reasons(), ElementsAre("A focus or break is counting down"));
}

// A tick between two deadlines has no events, yet it goes through the whole batch path. The last
// minute mark lies 24 minutes after the start, so 3 minutes in the wake is armed for 24 - 3 = 21.
TEST_F(TimerControllerTest, AnEmptyTickStillCountsSavesRearmsAndReports)
{
    make();
    controller->perform(FocusCommand::start);
    pass(Duration::minutes(3));
    const auto revision = controller->revision();
    const auto savesBefore = saves();
    const auto armings = wake->armings().size();
    controller->tick();
    EXPECT_EQ(controller->revision(), revision + 1);
    EXPECT_EQ(saves(), savesBefore + 1);
    EXPECT_EQ(wake->armings().size(), armings + 1);
    EXPECT_EQ(armedDelay(), Duration::minutes(21)) << "the same deadline, armed again";
    ASSERT_FALSE(batches.empty());
    // The start's batch is not empty, so an empty last one proves that the tick delivered its own.
    EXPECT_THAT(batches.back(), IsEmpty());
}

TEST_F(TimerControllerTest, APlanIsReplacedOnlyWhenItDiffers)
{
    make();
    controller->perform(FocusCommand::start);
    const auto revision = controller->revision();
    const auto armings = wake->armings().size();
    log.clear();

    // An equal plan is dropped before it reaches the revision or the log, so callers may apply the
    // same plan repeatedly.
    controller->applyPlan(FocusPlan::standard());
    EXPECT_EQ(controller->revision(), revision);
    EXPECT_THAT(log.messages("timer"), IsEmpty());

    controller->applyPlan(FocusPlan(50, 10, 20, 4, true));
    EXPECT_EQ(controller->revision(), revision + 1);
    EXPECT_THAT(log.messages("timer"), ElementsAre("Plan: 50/10/20 min, auto true"));
    EXPECT_EQ(controller->engine().phaseLength(), Duration::minutes(25)) << "the running focus keeps its length";
    // The new plan leaves the running focus at 25 minutes, so its next deadline has not moved and
    // the wake is not armed again.
    EXPECT_EQ(wake->armings().size(), armings);

    // Only the lead differs: still another plan.
    auto sooner = controller->engine().plan();
    // Starting from the current plan makes the lead, 5 s down to 2 s, the one difference. It shows
    // that the comparison looks beyond the minutes.
    sooner.lead = Duration::seconds(2);
    controller->applyPlan(sooner);
    EXPECT_EQ(controller->revision(), revision + 2);
}

// The smallest object that followPlan can listen to: a value and a change signal. Q_OBJECT in a
// .cpp file needs the .moc include at the end, or the signal has no definition.
class PlanInput : public QObject {
    Q_OBJECT
public:
    int focusMinutes = 25;
Q_SIGNALS:
    void changed();
};

TEST_F(TimerControllerTest, AFollowedPlanIsAppliedWhenItsInputsChange)
{
    make();
    PlanInput input;
    // The builder runs once right away and again when a listed input signals. It reads
    // focusMinutes through a reference, so it sees the value of that moment, not the one at
    // registration.
    controller->followPlan(
        [&] { return TimerController::makeFocusPlan({input.focusMinutes, 5, 15, false}, std::nullopt); }, {&input});
    EXPECT_EQ(controller->revision(), 1) << "the first plan equals the applied one";
    input.focusMinutes = 40;
    emit input.changed();
    EXPECT_EQ(controller->engine().plan().focusMinutes, 40);
    EXPECT_EQ(controller->revision(), 2);

    // Following another builder lets go of the old inputs.
    controller->followPlan([] { return FocusPlan::standard(); });
    input.focusMinutes = 60;
    emit input.changed();
    // Following the new builder applied the standard 25 minutes at once. Had the old builder still
    // answered the signal, this would read 60.
    EXPECT_EQ(controller->engine().plan().focusMinutes, 25);
}

// The engine counts warped time while the wake counts real time, so delays are divided by the
// factor: 60 s at factor 4 is 15 s. A negative delay becomes zero, and factor 0 gives nullopt
// because the deadline is never reached.
TEST_F(TimerControllerTest, RealDelayFollowsAWarpedClock)
{
    auto warped = std::make_shared<WarpedClock>(clock, 4.0);
    make(FocusPlan::standard(), warped);
    EXPECT_EQ(controller->realDelay(Duration::seconds(60)), Duration::seconds(15));
    EXPECT_EQ(controller->realDelay(Duration::seconds(-5)), Duration::zero());

    controller->perform(FocusCommand::start);
    EXPECT_EQ(armedDelay(), Duration::minutes(6)) << "24 min of engine time at factor 4";

    warped->setFactor(0);
    EXPECT_EQ(controller->realDelay(Duration::seconds(60)), std::nullopt);
    // The tick works out the wake anew with the changed factor, and a nullopt delay ends with no
    // wake armed.
    controller->tick();
    EXPECT_FALSE(wake->isArmed()) << "a clock that stands still has nothing to wait for";
}

// With a 30 s focus the last minute mark is already behind at the start, so it comes in the same
// batch as phaseStarted. The next mark is the 5 s lead: 30 - 5 = 25 s away.
TEST_F(TimerControllerTest, APhaseShorterThanAMinuteArmsItsNextMark)
{
    make(planWith([](FocusPlan& p) { p.testLength = Duration::seconds(30); }));
    EXPECT_EQ(controller->realDelay(Duration::seconds(-5)), Duration::zero()) << "a past deadline wakes at once";
    controller->perform(FocusCommand::start);
    EXPECT_EQ(batches.back(), (FocusEvents {E::phaseStarted(FocusPhase::focus), E::lastMinute(FocusPhase::focus)}));
    EXPECT_EQ(armedDelay(), Duration::seconds(25));
    pass(Duration::seconds(25));
    ASSERT_TRUE(wake->fireIfDue());
    EXPECT_EQ(batches.back(), (FocusEvents {E::focusEnding(), E::focusChime()}));
    EXPECT_EQ(armedDelay(), Duration::seconds(5));
}

TEST_F(TimerControllerTest, ARunningFocusSurvivesARelaunch)
{
    make();
    controller->perform(FocusCommand::start);
    pass(Duration::minutes(10));
    controller->tick();
    const auto data = store->inner.data();
    // The relaunch below reads what is in the store, so the tick's snapshot has to be written
    // before the controller goes.
    controller->saveQueue().sync();
    controller.reset();

    // A new process: its own clock from zero, the same wall clock.
    clock = std::make_shared<ManualClock>(Duration::zero(), clock->date());
    log.clear();
    make();
    EXPECT_EQ(log.messages("timer").front(), "Restored: focus, round 1");
    EXPECT_TRUE(controller->engine().isRunning());
    EXPECT_EQ(controller->engine().remaining(), Duration::minutes(15));
    EXPECT_EQ(armedDelay(), Duration::minutes(14));
    EXPECT_TRUE(activity->isHeld());
}

// Covers a focus whose end passed between two runs. It is restored first and then ended as missed,
// which is why the first log line still names the focus although the engine is idle afterwards.
TEST_F(TimerControllerTest, APhaseThatEndedWhileNotRunningIsReportedAtLaunch)
{
    make();
    controller->perform(FocusCommand::start);
    controller->saveQueue().sync();
    controller.reset();

    // Back 35 min later: the focus ended 10 min ago, more than 300 s late.
    clock = std::make_shared<ManualClock>(Duration::zero(), clock->date().plusSeconds(35 * 60));
    log.clear();
    make();
    const auto lines = log.messages("timer");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Restored: focus, round 1");
    EXPECT_TRUE(log.contains("timer", "Event: phaseEnded(focus, missed)"));
    EXPECT_EQ(controller->engine().phase(), FocusPhase::idle);
    EXPECT_EQ(saved()->phase, FocusPhase::idle) << "what the restore caused is saved at once";
    EXPECT_FALSE(wake->isArmed());
}

TEST_F(TimerControllerTest, SleepPassesTheTimeAsleepOnceThenAdvances)
{
    // The break reminder repeats forever: a long sleep counts as the break.
    make(TimerController::makeFocusPlan({}, TimerController::ReminderMinutes {50, 10}));
    controller->perform(FocusCommand::start);
    pass(Duration::minutes(5));
    const auto revision = controller->revision();
    const auto savesBefore = saves();
    const auto armings = wake->armings().size();
    log.clear();

    events->sendWillSleep();
    EXPECT_EQ(controller->revision(), revision) << "going to sleep only notes the time";
    EXPECT_EQ(saves(), savesBefore);
    EXPECT_EQ(wake->armings().size(), armings);
    EXPECT_TRUE(wake->isArmed());

    pass(Duration::minutes(20));
    batches.clear();
    // Waking hands the noted sleep to the engine and then advances it, which gives two batches.
    // The noted time is used up by this; otherwise the second wake below would count the same
    // sleep again.
    events->sendDidWake();
    ASSERT_EQ(batches.size(), 2u) << "the sleep's batch, then the advance";
    EXPECT_EQ(batches[0].front(), E::phaseEnded(FocusPhase::focus, PhaseEnding::away));
    EXPECT_EQ(batches[0].back(), E::phaseStarted(FocusPhase::focus));
    EXPECT_THAT(batches[1], IsEmpty());
    EXPECT_EQ(controller->engine().remaining(), Duration::minutes(50));

    // A second wake without a sleep before it only advances.
    batches.clear();
    events->sendDidWake();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_THAT(batches[0], IsEmpty());

    // The system change is passed on for both wakes, whether or not a sleep came before.
    EXPECT_THAT(changes, ElementsAre(Change::willSleep, Change::woke, Change::woke));
    const auto lines = log.messages("timer");
    EXPECT_EQ(lines.front(), "Mac going to sleep");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QStringLiteral("Mac woke up")), 2);
}

TEST_F(TimerControllerTest, ScreensAndClockChangesLeaveTheEngineAlone)
{
    make();
    controller->perform(FocusCommand::start);
    const auto revision = controller->revision();
    const auto armings = wake->armings().size();
    const auto savesBefore = saves();
    log.clear();

    events->sendScreensSlept();
    events->sendScreensWoke();
    EXPECT_EQ(saves(), savesBefore);

    // Shifts the wall clock and leaves the monotonic time alone, so the countdown and its armed
    // wake remain right.
    clock->shiftDate(3600);
    events->sendClockChanged();
    // A relaunch measures elapsed time by the wall clock. With the old savedAt in the store, the
    // shifted hour would look like an hour of focus gone by.
    EXPECT_EQ(saves(), savesBefore + 1) << "a fresh snapshot with the new wall clock";
    // No time passes in this test, so the whole distance from the default date is the 3600 s
    // shift.
    EXPECT_DOUBLE_EQ(saved()->savedAt.secondsSince(ManualClock::defaultDate()), 3600.0);

    EXPECT_EQ(controller->revision(), revision);
    EXPECT_EQ(wake->armings().size(), armings);
    EXPECT_TRUE(controller->engine().isRunning());
    EXPECT_THAT(changes, ElementsAre(Change::screensSlept, Change::screensWoke, Change::clockChanged));
    EXPECT_THAT(log.messages("timer"),
        ElementsAre("Screens asleep: the timer carries on", "Screens awake", "Mac clock changed"));
}

// Going away pauses a focus from the moment the user left, not from the moment it was noticed.
// With nothing running, or with nobody away, the calls change nothing and report nothing.
TEST_F(TimerControllerTest, AwayAndBackPauseAndResumeARunningFocusOnly)
{
    make();
    const auto revision = controller->revision();
    log.clear();
    controller->userWentAway(clock->now());
    EXPECT_EQ(controller->revision(), revision) << "nothing runs: nothing to report";
    EXPECT_THAT(log.messages("timer"), IsEmpty());
    EXPECT_THAT(batches, IsEmpty());

    controller->perform(FocusCommand::start);
    pass(Duration::minutes(4));
    // 4 minutes have run but the user left 1 minute ago, so 3 count. The 2 minutes away add
    // nothing, hence 25 - 3 = 22 left and 24 - 3 = 21 to the last minute mark.
    controller->userWentAway(clock->now() - Duration::minutes(1));
    EXPECT_THAT(batches.back(), ElementsAre(E::paused(FocusPhase::focus)));
    EXPECT_TRUE(controller->engine().isPausedForAway());
    EXPECT_FALSE(wake->isArmed());
    EXPECT_FALSE(activity->isHeld());
    EXPECT_TRUE(log.contains("timer", "App Nap allowed"));
    EXPECT_EQ(saved()->pauseReason, PauseReason::away);

    pass(Duration::minutes(2));
    controller->userCameBack(false);
    EXPECT_THAT(batches.back(), ElementsAre(E::resumed(FocusPhase::focus)));
    EXPECT_EQ(controller->engine().remaining(), Duration::minutes(22)) << "the minute before leaving counts";
    EXPECT_EQ(armedDelay(), Duration::minutes(21));

    const auto afterBack = controller->revision();
    controller->userCameBack(true);
    EXPECT_EQ(controller->revision(), afterBack) << "not away: nothing to report";
}

TEST_F(TimerControllerTest, AFailedSaveIsLoggedAndTheNextBatchTriesAgain)
{
    // Set before make(), because the first save belongs to the restore.
    store->failing = true;
    make();
    // The failure is logged when the queued save runs, so the queue is drained before the log is
    // read.
    controller->saveQueue().sync();
    EXPECT_TRUE(log.contains("persistence", "Timer state could not be saved: disk full"));
    const auto lines = log.lines();
    const auto failed = std::find_if(lines.begin(), lines.end(),
        [](const CapturedLine& l) { return l.category == "com.quillet.app.persistence"; });
    ASSERT_NE(failed, lines.end());
    EXPECT_EQ(failed->type, QtWarningMsg);
    store->failing = false;
    controller->perform(FocusCommand::start);
    ASSERT_TRUE(saved());
    EXPECT_EQ(saved()->phase, FocusPhase::focus);
}

// An ended round is kept in pendingRounds, and in the snapshots, until releaseRound or
// dropPendingRounds lets it go. A crash between the end of a round and its being stored elsewhere
// therefore does not lose it.
TEST_F(TimerControllerTest, AnEndedRoundRidesInEverySnapshotUntilReleasedAndOutlivesARelaunch)
{
    make();
    controller->perform(FocusCommand::start);
    pass(Duration::minutes(3));
    controller->perform(FocusCommand::skip);
    ASSERT_EQ(controller->pendingRounds().size(), 1u);
    const SessionRecord skipped = controller->pendingRounds().front();
    EXPECT_EQ(skipped.ending, PhaseEnding::skipped);
    EXPECT_EQ(saved()->phase, FocusPhase::shortBreak);
    EXPECT_EQ(saved()->pendingRounds, std::vector<SessionRecord> {skipped}) << "the break's first snapshot holds it";
    pass(Duration::minutes(1));
    controller->perform(FocusCommand::pause);
    EXPECT_EQ(saved()->pendingRounds, std::vector<SessionRecord> {skipped}) << "and every later one";

    // Not released: a relaunch finds it.
    controller.reset();
    clock = std::make_shared<ManualClock>(Duration::zero(), clock->date());
    make();
    EXPECT_EQ(controller->engine().phase(), FocusPhase::shortBreak);
    EXPECT_EQ(controller->pendingRounds(), std::vector<SessionRecord> {skipped});

    // The next round joins it; releasing one keeps the other.
    controller->perform(FocusCommand::skip);
    pass(Duration::minutes(2));
    controller->perform(FocusCommand::reset);
    ASSERT_EQ(controller->pendingRounds().size(), 2u);
    const SessionRecord stopped = controller->pendingRounds().back();
    EXPECT_EQ(stopped.ending, PhaseEnding::stopped);
    EXPECT_EQ(saved()->phase, FocusPhase::idle);
    EXPECT_EQ(saved()->pendingRounds.size(), 2u) << "an idle snapshot keeps them too";
    const int before = saves();
    // A release writes a snapshot of its own, so a released round does not come back at the next
    // launch.
    controller->releaseRound(skipped);
    EXPECT_EQ(saves(), before + 1);
    EXPECT_EQ(saved()->pendingRounds, std::vector<SessionRecord> {stopped});
    controller->releaseRound(skipped);
    EXPECT_EQ(saves(), before + 1) << "a round released twice writes nothing";
    controller->dropPendingRounds();
    EXPECT_TRUE(controller->pendingRounds().empty());
    EXPECT_TRUE(saved()->pendingRounds.empty());
}

// Shows that snapshotWritten() becomes ready with the write itself, not when the snapshot is
// queued. The controller is built by hand because make() uses the counting store.
TEST_F(TimerControllerTest, TheWriteOfTheSnapshotThatHoldsARoundCanBeAwaited)
{
    auto gated = std::make_shared<GatedStore>();
    auto wakeTimer = std::make_unique<FakeWakeTimer>();
    TimerController timer(clock, gated, FocusPlan::standard(), std::move(wakeTimer),
        std::make_unique<FakeSystemEvents>(), std::make_unique<FakeActivity>());
    timer.perform(FocusCommand::start);
    clock->advance(Duration::minutes(1));
    timer.perform(FocusCommand::skip);
    ASSERT_EQ(timer.pendingRounds().size(), 1u);
    const auto written = timer.snapshotWritten();
    // The commands have returned although the gate holds the save, so the caller does not wait for
    // the disk.
    EXPECT_FALSE(isReady(written)) << "the disk has not taken it yet";
    // Has to come before sync() below, which would otherwise wait forever behind the held save.
    gated->open();
    // The 10 s limit turns a write that never finishes into a failed test instead of a hanging
    // one.
    EXPECT_EQ(written.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto stored = TimerSnapshot::decoded(*gated->inner.data());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pendingRounds, timer.pendingRounds()) << "ready means the round is on disk";
    timer.saveQueue().sync();
    EXPECT_TRUE(isReady(timer.snapshotWritten()));

    // Without a store there is nothing to wait for.
    TimerController memoryless(clock, nullptr, FocusPlan::standard(), std::make_unique<FakeWakeTimer>(),
        std::make_unique<FakeSystemEvents>(), std::make_unique<FakeActivity>());
    EXPECT_TRUE(isReady(memoryless.snapshotWritten()));
}

// Ends two rounds more than the limit without releasing any. The list stays at the limit by
// dropping the oldest, with a line in the log for the loss.
TEST_F(TimerControllerTest, RoundsNeverReleasedStopPilingUpAtTheLimit)
{
    make();
    for (std::size_t i = 0; i < TimerController::kMostPendingRounds + 2; ++i) {
        controller->perform(FocusCommand::start);
        pass(Duration::minutes(1));
        controller->perform(FocusCommand::reset);
    }
    EXPECT_EQ(controller->pendingRounds().size(), TimerController::kMostPendingRounds);
    EXPECT_EQ(saved()->pendingRounds.size(), TimerController::kMostPendingRounds);
    // The oldest went: the first kept round is the third one stopped.
    const double kept = 60.0 * double(TimerController::kMostPendingRounds);
    EXPECT_NEAR(controller->pendingRounds().front().startedAt.secondsSince(clock->date()), -kept, 1e-6);
    EXPECT_TRUE(log.contains("persistence", "Round 1 was never confirmed stored; the timer state no longer keeps it"));
}

// With reminder minutes the settings are left aside: 30/5/20 and auto-start give way to 50/10, a
// 15 minute long break and no auto-start. Without them the settings are used within the plan's
// limits, so a long break of 200 becomes 60.
TEST(TimerControllerPlan, IsMadeFromTheModeAndTheSettings)
{
    const auto reminder = TimerController::makeFocusPlan({30, 5, 20, true}, TimerController::ReminderMinutes {50, 10});
    EXPECT_EQ(reminder.focusMinutes, 50);
    EXPECT_EQ(reminder.shortBreakMinutes, 10);
    EXPECT_EQ(reminder.longBreakMinutes, 15);
    EXPECT_EQ(reminder.roundsPerLongBreak, 4);
    EXPECT_FALSE(reminder.autoStartNext);
    EXPECT_TRUE(reminder.repeatsForever);

    const auto pomodoro = TimerController::makeFocusPlan({30, 7, 200, true}, std::nullopt);
    EXPECT_EQ(pomodoro.focusMinutes, 30);
    EXPECT_EQ(pomodoro.shortBreakMinutes, 7);
    EXPECT_EQ(pomodoro.longBreakMinutes, 60) << "the plan's limits apply";
    EXPECT_TRUE(pomodoro.autoStartNext);
    EXPECT_FALSE(pomodoro.repeatsForever);
    // Neither argument carries a lead, so the plan's own 5 s stays.
    EXPECT_EQ(pomodoro.lead, Duration::seconds(5));
}

} // namespace
} // namespace quillet

#include "timer_controller_test.moc"
