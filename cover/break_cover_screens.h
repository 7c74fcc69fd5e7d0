// The break cover's screens: one cover window per screen, each holding a
// backdrop, the words and, while an effect plays, that screen's effect
// surface. Builds the windows, moves their layers to the timeline's levels,
// fades them out and takes everything down again. Main thread only.
//
// The plain blur is our own blurred still of each screen, taken by a root
// grab before any cover window is mapped: a grab cannot leave our own windows
// out, so a later one would blur the cover into its own background. The
// still is kept for the showing and reused when the windows are built again
// over screens that did not change. Without a compositor a clear window
// shows black: each window then paints the still under its layers and is
// mapped only once its first layer becomes visible, so the running focus is
// never hidden behind a black sheet.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/break_cover_timeline.h"
#include "core/display_options.h"
#include "core/focus_clock.h"
#include "core/hardware_profile.h"
#include "core/look_knob.h"
#include "core/look_rgb.h"
#include "core/look_table.h"
#include "core/scene_variant.h"
#include "core/screen_effect.h"
#include "core/task.h"
#include "cover/break_cover_blur_kind.h"
#include "cover/break_cover_blur_photo.h"
#include "cover/break_cover_scenes.h"
#include "cover/desktop_picture_photo.h"
#include "effects/effect_clock.h"
#include "effects/effect_director.h"
#include "effects/effect_screen.h"
#include "effects/effect_stage.h"
#include "effects/effect_surface.h"
#include "effects/power_monitor.h"
#include "effects/screen_effect_scene.h"
#include "effects/screen_photographer.h"
#include "platform/cover_window_system.h"
#include "platform/desktop_picture.h"
#include "platform/screens.h"

namespace quillet {

class BreakCoverBackdrop;
class BreakCoverWindow;
class BreakCoverWords;
class BreakCoverWordsView;

class BreakCoverScreens final : public QObject {
    Q_OBJECT

public:
    struct Services {
        // Display ids of the screens, matched to the toolkit's by name.
        std::shared_ptr<Screens> screens;
        std::shared_ptr<CoverWindowSystem> windowSystem;
        // The stills of the screens (root grabs).
        std::shared_ptr<ScreenPhotographer> photographer;
        // The continuous clock and the main thread's schedule: fades and
        // their fallback timers.
        FocusClockPtr clock;
        Schedule schedule;
        // Whether a compositor runs; true when empty.
        std::function<bool()> hasCompositor {};
        // The display options now; the defaults when empty.
        std::function<DisplayOptions()> displayOptions {};
        // A clock for an effect the cover starts itself (the stage's
        // makeClock); no effect is started when empty.
        std::function<std::shared_ptr<EffectClock>()> makeClock {};
        // The scene an effect plays as on the cover; none: no effect.
        std::function<std::optional<ScreenEffectScene>(
            ScreenEffect effect, const DisplayOptions& options, bool captureAllowed)>
            makeScene {};
        // The scene of a variant on the cover. When set the cover chooses
        // the variant itself, and a scene over a photo of the screen whose
        // preparation fails gives way to the same effect drawn without one;
        // makeScene is then unused.
        std::function<std::optional<ScreenEffectScene>(const SceneVariant& variant, const DisplayOptions& options)>
            sceneOfVariant {};
        // The cover's own recipes, tried before the scene of the variant
        // (which stays the director's for the rest); none: the variant's
        // scene alone.
        std::shared_ptr<const BreakCoverScenes> scenes {};
        // The desktop picture behind overlay effects, when its knob is
        // raised; none: never.
        std::shared_ptr<DesktopPicture> desktopPicture {};
        // The stage's power monitor: no effect starts, and a playing one
        // leaves, at critical heat. None counts as not critical.
        std::function<PowerMonitor*()> power {};
        // The machine, for the effect screens' budget; standard when none.
        std::function<std::optional<HardwareProfile>()> hardware {};
        const LookTable* look = &LookTable::standard();
        // Every new window is brought up as soon as it is due; else its
        // owner orders it in.
        bool putsWindowsUp = true;
    };

