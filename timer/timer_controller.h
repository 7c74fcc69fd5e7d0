// The one owner of the focus engine in the running program. It hands it
// commands, advances it at its deadlines with a single wake (no periodic
// tick), saves its snapshot after every change, restores it at launch and
// follows sleep, wake and clock changes.
//
// Every focus round that ends is held in the snapshot until the owner
// releases it (its stats row is committed, or the round is not stored), so a
// crash between the snapshot's write and the row's loses no round: the next
// launch finds it among the pending rounds and stores it once.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "core/duration.h"
#include "core/enum_names.h"
#include "core/focus_clock.h"
#include "core/focus_command.h"
#include "core/focus_engine.h"
#include "core/focus_event.h"
#include "core/focus_plan.h"
#include "core/timer_snapshot.h"
#include "platform/activity.h"
#include "platform/system_events.h"
#include "platform/wake_timer.h"
#include "timer/session_activity.h"
#include "timer/timer_save_queue.h"

namespace quillet {

class TimerController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 revision READ revision NOTIFY changed)

public:
    enum class SystemChange { willSleep, woke, clockChanged, screensSlept, screensWoke };

    // The settings a plan is made of.
    struct PlanSettings {
        int focusMinutes = 25;
        int breakMinutes = 5;
        int longBreakMinutes = 15;
        bool autoStartNext = false;
    };
    // Present in the break-reminder mode.
    struct ReminderMinutes {
        int work = 0;
        int rest = 0;
    };

    // How late a wake may come.
    static constexpr Duration kWakeTolerance = Duration::milliseconds(100);
    // Rounds the stats never confirm (a store that fails every write) stop
    // piling up in the snapshot here; the oldest goes first.
    static constexpr std::size_t kMostPendingRounds = 32;

    // Loads the saved timer once and advances it at once.
    TimerController(FocusClockPtr clock, std::shared_ptr<TimerStateStore> store, FocusPlan plan,
        std::unique_ptr<WakeTimer> wake, std::unique_ptr<SystemEvents> systemEvents,
        std::unique_ptr<Activity> activity, QObject* parent = nullptr);
    ~TimerController() override;

    const FocusEngine& engine() const { return engine_; }
    // Bumped for every handled batch (also an empty one) and every applied plan.
    std::int64_t revision() const { return revision_; }

    // Every handled batch, last in the order of reporting; also empty ones.
    std::function<void(const FocusEvents&)> onChange;
    std::function<void(SystemChange)> onSystemChange;

    void startObserving();

    // False when the engine refused the command; nothing changes then.
    bool perform(FocusCommand command);
    // Replaces the plan only: the running phase keeps its length.
    void applyPlan(const FocusPlan& plan);
    // Applies the builder's plan now and again whenever one of the inputs
    // emits changed(); a later call replaces the earlier one.
    void followPlan(std::function<FocusPlan()> builder, const std::vector<QObject*>& inputs = {});
    // Advances to now and reports the batch, even an empty one.
    void tick();

    // Smart pause: the user stopped using the computer at `at` (engine clock).
    void userWentAway(Duration at);
    void userCameBack(bool countsAsBreak);

    // The real time an engine-clock interval takes; none when a warped clock
    // stands still.
    std::optional<Duration> realDelay(Duration interval) const;

    // What the restore at construction produced (a phase that ended while the
    // program was closed), reported before anyone listened; the owner hands it
    // on once its listeners are wired.
    const FocusEvents& launchEvents() const { return launchEvents_; }

    // Quit waits here for pending writes (sync()).
    TimerSaveQueue& saveQueue() { return saveQueue_; }

    // The rounds that ended and are not released yet, oldest first: those the
    // loaded snapshot still held, then those of every batch since.
    const std::vector<SessionRecord>& pendingRounds() const { return pendingRounds_; }
    // The owner is done with a round (its row is committed, it was stored
    // already, or it is not stored at all): it leaves the next snapshot.
    void releaseRound(const SessionRecord& record);
    // Every pending round goes, as when all stats are deleted.
    void dropPendingRounds();
    // Ready once the latest snapshot taken so far is written, or failed to
    // be; a round's row waits for it, so the round is on disk first.
    std::shared_future<void> snapshotWritten() const;

    static FocusPlan makeFocusPlan(const PlanSettings& settings, std::optional<ReminderMinutes> reminderMinutes);

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void replan();

private:
    TimerController(FocusClockPtr clock, std::shared_ptr<TimerStateStore> store, FocusPlan plan,
        std::unique_ptr<WakeTimer> wake, std::unique_ptr<SystemEvents> systemEvents,
        std::unique_ptr<Activity> activity, QObject* parent, const std::optional<TimerSnapshot>& loaded);

    void handleEvents(const FocusEvents& events);
    void holdRounds(const FocusEvents& events);
    void scheduleWake();
    void saveSnapshot();
    void noteWake();
    void systemChanged(SystemChange change);

    std::shared_ptr<TimerStateStore> store_;
    TimerSaveQueue saveQueue_;
    std::unique_ptr<WakeTimer> wake_;
    std::unique_ptr<SystemEvents> systemEvents_;
    std::unique_ptr<Activity> activityService_;
    SessionActivity activity_;
    FocusEngine engine_;
    std::int64_t revision_ = 0;
    FocusEvents launchEvents_;
    std::vector<SessionRecord> pendingRounds_;
    std::shared_future<void> lastWrite_;
    std::optional<Duration> sleptAt_;
    std::function<FocusPlan()> planBuilder_;
    std::vector<QMetaObject::Connection> planConnections_;
    bool observing_ = false;
};

template <>
struct EnumNames<TimerController::SystemChange> {
    using C = TimerController::SystemChange;
    static constexpr std::array<std::pair<C, std::string_view>, 5> cases {{
        {C::willSleep, "willSleep"},
        {C::woke, "woke"},
        {C::clockChanged, "clockChanged"},
        {C::screensSlept, "screensSlept"},
        {C::screensWoke, "screensWoke"},
    }};
};

} // namespace quillet
