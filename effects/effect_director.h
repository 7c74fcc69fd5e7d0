// Decides whether a screen effect plays, which one, when, in which variant and
// where: on the stage over every screen, or on the break cover. Follows the
// timer's events, asks smart pause before a due effect starts, holds an effect
// until the break begins, drops what the timer has moved past, and serves the
// play-effect shortcut, Try It and a call that starts. Main thread only.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/display_options.h"
#include "core/focus_engine.h"
#include "core/focus_event.h"
#include "core/random_pick.h"
#include "core/scene_variant.h"
#include "core/screen_effect.h"
#include "effects/break_cover_host.h"
#include "effects/effect_due.h"
#include "effects/effect_stage.h"
#include "effects/hardware_profile.h"
#include "effects/scene_catalogue.h"
#include "effects/screen_recording_access.h"
#include "platform/screen_capture_permission.h"
#include "signals/effect_gate.h"
#include "signals/wait_end.h"

namespace quillet {

class LoadMonitor;
class PowerMonitor;
class Preferences;

class EffectDirector : public QObject {
    Q_OBJECT

public:
    using Accessibility = std::function<DisplayOptions()>;
    using Due = EffectDue;

    // `capture` is asked afresh before each play whether a still of the screen
    // may be taken. Everything given must outlive the director.
    EffectDirector(Preferences& preferences, ScreenRecordingAccess& screenRecording,
        const ScreenCapturePermission& capture, Accessibility accessibility, PowerMonitor& power,
        HardwareProfile hardware, EffectStage::Services stageServices, QObject* parent = nullptr);
    ~EffectDirector() override;

    EffectStage& stage() { return stage_; }
    const EffectStage& stage() const { return stage_; }
    ScreenRecordingAccess& screenRecording() { return screenRecording_; }
    DisplayOptions accessibility() const { return accessibility_ ? accessibility_() : DisplayOptions {}; }

    // Smart pause; not owned (its owner outlives the director).
    EffectGate* gate = nullptr;
    // Whether pausing a break ends its cover and its pending effect.
    std::function<bool()> pauseClearsBreak = [] { return false; };
    // An effect this director started after a focus or at a break.
    std::function<void(ScreenEffect)> onPlayed;
    // An effect played in a simpler variant than the one asked for.
    std::function<void()> onFellBack;
    std::shared_ptr<BreakCoverHost> cover;
    // The user dismissed the cover while the focus still ran: the coming break
    // is not covered. Cleared here when the timer moves past that break.
    bool breakUncovered = false;
    // The last random pick of the play-effect shortcut.
    std::optional<ScreenEffect> lastTriedRandom;
    // The random source of the draws; the process's own when empty.
    RandomIndex random;

    // `captureAllowed` is the caller's reading of the permission.
    static SceneVariant chooseVariant(ScreenEffect effect, bool reduceMotion, bool captureAllowed)
    {
        return SceneCatalogue::chooseVariant(effect, reduceMotion, captureAllowed);
    }
    ScreenEffectScene makeScene(const SceneVariant& variant, bool reduceTransparency,
        SceneCatalogue::SnowfallNumbers snowfall = SceneCatalogue::kDirectorSnowfall) const
    {
        return scenes.makeScene(variant, reduceTransparency, snowfall);
    }
    // The scene the stage plays when the screen photo of `variant` cannot be
    // taken; none for the variants that need no photo.
    static std::optional<SceneVariant> photoFallback(const SceneVariant& variant);
    // The effects' makers.
    SceneCatalogue scenes;

    // Every batch of the engine's events, also an empty one, with a copy of
    // the engine after them.
    void handleFocusEvents(const FocusEvents& events, const FocusEngine& engine);
    // Smart pause ended the wait of the waiting effect.
    void waitEnded(WaitEnd end, const FocusEngine& engine);
    void callStarted();
    // `displayID`: none plays on every screen. `simpler`: the version without
    // a screen photo.
    void tryIt(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler);
    // A second press stops what the first started.
    void playFromShortcut();

    // The effect smart pause made wait, and the one held for the break.
    const std::optional<Due>& waiting() const { return waiting_; }
    const std::optional<Due>& heldForBreak() const { return heldForBreak_; }
    // The last effect put on the stage or the cover.
    const std::optional<ScreenEffect>& playing() const { return playing_; }

private:
    static bool hasMovedOn(const FocusEngine& engine, bool mayHold, bool pausingClears);

    void clearPending();
    // A chosen effect as it is; for random (an empty choice) a draw from the
    // stored bag, kept at the bag's front until it plays.
    std::optional<Due> pickRandomEffect(std::optional<ScreenEffect> choice);
    void requestEffect(Due due, const FocusEngine& engine);
    std::optional<Due> takePendingEffect() const;
    void playEffect(Due due);
    void timerMovedOn(bool movedOn);
    void tryEffect(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler);
    // Variant, scene, the fallback line and the photo fallback, then the stage.
    void startOnStage(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool captureAllowed, bool preview,
        bool byShortcut, bool countsFallback);
    // The show on stage is neither a preview nor a shortcut play.
    bool realShowPresent() const;
    bool coverShowing() const { return cover && cover->isShowing(); }
    bool pausingClearsBreak() const { return pauseClearsBreak && pauseClearsBreak(); }
    RandomIndex randomSource() const { return random ? random : RandomIndex(systemRandomIndex); }

    Preferences& preferences_;
    ScreenRecordingAccess& screenRecording_;
    const ScreenCapturePermission& capture_;
    Accessibility accessibility_;
    PowerMonitor& power_;
    HardwareProfile hardware_;
    std::unique_ptr<LoadMonitor> load_;
    EffectStage stage_;
    std::optional<Due> waiting_;
    std::optional<Due> heldForBreak_;
    std::optional<ScreenEffect> playing_;
    QMetaObject::Connection captureWatch_;
};

} // namespace quillet