    // One build of the windows.
    struct Build {
        std::optional<ScreenEffect> effect;
        // Only this screen; none: every screen.
        std::optional<std::uint32_t> displayID;
        bool captureAllowed = true;
        double fadeIn = 0; // seconds
        // Up at full strength at once, no fade-in.
        bool atOnce = false;
        CoverLevel level = CoverLevel::blur;
        LookRgb toneColour = LookRgb::bytes(11, 14, 20);
        double toneDarken = 0;
        double secondsSinceShown = 0;
        // The words every window shows; none: no words.
        BreakCoverWords* words = nullptr;
        // A click on a drawn Esc key.
        std::function<void()> onDrawnKey {};
        // Sets the window's callbacks, right after it is made.
        std::function<void(BreakCoverWindow& window)> wire {};
    };

    using MakeScene = decltype(Services::makeScene);
    // The director's own recipe of each effect: its variant under the
    // display options and the capture permission, and that variant's scene.
    static MakeScene scenesOf(QPointer<EffectDirector> director);
    using SceneOfVariant = decltype(Services::sceneOfVariant);
    static SceneOfVariant variantScenesOf(QPointer<EffectDirector> director);

    explicit BreakCoverScreens(Services services, QObject* parent = nullptr);
    ~BreakCoverScreens() override;

    // Builds a window for every screen (or the given one) with a resolvable
    // display id, in the toolkit's screen order. When no screen qualifies
    // there is no window. Windows still up are taken down first.
    void putUp(const Build& build);
    // Takes over the stage's running surfaces for the covered screens and
    // stops the others; whether at least one was taken.
    bool carryOver(EffectStage::HandedOver handed);
    // Starts the effect afresh on the windows there are, with a new clock.
    void restartEffect(std::optional<ScreenEffect> effect, bool captureAllowed);
    // Every tick: the timeline's levels and the tone's opacity now.
    void applyLevels(const BreakCoverTimeline::Levels& levels, double tone);
    // Fades every window out over `seconds`; `completion` runs once, when
    // the fade is over (at the latest a second after), never after removeAll.
    void fadeOut(double seconds, std::function<void()> completion);
    // Takes every window, surface and pending completion down. The stills
    // stay for a rebuild in the same showing.
    void removeAll();
    // Forgets the stills and the desktop pictures, at the end of a showing.
    void dropStills();
    // The desktop pictures of the screens (or the given one), once per
    // showing; does nothing while they are being taken or once they are.
    void startWallpaper(std::optional<std::uint32_t> displayID = std::nullopt);
    void dropWallpaper();
    // The cover's own windows that exist, by window number.
    std::set<std::uint32_t> ownWindowNumbers() const;

    std::vector<BreakCoverWindow*> windows() const;
    bool isEmpty() const { return screens_.empty(); }
    // The frames (y-down) of every screen when the windows were last built,
    // in the toolkit's order.
    const std::vector<QRect>& builtFrames() const { return builtFrames_; }
    // The frames of the screens attached now, in the toolkit's order.
    static std::vector<QRect> currentFrames();
    // The window of the main screen, else the first; none without windows.
    BreakCoverWindow* mainWindow() const;
    std::optional<std::uint32_t> displayIdOf(const BreakCoverWindow& window) const;

