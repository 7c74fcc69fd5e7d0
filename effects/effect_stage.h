// Plays one screen effect at a time over the screens: one click-through
// overlay window and one surface per screen, all timed by one clock. Runs the
// show's exit, stops it with a reason, or hands it, still running, to the
// break cover. Holds the Esc hot key while a show that Esc may end is up.
// Main thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/display_options.h"
#include "core/focus_clock.h"
#include "core/hardware_profile.h"
#include "core/task.h"
#include "core/wall_date.h"
#include "effects/effect_clock.h"
#include "effects/effect_surface.h"
#include "effects/escape_key.h"
#include "effects/esc_notice.h"
#include "effects/overlay_window.h"
#include "effects/screen_effect_scene.h"
#include "platform/announcer.h"
#include "platform/hot_keys.h"
#include "platform/screens.h"
#include "platform/show_input.h"
#include "signals/hot_key.h"

namespace quillet {

class LoadMonitor;
class PowerMonitor;

class EffectStage : public QObject {
    Q_OBJECT

public:
    // What the stage needs of the system; the composition root hands it in
    // (tests: fakes, a manual schedule and a manual clock).
    struct Services {
        std::shared_ptr<HotKeys> hotKeys;
        std::shared_ptr<Screens> screens;
        // The continuous clock: dates of the show's clock, "ready after" times.
        FocusClockPtr clock;
        Schedule schedule;
        // Optional. Clicks, key presses and desktop changes anywhere; without
        // it no show hears of them.
        std::shared_ptr<ShowInput> input {};
        // Optional. Hands over the stage's handler for screens that come, go
        // or change; called once, at the first play.
        std::function<void(std::function<void()> onChange)> listenToScreens {};
        // Optional. Whether clear window pixels show what lies below; true
        // when empty.
        std::function<bool()> hasCompositor {};
        // Optional. Window-manager hints for a show window before it is mapped.
        OverlayWindow::Mark markWindow {};
        // Optional. A still of a screen, drawn under an effect that expects to
        // see through when there is no compositor.
        std::function<std::optional<QImage>(std::uint32_t displayID)> stillOfScreen {};
        // Optional. Speaks the Esc notice.
        std::shared_ptr<Announcer> announcer {};
    };

    // A running show as the break cover takes it over: the stage has closed
    // its windows and let go of the show; the surfaces still draw and the
    // clock is neither finished nor leaving.
    struct HandedOver {
        std::string name;
        std::map<std::uint32_t, std::shared_ptr<EffectSurface>> surfaces;
        std::shared_ptr<EffectClock> clock;
        double exitDuration = 0; // seconds
    };

    explicit EffectStage(Services services, QObject* parent = nullptr);
    ~EffectStage() override;

    // Set by the director.
    PowerMonitor* power = nullptr;
    LoadMonitor* load = nullptr;
    std::optional<HardwareProfile> hardware;
    bool hideFromCapture = false;
    std::function<DisplayOptions()> displayOptions;
    // Set by the app model: key presses up to this moment belong to the
    // program and do not end a preview.
    std::function<std::optional<WallDate>()> ownKeyboardUntil;
    // A show that is not a preview fell back to its simpler scene.
    std::function<void()> onFellBack;
    // Our own text field has the keyboard: the stage leaves Esc alone. Call
    // updateEscape() after changing it.
    bool ownsKeyboard = false;

    // `displayID`: none plays on every screen. `fallback` plays when the
    // scene's preparation fails. `headStart` (seconds): the show is held by
    // its caller (the intro's previews) and its clock starts that far back.
    void play(ScreenEffectScene scene, std::optional<std::uint32_t> displayID = std::nullopt,
        std::optional<ScreenEffectScene> fallback = std::nullopt, bool preview = false, bool byShortcut = false,
        std::optional<double> headStart = std::nullopt);
    // Begins the exit of the show on stage; it stops when the exit is over.
    void leave(std::string_view reason);
    // Stops the show on stage now, if there is one.
    void stop(std::string_view reason);

    // A show is on stage and its clock is not leaving.
    bool isPlaying() const;
    bool hasShow() const;
    const std::optional<std::string>& playingName() const;
    bool isHeld() const;
    // Of the show on stage; false without one.
    bool showIsPreview() const;
    bool showIsByShortcut() const;
    // The screens the show on stage has windows on (its entries).
    std::size_t showScreenCount() const;

    bool canHandOver() const;
    std::optional<HandedOver> handOver();
    // A clock for an effect the break cover starts itself.
    std::shared_ptr<EffectClock> makeClock() const;

    void setOpacity(double opacity);
    bool behindWindows() const;
    void setBehindWindows(bool behind);
    void applyHideFromCapture();
    // Re-evaluates the Esc hot key.
    void updateEscape();

    HotKey& escape();
    EscNotice& notice();

    // From the system, through the composition root.
    void systemWillSleep(); // "Mac going to sleep"
    void screensDidSleep(); // "screens asleep"

Q_SIGNALS:
    // playingName or isHeld changed.
    void changed();

private:
    struct Show;
    using ShowPtr = std::shared_ptr<Show>;
    using WeakShow = std::weak_ptr<Show>;

    std::vector<EffectScreen> effectScreens(std::optional<std::uint32_t> displayID) const;
    void startShow(const ShowPtr& show, const std::vector<EffectScreen>& screens);
    void makeOverlayWindow(const EffectScreen& screen, Show& show);
    void watchSystem();
    void watchInput(const ShowPtr& show);
    void watchClicks(const ShowPtr& show);
    void watchHeat(const ShowPtr& show);
    void screensChanged(const ShowPtr& show);
    bool screensDiffer(const Show& show) const;
    void rebuild(Show& show);
    void showEscNotice(const ShowPtr& show, double x, double y);
    void stopShow(const WeakShow& show, std::string_view reason);
    void leaveShow(const WeakShow& show, std::string_view reason);
    // Closes the show's windows and drops its watchers and tasks.
    void takeDown(Show& show, bool stopSurfaces);
    void setPlaying(std::optional<std::string> name, bool held);
    void applyClockRules(EffectClock& clock) const;
    bool settles() const;
    std::optional<QImage> stillUnder(const Show& show, std::uint32_t displayID);
    Task after(double seconds, std::function<void()> action) const;

    Services services_;
    ShowPtr show_;
    std::optional<std::string> playingName_;
    bool isHeld_ = false;
    bool behindWindows_ = false;
    bool watchingSystem_ = false;
    bool captureNoteLogged_ = false;
    bool blackNoteLogged_ = false;
    ShowInput::WatchPtr desktopWatch_;
    EscapeKey escape_;
    EscNotice notice_;
};

} // namespace quillet
