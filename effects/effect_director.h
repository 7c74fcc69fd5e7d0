// Decides when and which screen effect plays: before or at the break, from a
// try-it or from the play-effect shortcut; holds an effect while smart pause
// says the user is busy, and hands the break to the cover.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/display_options.h"
#include "core/focus_engine.h"
#include "core/focus_event.h"
#include "core/random_pick.h"
#include "core/screen_effect.h"
#include "effects/break_cover_host.h"
#include "effects/effect_stage.h"
#include "effects/hardware_profile.h"
#include "effects/power_monitor.h"
#include "effects/scene_catalogue.h"
#include "effects/screen_recording_access.h"
#include "platform/hot_keys.h"
#include "signals/smart_pause.h"
#include "signals/wait_end.h"

namespace quillet {

class Preferences;

class EffectDirector : public QObject {
    Q_OBJECT

public:
    using Accessibility = std::function<DisplayOptions()>;

    EffectDirector(Preferences& preferences, ScreenRecordingAccess& screenRecording, Accessibility accessibility,
        PowerMonitor& power, HardwareProfile hardware, HotKeys& hotKeys, QObject* parent = nullptr);

    EffectStage& stage() { return stage_; }
    ScreenRecordingAccess& screenRecording() { return screenRecording_; }
    DisplayOptions accessibility() const { return accessibility_ ? accessibility_() : DisplayOptions {}; }

    // Smart pause, asked whether the user is busy; held weakly.
    QPointer<SmartPause> gate;
    std::shared_ptr<BreakCoverHost> cover;
    // Does pausing the timer clear a break that is due?
    std::function<bool()> pauseClearsBreak;
    std::function<void(ScreenEffect)> onPlayed;
    std::function<void()> onFellBack;
    // The coming break is shown without the cover.
    bool breakUncovered = false;
    // The last random pick of a try-it.
    std::optional<ScreenEffect> lastTriedRandom;
    // The random source of the shuffle bag; the process's own when empty.
    RandomIndex random;

    // The scene an effect plays as; `captureAllowed` is the caller's reading
    // of the permission.
    static SceneVariant chooseVariant(ScreenEffect effect, bool reduceMotion, bool captureAllowed)
    {
        return SceneCatalogue::chooseVariant(effect, reduceMotion, captureAllowed);
    }
    ScreenEffectScene makeScene(const SceneVariant& variant, bool reduceTransparency,
        SceneCatalogue::SnowfallNumbers snowfall = SceneCatalogue::kDirectorSnowfall) const
    {
        return scenes.makeScene(variant, reduceTransparency, snowfall);
    }
    // The effects' makers; stand-ins until their drawings exist.
    SceneCatalogue scenes;

    void handleFocusEvents(const FocusEvents& events, const FocusEngine& engine);
    void waitEnded(WaitEnd verdict, const FocusEngine& engine);
    void callStarted();
    // `display`: none plays on every screen.
    void tryIt(ScreenEffect effect, std::optional<int> display, bool simpler);
    // Stops a playing show as a toggle, else plays the chosen or a random effect.
    void playFromShortcut();

    // The effect waiting for smart pause, and whether it waits for the break.
    const std::optional<ScreenEffect>& waiting() const { return waiting_; }
    bool waitsForBreak() const { return waitsForBreak_; }

private:
    // The effect a focus end plays now: none when effects are off.
    std::optional<ScreenEffect> chosenEffect();
    // Draws from the stored bag without repeats and stores the draw.
    std::optional<ScreenEffect> drawRandom();
    bool userIsBusy() const;
    void play(ScreenEffect effect, bool shortcut);
    void stop(std::string_view reason);
    void clearWaiting();

    Preferences& preferences_;
    ScreenRecordingAccess& screenRecording_;
    Accessibility accessibility_;
    PowerMonitor& power_;
    HardwareProfile hardware_;
    EffectStage stage_;
    std::optional<ScreenEffect> waiting_;
    bool waitsForBreak_ = false;
};

} // namespace quillet