    std::optional<BreakCoverBlurKind> blurKind() const { return blurKind_; }
    CoverLevel level() const { return level_; }
    const std::shared_ptr<EffectClock>& effectClock() const { return effectClock_; }
    double exitDuration() const { return exitDuration_; }
    double effectLevel() const { return effectLevel_; }
    // The unblurred stills taken in this showing, by display id.
    const std::map<std::uint32_t, QImage>& stills() const { return stills_; }
    // The softened desktop pictures of this showing; none until taken.
    const std::optional<DesktopPicturePhoto::Pictures>& wallpapers() const { return wallpapers_; }
    // Every window has its still (or needs none) and may map.
    bool stillsSettled() const { return stillsSettled_; }
    bool isTranslucent() const { return translucent_; }
    bool hasEffect() const;
    // A watch on the heat runs (from an effect's start until critical heat).
    bool watchesHeat() const { return static_cast<bool>(heatWatch_); }
    BreakCoverBackdrop* backdropOf(std::size_t index) const;
    BreakCoverWordsView* wordsOf(std::size_t index) const;

private:
    struct Layer {
        std::shared_ptr<EffectSurface> surface;
        bool isDrawing = false;
    };
    struct Screen {
        std::uint32_t displayID = 0;
        QRect frame;
        bool isMain = false;
        std::unique_ptr<BreakCoverWindow> window;
        QPointer<BreakCoverBackdrop> backdrop;
        QPointer<BreakCoverWordsView> words;
        EffectScreen place;
        std::optional<Layer> effect;
        bool isAlwaysShown = false;
        bool isMapped = false;
    };
    struct Shown {
        double blur = 0;
        double wallpaper = 0;
        double tone = 0;
        double darken = 0;
        double effect = 0;
        bool operator==(const Shown&) const = default;
    };

    using Stills = Expected<ScreenPhotographer::Photos, BreakCoverBlurPhoto::Error>;
    bool needsStills() const;
    void takeStills();
    void stillsTaken(const Stills& result);
    void applyStills();
    void applyWallpapers();
    void takeWallpapers(std::uint64_t generation, std::optional<std::uint32_t> displayID);
    std::optional<ScreenEffectScene> directorScene(const SceneVariant& variant) const;
    void startEffect(ScreenEffect effect, const std::vector<EffectScreen>& places, bool captureAllowed);
    void startScene(std::shared_ptr<ScreenEffectScene> scene, const std::vector<EffectScreen>& places,
        std::optional<SceneVariant> fallback);
    void fallBack(const SceneVariant& variant, const std::vector<EffectScreen>& places);
    void attach(const ScreenEffectScene& scene, const std::vector<EffectScreen>& places);
    bool isCriticalHeat() const;
    void watchHeat();
    void heatTurnedCritical();
    void leave(double seconds);
    bool anyLayerShows() const;
    void mapDue();
    void setFade(double fade);
    void stepFade(std::uint64_t token);
    void finishFade(std::uint64_t token);
    void raiseAll();

    Services services_;
    std::vector<Screen> screens_;
    std::vector<QRect> builtFrames_;
    std::shared_ptr<EffectClock> effectClock_;
    double exitDuration_ = 0;
    LookRgb toneColour_;
    double toneDarken_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t fading_ = 0;
    std::uint64_t fades_ = 0;
    CoverLevel level_ = CoverLevel::blur;
    std::optional<BreakCoverBlurKind> blurKind_ = BreakCoverBlurKind::system;
    bool reduceTransparency_ = false;
    bool translucent_ = true;
    bool atOnce_ = false;
    bool captureAllowed_ = true;
    bool stillsSettled_ = true;
    double effectLevel_ = 0;
    std::optional<Shown> lastShown_;
    Shown shown_;
    // The windows' own fade: up over the fade-in, down over the fade-out.
    double fade_ = 1;
    double fadeFrom_ = 1;
    double fadeTo_ = 1;
    Duration fadeStart_;
    double fadeSeconds_ = 0;
    Task fadeStep_;
    Task fadeFallback_;
    std::function<void()> fadeDone_;
    std::map<std::uint32_t, QImage> stills_;
    std::map<std::uint32_t, QImage> blurred_;
    std::optional<DesktopPicturePhoto::Pictures> wallpapers_;
    Task wallpaperTask_;
    CoverWindowSystem::WatchPtr stacking_;
    QMetaObject::Connection heatWatch_;
    Task heatExit_;
};

} // namespace quillet
