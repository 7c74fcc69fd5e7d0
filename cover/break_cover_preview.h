// The try-out of a screen effect on the break cover, from the settings: the
// cover with the chosen effect on every screen or on one, a quick version of
// the cover's timeline with the effect's title in place of the timer and the
// quote, gone at the first click or key press anywhere, or two minutes after
// it settled. Clicks and keys are heard anywhere on the desktop from the
// start; from 3 s on the windows also catch them, take the keyboard and run
// a watchdog of their own. Sleep, sleeping screens, another user, a lock of
// the session or a change of the screens take it down at once. Main thread
// only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/display_options.h"
#include "core/focus_clock.h"
#include "core/look_table.h"
#include "core/screen_effect.h"
#include "core/task.h"
#include "cover/break_cover_frame_set.h"
#include "cover/break_cover_preview_words.h"
#include "cover/break_cover_screens_port.h"
#include "cover/break_cover_watchdog.h"
#include "platform/announcer.h"
#include "platform/press_watch.h"
#include "platform/system_events.h"

namespace quillet {

class BreakCoverPreview final : public QObject {
    Q_OBJECT

public:
    struct Services {
        // The continuous clock of the timeline; the main thread's schedule.
        FocusClockPtr clock;
        Schedule schedule;
        // The try-out's own screens.
        std::unique_ptr<BreakCoverScreensPort> screens;
        // Optional from here on.
        std::function<DisplayOptions()> displayOptions {};
        // Whether a still of the screen may be taken; yes when empty.
        std::function<bool()> captureAllowed {};
        // Clicks and keys anywhere; without it only the windows hear them,
        // and only from 3 s on.
        std::shared_ptr<PressWatch> presses {};
        // Sleep, sleeping screens, another user, a lock; it outlives the try-out.
        SystemEvents* systemEvents = nullptr;
        std::shared_ptr<Announcer> announcer {};
        BreakCoverWatchdog::Setup watchdog {};
        const LookTable* look = &LookTable::standard();
    };

    // The windows start catching this far into the timeline.
    static constexpr double kCatchesAt = 3.0;
    // The timeline's steps, and how late they may come.
    static constexpr Duration kTickEvery = Duration::milliseconds(16);
    static constexpr Duration kTickTolerance = Duration::milliseconds(4);
    // The longest a settled try-out stays.
    static constexpr Duration kLimit = Duration::seconds(120);

    explicit BreakCoverPreview(Services services, QObject* parent = nullptr);
    ~BreakCoverPreview() override;

    // Puts the try-out up (ending one that shows); whether a window went up.
    // `displayID`: only that screen, none for every screen. `simpler`: the
    // effect as if no still of the screen could be taken.
    bool show(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler);
    // Takes the try-out down at once.
    void end();

    bool isShowing() const { return isShowing_; }
    bool isLeaving() const { return isLeaving_; }
    bool isCatching() const { return isCatching_; }
    // Counts the showings; late work of an earlier one is dropped.
    std::uint64_t round() const { return round_; }
    const BreakCoverPreviewWords& words() const { return words_; }
    const BreakCoverWatchdog& watchdog() const { return watchdog_; }
    // Called at the end of every showing.
    std::function<void()> onGone = [] {};

    // How far along the effect starts, as if it had played that long.
    static double headStart(ScreenEffect effect);

private:
    double now() const;
    void tick(double t);
    void armTick(double startedAt);
    void armLimit();
    // A click, a key, Esc or the limit: the fade-out, then the end.
    void escape();
    void startCatching();
    void systemEvent(SystemEvents::Event event);
    void screensChanged();
    BreakCoverScreensPort::Wiring wiring();

    Services services_;
    // Before the screens: their words views read it until they are gone.
    BreakCoverPreviewWords words_;
    std::unique_ptr<BreakCoverScreensPort> screens_;
    BreakCoverWatchdog watchdog_;
    Task ticking_;
    Task limit_;
    PressWatch::WatchPtr pressWatch_;
    BreakCoverScreensPort::WatchPtr screensWatch_;
    std::optional<std::uint64_t> systemListening_;
    BreakCoverFrameSet framesAtStart_;
    QPointer<QWindow> keyBefore_;
    bool isLeaving_ = false;
    bool isCatching_ = false;
    bool isShowing_ = false;
    // A window of ours held the keyboard when the fade-out let it go.
    bool heldKeyboard_ = false;
    std::uint64_t round_ = 0;
};

} // namespace quillet
