// The full-screen cover over a break: one window on every screen with the
// break's effect, a blurred and toned backdrop, the time left, a quote or the
// day's rounds, and a drawn Esc key. The effect director puts it up and ends
// it; the controller decides whether it may appear (not just after launch,
// not while another copy holds "break-cover.lock"), whether the stage's
// running effect is carried over, how long it may stay, and moves every layer
// along the cover timeline on a 0.1 s tick. Esc (the global hot key from
// 3.5 s, a key heard by a cover window, or the drawn key) ends the break
// through the program; from 6 s into a running break the windows catch clicks
// and keys, the watchdog runs, and a cover that no way out reaches for 2 s
// goes. Main thread only.
#pragma once

#include <QObject>
#include <QRect>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/break_quote_bag.h"
#include "core/cover_rules.h"
#include "core/display_options.h"
#include "core/focus_clock.h"
#include "core/focus_engine.h"
#include "core/random_pick.h"
#include "core/screen_effect.h"
#include "core/task.h"
#include "cover/break_cover_lock.h"
#include "cover/break_cover_preview.h"
#include "cover/break_cover_screens_port.h"
#include "cover/break_cover_watchdog.h"
#include "cover/break_cover_words.h"
#include "effects/break_cover_host.h"
#include "effects/effect_stage.h"
#include "effects/escape_key.h"
#include "platform/announcer.h"
#include "platform/hot_keys.h"
#include "platform/system_events.h"
#include "timer/day_progress.h"
#include "timer/reminder_words.h"

namespace quillet {

class BreakCoverController final : public QObject, public BreakCoverHost {
    Q_OBJECT

public:
    // What the cover needs of the program; the composition root hands it in.
    struct Services {
        // The continuous clock (the timeline, the guards) and the wall clock
        // (the countdown's end).
        FocusClockPtr clock;
        Schedule schedule;
        std::shared_ptr<HotKeys> hotKeys;
        std::unique_ptr<BreakCoverScreensPort> screens;
        // The stage whose running show the cover takes over.
        EffectStage* stage = nullptr;
        // A copy of the timer's engine now.
        std::function<FocusEngine()> engine;
        // Ends the break the way Esc does (the program's end-break command).
        std::function<void()> endBreak;
        // Optional from here on.
        std::shared_ptr<Announcer> announcer {};
        std::function<DisplayOptions()> displayOptions {};
        // The pomodoro mode shows the rounds; the break reminder a quote.
        std::function<bool()> isPomodoro {};
        // The break reminder's quote setting; on when empty.
        std::function<bool()> showsQuote {};
        std::function<DayProgress()> dayProgress {};
        std::function<std::optional<ReminderWords>()> reminderWords {};
        // The after-focus note gives way before the cover goes up.
        std::function<void()> yieldToBreakCover {};
        // The cover's words show; the notch light stays off meanwhile.
        std::function<void(bool)> setCoverWordsShow {};
        // Whether a still of the screen may be taken; yes when empty.
        std::function<bool()> captureAllowed {};
        // The lock file; the data folder's "break-cover.lock" when empty.
        std::filesystem::path lockFile {};
        BreakCoverWatchdog::Setup watchdog {};
        // The quote bag's draws; the process's own when empty.
        RandomIndex random {};
        // Sleep, screens asleep, user switch and lock; none: the cover never
        // puts itself away. It outlives the controller.
        SystemEvents* systemEvents = nullptr;
        // Brings the timer up to date after a wake, before the engine is read.
        std::function<void()> updateTimer {};
        // A call holds the camera or the microphone: no return after a wake.
        std::function<bool()> cameraInUse {};
        std::function<bool()> microphoneInUse {};
        // The try-out of an effect on the cover; none: no try-out is offered.
        std::unique_ptr<BreakCoverPreview> preview {};
        // The first-run intro's window is open: no try-out meanwhile.
        std::function<bool()> introOpen {};
    };

    explicit BreakCoverController(Services services, QObject* parent = nullptr);
    ~BreakCoverController() override;

    // BreakCoverHost.
    void show(const EffectDue& due) override;
    void end(bool atOnce) override;
    // Shows the try-out of an effect while no cover shows and no intro is
    // open, holding the cover's lock until the try-out is gone; whether it
    // showed.
    bool tryOut(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler) override;
    void endPreview() override { endTryOut(); }
    bool isShowing() const override { return isShowing_; }
    bool isLeaving() const override { return isLeaving_; }
    bool previewShowing() const override { return isTryingOut(); }
    bool isTryingOut() const { return preview_ && preview_->isShowing(); }
    void endTryOut();
    BreakCoverPreview* preview() const { return preview_.get(); }

    // Takes the cover away at once; `reason` goes into the log.
    void hide(const QString& reason);
    // One step of the cover's time; the tick runs it every 0.1 s.
    void tick();
    // Esc reached the cover: "Esc", "the drawn esc key" or "Esc, heard by the window".
    void escPressed(const QString& reason);
    // A click on a cover window: the drawn Esc key shows for 5 s more.
    void revealEscape();
    // The screens came, went or changed: one rebuild 0.25 s after the last change.
    void screensChanged();
    // The machine sleeps, the screens sleep, or another user took the
    // console: every window goes, the lock and the tick stay.
    void putAway(const QString& reason);
    // Back from being put away when enough of a running break is left;
    // gone otherwise. Never while the session is locked.
    void returnAfterWake();

    const BreakCoverWords& words() const { return words_; }
    bool isCatching() const { return isCatching_; }
    bool isAsleep() const { return isAsleep_; }
    bool awaitsStage() const { return awaitsStage_; }
    const std::optional<ScreenEffect>& effect() const { return effect_; }
    const CoverRules& rules() const { return rules_; }
    bool holdsLock() const { return lock_.has_value(); }
    bool escapeRegistered() const { return escape_.hotKey.isRegistered(); }
    const BreakCoverWatchdog& watchdog() const { return watchdog_; }
    const std::vector<QRect>& builtFrames() const { return builtFrames_; }

    // The announcement's text for a break of `breakSeconds`.
    static QString announcement(std::int64_t breakSeconds);

private:
    double now() const;
    bool lockCover();
    void putUpWindows(double fadeIn, bool atOnce, bool withEffect, double sinceShown);
    void takeOverFromStage();
    void startEffectAfresh();
    void pickQuote();
    void announceBreak();
    void updateRounds(const FocusEngine& engine);
    void followBreakEnd(const FocusEngine& engine);
    void setCoverWordsShow(bool shows);
    void armTick();
    bool stageHasRealShow() const;
    bool captureAllowed() const;
    BreakCoverScreensPort::Wiring wiring();

    // System events, heard from show to hide.
    void startObservers();
    void removeObservers();
    void systemEvent(SystemEvents::Event event);

    // Esc and catching.
    void registerEscape(double now);
    void unregisterEscape();
    // True when the no-way-out guard took the cover away.
    bool keepCatching(double now);
    void startCatching(double now);
    void stopCatching();
    void grabKeyboard(double now);
    bool someWindowIsKey() const;
    bool checkWayOut(double now);

    Services services_;
    // Before the screens: their words views read it until they are gone.
    BreakCoverWords words_;
    std::unique_ptr<BreakCoverScreensPort> screens_;
    std::unique_ptr<BreakCoverPreview> preview_;
    EscapeKey escape_;
    BreakCoverWatchdog watchdog_;
    Task ticking_;
    Task rebuild_;
    BreakCoverScreensPort::WatchPtr screensWatch_;
    double madeAt_ = 0;
    std::optional<BreakCoverLock> lock_;
    std::optional<ScreenEffect> effect_;
    CoverRules rules_;
    bool isCatching_ = false;
    bool isLeaving_ = false;
    bool isShowing_ = false;
    bool isAsleep_ = false;
    // A locker holds the screens: whatever wakes, the cover stays away
    // until the unlock, so it never stacks over the unlock prompt.
    bool sessionLocked_ = false;
    std::optional<std::uint64_t> systemListening_;
    bool showsRounds_ = false;
    bool awaitsStage_ = false;
    // The last keyboard grab failed because another program holds the
    // keyboard: then the global hot key cannot fire either.
    bool keyboardHeldElsewhere_ = false;
    std::optional<bool> coverWordsShow_;
    BreakQuoteBag quoteBag_;
    std::vector<QRect> builtFrames_;
    // Moves on with every showing, so late work of an earlier one is dropped.
    std::uint64_t showing_ = 0;
};

} // namespace quillet
