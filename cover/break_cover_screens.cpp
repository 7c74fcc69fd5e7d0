/*
 * Puts a cover window over the chosen screens for a break and drives its backdrop, words and
 * effect until it is taken down. putUp() builds the windows, gets the stills and wallpapers they
 * need and starts the effect; applyLevels() then moves the look along, fadeOut() ends it and
 * removeAll() clears up. Photos, preparations and timers answer later, so they carry the
 * generation or fade token they were started under and are dropped when it no longer matches.
 * Windows are mapped by mapDue() alone, once the stills are settled.
 */
#include "cover/break_cover_screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/cover_scene_fallback.h"
#include "core/effect_budget.h"
#include "cover/break_cover_backdrop.h"
#include "cover/break_cover_blur_photo.h"
#include "cover/break_cover_window.h"
#include "cover/break_cover_words.h"
#include "cover/break_cover_words_view.h"
#include "effects/cover_melting.h"
#include "platform/log.h"

namespace quillet {

namespace {

// About thirty steps a second: each one repaints every layer of every screen.
constexpr Duration kFadeStep = Duration::milliseconds(33);
constexpr Duration kFadeTolerance = Duration::milliseconds(8);
// The fade's completion comes at the latest this long after the fade's end.
constexpr double kFadeFallback = 1.0;

// Rounds like the window system does: halves away from zero.
bool sameSize(const QImage& image, const EffectScreen& place)
{
    // A still taken before the screen changed its resolution fails here, and so does a null image.
    return !image.isNull() && image.size() == ScreenPhotographer::pixelSize(place);
}

// X11 has no live blur of what lies behind a window: said once per run.
void noteSystemBlur()
{
    static bool noted = false;
    if (noted)
        return;
    noted = true;
    qCInfo(Log::effects()).noquote()
        << QStringLiteral("Break cover: no live blur on this system; the tone stands in for it");
}

// The tone that darkens the blur and the tone over it as one tint, its colour
// mixed in linear light.
CoverMeltLook meltLook(double blur, double tone, double darken, const LookRgb& colour)
{
    // The sRGB curve and its inverse. Scaling the encoded values directly would darken the colour
    // by the wrong amount.
    const auto decode = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const auto encode
        = [](float l) { return l <= 0.0031308f ? 12.92f * l : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f; };
    CoverMeltLook look;
    look.blur = blur;
    const std::array<float, 3> rgb {float(colour.red), float(colour.green), float(colour.blue)};
    if (darken > 0) {
        // A black layer of opacity darken under a tone layer lets (1 - darken) * (1 - tone) of the
        // background through. With darken 0.2 and tone 0.5 that is 0.4, so the single tint is 0.6.
        look.tint = 1 - (1 - darken) * (1 - tone);
        // Only the tone adds light, so its colour is scaled by tone / tint, here 0.5 / 0.6 = 0.83.
        // The division needs a tint above 0, which a positive darken gives even when the tone is
        // 0.
        const float share = float(tone / look.tint);
        for (std::size_t i = 0; i < 3; ++i)
            look.colour[i] = encode(decode(rgb[i]) * share);
    } else {
        look.tint = tone;
        look.colour = rgb;
    }
    return look;
}

} // namespace

BreakCoverScreens::SceneOfVariant BreakCoverScreens::variantScenesOf(QPointer<EffectDirector> director)
{
    // The function may outlive the director. The QPointer turns null when the director is deleted,
    // and the answer is then none.
    return [director](const SceneVariant& variant, const DisplayOptions& options) -> std::optional<ScreenEffectScene> {
        if (!director)
            return std::nullopt;
        return director->makeScene(variant, options.reduceTransparency);
    };
}

BreakCoverScreens::MakeScene BreakCoverScreens::scenesOf(QPointer<EffectDirector> director)
{
    return [director](ScreenEffect effect, const DisplayOptions& options,
               bool captureAllowed) -> std::optional<ScreenEffectScene> {
        if (!director)
            return std::nullopt;
        // Unlike variantScenesOf(), this one picks the variant itself, from the effect, Reduce
        // Motion and whether photographs are allowed.
        const SceneVariant variant = EffectDirector::chooseVariant(effect, options.reduceMotion, captureAllowed);
        return director->makeScene(variant, options.reduceTransparency);
    };
}

BreakCoverScreens::BreakCoverScreens(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    if (!services_.look)
        services_.look = &LookTable::standard();
}

// Stops the surfaces, cancels the timers and finishes the clock while the members they use still
// exist.
BreakCoverScreens::~BreakCoverScreens() { removeAll(); }

// Building ------------------------------------------------------------------

std::vector<QRect> BreakCoverScreens::currentFrames()
{
    std::vector<QRect> frames;
    if (!qGuiApp)
        return frames;
    for (const QScreen* screen : QGuiApplication::screens())
        frames.push_back(screen->geometry());
    return frames;
}

void BreakCoverScreens::putUp(const Build& build)
{
    // Windows still up would stay over the screens with nothing to drive them.
    if (!screens_.empty())
        removeAll();
    // Read once for the windows of this build. startEffect() asks again for itself.
    const DisplayOptions options = services_.displayOptions ? services_.displayOptions() : DisplayOptions {};
    const LookTable& look = *services_.look;
    level_ = build.level;
    reduceTransparency_ = options.reduceTransparency;
    atOnce_ = build.atOnce;
    captureAllowed_ = build.captureAllowed;
    translucent_ = services_.hasCompositor ? services_.hasCompositor() : true;

    // X11 always lets us photograph the screen, so the default knob gives
    // our own blurred still; the system kind has no live blur here and its
    // tone stands in.
    if (level_ == CoverLevel::effectOnly) {
        // The blur kind in short: none for an effect-only cover; without photographs the system
        // kind; otherwise the knob decides. Reduced transparency rules out the system kind, so
        // where that would be chosen there is no blur at all.
        blurKind_.reset();
    } else if (!build.captureAllowed) {
        blurKind_ = reduceTransparency_ ? std::nullopt : std::optional(BreakCoverBlurKind::system);
    } else {
        // The knob is a number rounded to the nearest whole: 1.6 becomes 2 and asks for the system
        // kind, 1.4 becomes 1 and gives the plain one.
        const long k = std::lround(look.value(LookKnob::blurKind));
        if (reduceTransparency_)
            blurKind_ = k == 2 ? std::nullopt : std::optional(BreakCoverBlurKind::plain);
        else
            blurKind_ = k == 2 ? BreakCoverBlurKind::system : BreakCoverBlurKind::plain;
    }

    if (blurKind_ == BreakCoverBlurKind::system && !reduceTransparency_)
        noteSystemBlur();

    if (services_.makeClock) {
        effectClock_ = services_.makeClock();
        // The start is set back by the time the break has already been showing. A build 12 seconds
        // in gives a clock that began 12 seconds ago, so the effect does not begin anew.
        if (effectClock_ && services_.clock)
            effectClock_->setStart(services_.clock->date() - Duration::fromSeconds(build.secondsSinceShown));
    }
    // From here on, answers to photographs, preparations and wallpaper tasks of an earlier build
    // are ignored.
    generation_ += 1;
    // Forgets the last levels. Otherwise applyLevels() with unchanged values would return early
    // and the new backdrops would get none.
    lastShown_.reset();
    toneColour_ = build.toneColour;
    toneDarken_ = build.toneDarken;
    builtFrames_ = currentFrames();

    const std::vector<ScreenInfo> infos = services_.screens ? services_.screens->screens() : std::vector<ScreenInfo> {};
    const std::optional<HardwareProfile> hardware = services_.hardware ? services_.hardware() : std::nullopt;
    const QScreen* primary = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    std::vector<EffectScreen> places;
    for (QScreen* qscreen : qGuiApp ? QGuiApplication::screens() : QList<QScreen*> {}) {
        const std::string name = qscreen->name().toStdString();
        // Qt's screen and the service's record of it are matched by name; the record supplies the
        // display id that stills, wallpapers and surfaces are filed under.
        const auto info = std::find_if(
            infos.begin(), infos.end(), [&](const ScreenInfo& candidate) { return candidate.name == name; });
        // A screen without a display id cannot be told apart from the others.
        if (info == infos.end() || !info->displayId)
            continue;
        // With a display id in the build, the other screens get no window.
        if (build.displayID && *build.displayID != *info->displayId)
            continue;

        Screen screen;
        screen.displayID = *info->displayId;
        screen.frame = qscreen->geometry();
        screen.isMain = qscreen == primary;
        screen.window = std::make_unique<BreakCoverWindow>(screen.frame, services_.windowSystem, translucent_);
        auto* backdrop = new BreakCoverBackdrop(toneColour_, reduceTransparency_, blurKind_, nullptr, look);
        screen.backdrop = backdrop;
        screen.window->setBackdrop(backdrop);
        if (build.words) {
            auto* words = new BreakCoverWordsView(*build.words, build.onDrawnKey);
            screen.words = words;
            screen.window->setWordsView(words);
        }
        // The caller connects to the window here, before it can be mapped and receive input.
        if (build.wire)
            build.wire(*screen.window);
        screen.window->setFade(build.atOnce ? 1 : 0);

        screen.place = EffectScreen::make(*info, screen.displayID, qscreen->devicePixelRatio());
        // The budget depends on this screen's headroom, so it is worked out per screen. Without a
        // hardware profile the place keeps what make() gave it.
        if (hardware)
            screen.place.budget = EffectBudget::forProfile(*hardware, screen.place.currentHeadroom);
        places.push_back(screen.place);
        screens_.push_back(std::move(screen));
    }

    // The fade-in runs under token 0, while fadeOut() hands out tokens from 1. Starting a fade-out
    // thus makes the remaining fade-in steps stale, and no completion is tied to the fade-in.
    fade_ = build.atOnce ? 1 : 0;
    fadeDone_ = nullptr;
    fading_ = 0;
    fadeFallback_.cancel();
    if (!build.atOnce) {
        fadeFrom_ = 0;
        fadeTo_ = 1;
        fadeSeconds_ = std::max(0.0, build.fadeIn);
        fadeStart_ = services_.clock ? services_.clock->now() : Duration::zero();
        // Takes the first step at once. With a fade-in of 0 seconds this already sets the full
        // fade.
        stepFade(0);
    }

    if (screens_.empty())
        return;
    // The stills come before the mapping: a photograph taken afterwards would have the cover in
    // it.
    takeStills();
    // Wallpapers taken by an earlier build of this showing are kept by removeAll() and go onto the
    // new backdrops here.
    applyWallpapers();
    if (build.captureAllowed && BreakCoverScenes::overlayWantsWallpaper(level_, look))
        startWallpaper(build.displayID);
    if (services_.putsWindowsUp && services_.windowSystem) {
        QPointer<BreakCoverScreens> self(this);
        // The list of our windows is built anew when asked for and holds only mapped ones. Both
        // callbacks go through a QPointer, since the watcher may call after this object is gone.
        stacking_ = services_.windowSystem->watchStacking(
            [self] {
                std::vector<quintptr> ours;
                if (self)
                    for (const Screen& screen : self->screens_)
                        if (screen.isMapped)
                            ours.push_back(screen.window->windowNumber());
                return ours;
            },
            [self] {
                if (self)
                    self->raiseAll();
            });
    }
    // Last, because a scene without a preparation is attached within this call and needs the
    // windows in screens_.
    if (build.effect)
        startEffect(*build.effect, places, build.captureAllowed);
}

BreakCoverBackdrop* BreakCoverScreens::backdropOf(std::size_t index) const
{
    return index < screens_.size() ? screens_[index].backdrop.data() : nullptr;
}

BreakCoverWordsView* BreakCoverScreens::wordsOf(std::size_t index) const
{
    return index < screens_.size() ? screens_[index].words.data() : nullptr;
}

std::vector<BreakCoverWindow*> BreakCoverScreens::windows() const
{
    std::vector<BreakCoverWindow*> out;
    for (const Screen& screen : screens_)
        out.push_back(screen.window.get());
    return out;
}

BreakCoverWindow* BreakCoverScreens::mainWindow() const
{
    for (const Screen& screen : screens_)
        if (screen.isMain)
            return screen.window.get();
    // Without a window on the primary screen, for instance when the build was for another display,
    // the first one stands in; null only when there are none.
    return screens_.empty() ? nullptr : screens_.front().window.get();
}

std::optional<std::uint32_t> BreakCoverScreens::displayIdOf(const BreakCoverWindow& window) const
{
    for (const Screen& screen : screens_)
        if (screen.window.get() == &window)
            return screen.displayID;
    return std::nullopt;
}

bool BreakCoverScreens::hasEffect() const
{
    return std::any_of(screens_.begin(), screens_.end(), [](const Screen& s) { return s.effect.has_value(); });
}

// Stills --------------------------------------------------------------------

bool BreakCoverScreens::needsStills() const
{
    // Stills serve two ends: the source of the plain blur, and the picture under the cover when no
    // compositor can show the desktop through it. Without permission to photograph there are none.
    return captureAllowed_ && (blurKind_ == BreakCoverBlurKind::plain || !translucent_);
}

void BreakCoverScreens::takeStills()
{
    // mapDue() holds back while this is false. Only the path that waits for a photograph clears
    // it.
    stillsSettled_ = true;
    if (!needsStills()) {
        mapDue();
        return;
    }
    // A still of this showing is used again while its screen kept its size:
    // a new grab would show the cover itself.
    std::vector<EffectScreen> missing;
    for (const Screen& screen : screens_) {
        const auto still = stills_.find(screen.displayID);
        if (still == stills_.end() || !sameSize(still->second, screen.place))
            missing.push_back(screen.place);
    }
    // Two cases end here without a new photograph: the stills at hand suffice, or there is no
    // photographer. The second goes through stillsTaken() as a failure, so the blur kind falls
    // back just as after a failed photograph.
    if (missing.empty() || !services_.photographer) {
        if (!missing.empty())
            stillsTaken(unexpected(BreakCoverBlurPhoto::Error(BreakCoverBlurPhoto::Failure::noPhoto)));
        else
            applyStills();
        mapDue();
        return;
    }
    // Cleared before the request, so an answer that comes during the call can set it to true for
    // good. No window needs leaving out of the photograph, as none of this build is mapped yet.
    stillsSettled_ = false;
    QPointer<BreakCoverScreens> self(this);
    const std::uint64_t generation = generation_;
    services_.photographer->photograph(missing, {}, nullptr, [self, generation](ScreenPhotographer::Result result) {
        // A later putUp() or removeAll() has changed the generation; the answer then belongs to
        // windows that are gone.
        if (!self || self->generation_ != generation)
            return;
        if (result)
            self->stillsTaken(std::move(result).value());
        else
            self->stillsTaken(unexpected(BreakCoverBlurPhoto::Error(result.error())));
        // After stillsTaken(), so the windows come up with their stills or their fallback already
        // in place.
        self->stillsSettled_ = true;
        self->mapDue();
    });
}

void BreakCoverScreens::stillsTaken(const Stills& result)
{
    std::optional<BreakCoverBlurPhoto::Error> failure;
    if (result) {
        std::vector<EffectScreen> places;
        for (const auto& [id, photo] : result.value()) {
            stills_[id] = photo;
            // The old blurred copy was made from the still just replaced. Erasing it puts the
            // screen on the list to be blurred below.
            blurred_.erase(id);
        }
        if (blurKind_ != BreakCoverBlurKind::plain) {
            applyStills();
            return;
        }
        // Only screens with a still but no blurred copy are blurred, so a rebuild does not repeat
        // the work for screens that kept theirs.
        for (const Screen& screen : screens_)
            if (!blurred_.count(screen.displayID) && stills_.count(screen.displayID))
                places.push_back(screen.place);
        const BreakCoverBlurPhoto::Result blurred
            = BreakCoverBlurPhoto::fromPhotos(stills_, places, services_.look->value(LookKnob::meltBlur));
        if (blurred) {
            for (const auto& [id, image] : blurred.value())
                blurred_[id] = image;
            applyStills();
            return;
        }
        failure = blurred.error();
    } else {
        failure = result.error();
    }
    const QString why = Log::qstr(BreakCoverBlurPhoto::describe(*failure));
    if (blurKind_ == BreakCoverBlurKind::plain)
        qCInfo(Log::effects()).noquote()
            << QStringLiteral("Break cover: no photo for the plain blur (%1); the system's blur instead").arg(why);
    else
        qCInfo(Log::effects()).noquote()
            << QStringLiteral("Break cover: no still of the screen (%1); the cover stands on black").arg(why);
    if (blurKind_ == BreakCoverBlurKind::plain) {
        // With the plain blur lost, reduced transparency leaves no blur, and applyLevels() then
        // shows the tone in its place. Otherwise the system kind takes over.
        if (reduceTransparency_) {
            blurKind_.reset();
        } else {
            blurKind_ = BreakCoverBlurKind::system;
            noteSystemBlur();
            // The backdrops get a new layer below that has seen no levels yet; forgetting the last
            // ones makes the next applyLevels() send them again.
            lastShown_.reset();
            for (Screen& screen : screens_)
                if (screen.backdrop)
                    screen.backdrop->addSystemBlur();
        }
    }
    applyStills();
}

void BreakCoverScreens::applyStills()
{
    for (Screen& screen : screens_) {
        if (!screen.backdrop)
            continue;
        const auto blurred = blurred_.find(screen.displayID);
        // The kind is checked as well as the image: blurred copies from an earlier build may still
        // be held when the present one uses another kind.
        if (blurKind_ == BreakCoverBlurKind::plain && blurred != blurred_.end())
            screen.backdrop->setPlain(blurred->second);
        const auto still = stills_.find(screen.displayID);
        // Without a compositor the cover stands on the screen as it was.
        if (!translucent_ && still != stills_.end() && sameSize(still->second, screen.place))
            screen.backdrop->setStill(still->second);
    }
}

void BreakCoverScreens::dropStills()
{
    // For the end of a showing. removeAll() leaves the pictures alone so that a rebuild can use
    // them again, since a new photograph would show the cover.
    stills_.clear();
    blurred_.clear();
    dropWallpaper();
}

std::set<std::uint32_t> BreakCoverScreens::ownWindowNumbers() const
{
    std::set<std::uint32_t> numbers;
    // A number of 0 means there is no window to leave out. X11 window ids fit in 32 bits, so the
    // narrowing loses nothing.
    for (const Screen& screen : screens_)
        if (const quintptr number = screen.window->windowNumber(); number > 0)
            numbers.insert(std::uint32_t(number));
    return numbers;
}

// Desktop pictures ----------------------------------------------------------

void BreakCoverScreens::startWallpaper(std::optional<std::uint32_t> displayID)
{
    // At most one capture per showing: a pending task or pictures already held end the call, and a
    // rebuild gets the held ones from applyWallpapers().
    if (!services_.desktopPicture || wallpaperTask_.pending() || wallpapers_ || screens_.empty())
        return;
    const std::uint64_t generation = generation_;
    if (!services_.schedule) {
        takeWallpapers(generation, displayID);
        return;
    }
    // After the windows went up: the desktop's settings may take a moment.
    QPointer<BreakCoverScreens> self(this);
    wallpaperTask_ = Task::start(services_.schedule, Duration::zero(), kFadeTolerance, [self, generation, displayID] {
        if (self)
            self->takeWallpapers(generation, displayID);
    });
}

void BreakCoverScreens::takeWallpapers(std::uint64_t generation, std::optional<std::uint32_t> displayID)
{
    // Needed although removeAll() cancels the task: it also covers the generation passed in by a
    // direct call.
    if (generation != generation_)
        return;
    std::vector<DesktopPicturePhoto::Screen> wanted;
    for (const Screen& screen : screens_) {
        if (displayID && *displayID != screen.displayID)
            continue;
        const QSize pixels = ScreenPhotographer::pixelSize(screen.place);
        const QPoint origin(int(std::lround(screen.frame.x() * screen.place.scale)),
            int(std::lround(screen.frame.y() * screen.place.scale)));
        wanted.push_back({screen.place, QRect(origin, pixels)});
    }
    DesktopPicturePhoto::Result result = DesktopPicturePhoto::capture(*services_.desktopPicture, wanted, *services_.look);
    if (!result) {
        qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover: no wallpaper (%1); the live blur alone")
                                                .arg(Log::qstr(DesktopPicturePhoto::describe(result.error())));
        // wallpapers_ stays empty, so the cover goes on without pictures and a later build may try
        // again.
        return;
    }
    wallpapers_ = std::move(result).value();
    applyWallpapers();
}

void BreakCoverScreens::applyWallpapers()
{
    if (!wallpapers_)
        return;
    for (Screen& screen : screens_) {
        if (!screen.backdrop)
            continue;
        const auto found = wallpapers_->find(screen.displayID);
        // A screen without a picture of its own is given a null image, which replaces whatever was
        // set before.
        screen.backdrop->setWallpaper(found != wallpapers_->end() ? found->second : QImage());
    }
}

void BreakCoverScreens::dropWallpaper()
{
    wallpaperTask_.cancel();
    wallpapers_.reset();
}

// Effect --------------------------------------------------------------------

void BreakCoverScreens::startEffect(
    ScreenEffect effect, const std::vector<EffectScreen>& places, bool captureAllowed)
{
    // The surfaces are made against this clock, so without one there is no effect and the cover
    // shows only its backdrop and words.
    if (!effectClock_)
        return;
    if (isCriticalHeat()) {
        qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover: no effect, the Mac reports critical heat");
        return;
    }
    // Watching starts before the preparation. If the heat turns critical meanwhile, the clock
    // begins leaving and attach() refuses the scene when it is ready.
    watchHeat();
    const DisplayOptions options = services_.displayOptions ? services_.displayOptions() : DisplayOptions {};
    // Three sources in order: the cover's own recipes, the director's scene of a variant, the
    // scene of an effect. The first one present decides; if it has no scene, the later ones are
    // not tried.
    if (services_.scenes) {
        const SceneVariant variant = EffectDirector::chooseVariant(effect, options.reduceMotion, captureAllowed);
        const BreakCoverScenes::Code code = BreakCoverScenes::code(variant);
        QPointer<BreakCoverScreens> self(this);
        // The window numbers are gathered when the photograph is taken, not now, because a
        // preparation may take its photo after the windows were mapped.
        std::optional<ScreenEffectScene> photo = services_.scenes->coverPhotoScene(code, [self] {
            return self ? self->ownWindowNumbers() : std::set<std::uint32_t> {};
        });
        if (photo) {
            // The variant goes along as the fallback: should the photo fail, fallBack() plays its
            // form without a photo. The drawn scene below passes none.
            startScene(std::make_shared<ScreenEffectScene>(std::move(*photo)), places, variant);
            return;
        }
        std::optional<ScreenEffectScene> drawn = services_.scenes->coverDrawnScene(
            code, [this](const SceneVariant& v) { return directorScene(v); });
        if (drawn)
            startScene(std::make_shared<ScreenEffectScene>(std::move(*drawn)), places, std::nullopt);
        return;
    }
    if (services_.sceneOfVariant) {
        const SceneVariant variant = EffectDirector::chooseVariant(effect, options.reduceMotion, captureAllowed);
        std::optional<ScreenEffectScene> scene = services_.sceneOfVariant(variant, options);
        if (!scene)
            return;
        std::optional<SceneVariant> fallback;
        // A fallback makes sense only when the variant needs a photo and its photoless form is a
        // different one; otherwise the same failing scene would be prepared again.
        if (needsScreenPhoto(variant.kind) && CoverSceneFallback::photoless(variant) != variant)
            fallback = variant;
        startScene(std::make_shared<ScreenEffectScene>(std::move(*scene)), places, fallback);
        return;
    }
    if (!services_.makeScene)
        return;
    std::optional<ScreenEffectScene> scene = services_.makeScene(effect, options, captureAllowed);
    if (scene)
        startScene(std::make_shared<ScreenEffectScene>(std::move(*scene)), places, std::nullopt);
}

void BreakCoverScreens::startScene(std::shared_ptr<ScreenEffectScene> scene,
    const std::vector<EffectScreen>& places, std::optional<SceneVariant> fallback)
{
    // Nothing to prepare, so the surfaces are attached before this call returns.
    if (!scene->prepare) {
        attach(*scene, places);
        return;
    }
    QPointer<BreakCoverScreens> self(this);
    const std::uint64_t generation = generation_;
    // The callback shares ownership of the scene, so its makeSurface and the stores it holds live
    // until the preparation answers, however long that takes.
    scene->prepare(places, [self, generation, scene, places, fallback](std::optional<std::string> failure) {
        if (failure) {
            qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover: %1 can't play (%2)")
                                                    .arg(Log::qstr(scene->name), Log::qstr(*failure));
            // A failure after a rebuild must not reach the new windows.
            if (self && self->generation_ == generation && fallback)
                self->fallBack(*fallback, places);
            return;
        }
        if (self && self->generation_ == generation)
            self->attach(*scene, places);
    });
}

std::optional<ScreenEffectScene> BreakCoverScreens::directorScene(const SceneVariant& variant) const
{
    if (!services_.sceneOfVariant)
        return std::nullopt;
    const DisplayOptions options = services_.displayOptions ? services_.displayOptions() : DisplayOptions {};
    return services_.sceneOfVariant(variant, options);
}

// Gets the variant that failed and turns it into its photoless form itself. The new scene starts
// without a fallback, so a second failure ends the matter and the cover stays without an effect.
void BreakCoverScreens::fallBack(const SceneVariant& variant, const std::vector<EffectScreen>& places)
{
    if (services_.scenes) {
        const auto code = BreakCoverScenes::Code(CoverSceneFallback::photoless(BreakCoverScenes::code(variant)));
        std::optional<ScreenEffectScene> drawn = services_.scenes->coverDrawnScene(
            code, [this](const SceneVariant& v) { return directorScene(v); });
        if (drawn)
            startScene(std::make_shared<ScreenEffectScene>(std::move(*drawn)), places, std::nullopt);
        return;
    }
    if (!services_.sceneOfVariant)
        return;
    const DisplayOptions options = services_.displayOptions ? services_.displayOptions() : DisplayOptions {};
    std::optional<ScreenEffectScene> scene = services_.sceneOfVariant(CoverSceneFallback::photoless(variant), options);
    if (scene)
        startScene(std::make_shared<ScreenEffectScene>(std::move(*scene)), places, std::nullopt);
}

void BreakCoverScreens::attach(const ScreenEffectScene& scene, const std::vector<EffectScreen>& places)
{
    // The clock may have begun leaving while the scene was prepared, through fadeOut() or critical
    // heat; a new effect must not appear then.
    if (!effectClock_ || effectClock_->leaving() || !scene.makeSurface)
        return;
    // Kept for heatTurnedCritical(), which has no scene at hand when it ends the effect.
    exitDuration_ = scene.exitDuration;
    // Makes the next applyLevels() go through, so that the new surfaces receive levels and cover
    // look even if the values stayed the same.
    lastShown_.reset();
    for (const EffectScreen& place : places) {
        // The places were listed when the effect was started; one without a matching window is
        // passed over.
        const auto screen = std::find_if(
            screens_.begin(), screens_.end(), [&](const Screen& s) { return s.displayID == place.displayID; });
        if (screen == screens_.end())
            continue;
        std::shared_ptr<EffectSurface> surface = scene.makeSurface(place, *effectClock_);
        if (!surface)
            continue;
        // restartEffect() may come while an earlier surface is still running. It is stopped before
        // its layer is replaced, since nothing here would reach it afterwards.
        if (screen->effect)
            screen->effect->surface->stop();
        // At level 0 until the surface has started, so an empty first frame does not show. The
        // current level follows after start().
        screen->window->setEffectLevel(0);
        screen->window->setEffectView(surface->view());
        // Marked as not drawing until start() has returned; leave() tells only drawing surfaces
        // that the clock is leaving.
        screen->effect = Layer {surface, false};
        screen->isAlwaysShown = false;
        // It draws the cover's look itself, so it stays whole.
        if (auto* melting = dynamic_cast<CoverMelting*>(surface.get())) {
            melting->startMelt();
            screen->window->setEffectLevel(1);
            screen->isAlwaysShown = true;
        }
        surface->start();
        screen->effect->isDrawing = true;
        if (!screen->isAlwaysShown)
            screen->window->setEffectLevel(effectLevel_);
    }
}

bool BreakCoverScreens::isCriticalHeat() const
{
    PowerMonitor* monitor = services_.power ? services_.power() : nullptr;
    // Without a power monitor the heat counts as not critical and effects play.
    return monitor && monitor->conditions().heat == HeatState::critical;
}

void BreakCoverScreens::watchHeat()
{
    // Called again for each effect started or carried over; dropping the old connection first
    // keeps it to one.
    QObject::disconnect(heatWatch_);
    heatWatch_ = {};
    PowerMonitor* monitor = services_.power ? services_.power() : nullptr;
    if (!monitor)
        return;
    QPointer<PowerMonitor> watched(monitor);
    heatWatch_ = connect(monitor, &PowerMonitor::changed, this, [this, watched] {
        if (!watched || watched->lastConditions().heat != HeatState::critical)
            return;
        // One shot: disconnected before the reaction, so further changes at critical heat do not
        // start the exit a second time.
        QObject::disconnect(heatWatch_);
        heatWatch_ = {};
        heatTurnedCritical();
    });
    // A show carried over at critical heat would otherwise play on until
    // the heat changes again.
    if (monitor->conditions().heat == HeatState::critical) {
        QObject::disconnect(heatWatch_);
        heatWatch_ = {};
        heatTurnedCritical();
    }
}

void BreakCoverScreens::heatTurnedCritical()
{
    if (!effectClock_ || effectClock_->leaving())
        return;
    qCInfo(Log::effects()).noquote()
        << QStringLiteral("Break cover: the effect leaves, the Mac reports critical heat; the break goes on");
    // Only the effect goes: it gets its usual exit time to play out, while backdrop, words and
    // windows stay up.
    leave(exitDuration_);
    const std::uint64_t generation = generation_;
    // The exit holds the clock it was started for, so it finishes that one even if effectClock_
    // has been replaced since.
    std::shared_ptr<EffectClock> clock = effectClock_;
    QPointer<BreakCoverScreens> self(this);
    const auto done = [self, generation, clock] {
        if (!self || self->generation_ != generation)
            return;
        if (!clock->isFinished())
            clock->setFinished(true);
        for (Screen& screen : self->screens_) {
            if (!screen.effect)
                continue;
            screen.effect->surface->stop();
            // The view leaves the window before the layer, and with it our share of the surface,
            // is let go.
            screen.window->takeEffectView();
            screen.effect.reset();
            screen.isAlwaysShown = false;
        }
    };
    if (!services_.schedule) {
        done();
        return;
    }
    heatExit_ = Task::start(services_.schedule, Duration::fromSeconds(exitDuration_), kFadeTolerance, done);
}

void BreakCoverScreens::leave(double seconds)
{
    // The first call sets the length of the exit. A fadeOut() after a heat exit has begun changes
    // nothing about the effect's leaving.
    if (!effectClock_ || effectClock_->leaving() || !services_.clock)
        return;
    effectClock_->beginLeaving(services_.clock->date(), seconds);
    for (Screen& screen : screens_)
        if (screen.effect && screen.effect->isDrawing)
            screen.effect->surface->leavingChanged();
}

// Takes running surfaces over from the stage, matched by display id to the windows that putUp()
// has made. It has to come after putUp(): with no windows nothing matches and the surfaces are
// stopped.
bool BreakCoverScreens::carryOver(EffectStage::HandedOver handed)
{
    lastShown_.reset();
    bool carried = false;
    std::set<std::uint32_t> taken;
    for (Screen& screen : screens_) {
        const auto found = handed.surfaces.find(screen.displayID);
        if (found == handed.surfaces.end() || !found->second)
            continue;
        const std::shared_ptr<EffectSurface>& surface = found->second;
        if (QWidget* view = surface->view()) {
            // Out of the stage's window, which is closing.
            view->setParent(nullptr);
            screen.window->setEffectView(view);
        }
        // A carried effect keeps full opacity whatever the levels say.
        screen.window->setEffectLevel(1);
        if (auto* melting = dynamic_cast<CoverMelting*>(surface.get()))
            melting->startMelt();
        // Not restarted: it goes on where the stage left it.
        screen.effect = Layer {surface, true};
        screen.isAlwaysShown = true;
        taken.insert(screen.displayID);
        carried = true;
    }
    // Surfaces for screens without a cover window have no place left and are stopped here, as the
    // stage has handed them over.
    for (const auto& [id, surface] : handed.surfaces)
        if (surface && !taken.count(id))
            surface->stop();
    if (carried) {
        // The surfaces run on the stage's clock, so that clock replaces ours. When nothing was
        // carried, it is finished instead and our own clock stays.
        effectClock_ = handed.clock;
        exitDuration_ = handed.exitDuration;
        watchHeat();
    } else if (handed.clock && !handed.clock->isFinished()) {
        handed.clock->setFinished(true);
    }
    return carried;
}

void BreakCoverScreens::restartEffect(std::optional<ScreenEffect> effect, bool captureAllowed)
{
    if (!effect || !services_.makeClock)
        return;
    // A pending heat exit belongs to the same generation, so its own check would not stop it; it
    // would take the new effect away when it came due.
    heatExit_.cancel();
    effectClock_ = services_.makeClock();
    if (!effectClock_)
        return;
    // Starts from now, not set back as in putUp(): the restarted effect plays from its beginning.
    if (services_.clock)
        effectClock_->setStart(services_.clock->date());
    std::vector<EffectScreen> places;
    for (const Screen& screen : screens_)
        places.push_back(screen.place);
    startEffect(*effect, places, captureAllowed);
}

// Levels --------------------------------------------------------------------

void BreakCoverScreens::applyLevels(const BreakCoverTimeline::Levels& levels, double tone)
{
    const LookTable& look = *services_.look;
    Shown shown;
    // An effect-only cover keeps the backdrop values at their defaults and passes on just the
    // effect's level.
    if (level_ != CoverLevel::effectOnly) {
        shown.blur = look.blurMostValue() * levels.blur;
        shown.wallpaper = level_ == CoverLevel::overlay ? levels.wallpaper : 0;
        // The tone is for overlay covers, or stands in where reduced transparency left no blur. In
        // the other cases the blur carries the look alone.
        shown.tone = level_ == CoverLevel::overlay || (reduceTransparency_ && !blurKind_) ? tone : 0;
        // Darkening grows with the blur: a most of 0.2 at blur level 0.5 gives 0.1.
        shown.darken = toneDarken_ * levels.blur;
    }
    shown.effect = levels.effect;
    effectLevel_ = levels.effect;
    // Equal values are skipped because a change repaints the layers of the screens. Code that adds
    // a layer therefore has to reset lastShown_.
    if (lastShown_ && *lastShown_ == shown)
        return;
    lastShown_ = shown;
    shown_ = shown;
    // Mixed once and used for each screen, as the melting surfaces draw blur and tone themselves.
    const CoverMeltLook melt = meltLook(shown.blur, shown.tone, shown.darken, toneColour_);
    for (Screen& screen : screens_) {
        if (screen.backdrop)
            screen.backdrop->setLevels(shown.blur, shown.wallpaper, shown.tone);
        // An always-shown effect keeps its full opacity. If it melts it gets the cover's look
        // instead; if not, the levels leave it alone.
        if (!screen.isAlwaysShown)
            screen.window->setEffectLevel(effectLevel_);
        else if (screen.effect)
            if (auto* melting = dynamic_cast<CoverMelting*>(screen.effect->surface.get()))
                melting->setCoverLook(melt);
    }
    // Without a compositor these levels may be the first that show something, and the windows held
    // back until now come up.
    mapDue();
}

bool BreakCoverScreens::anyLayerShows() const
{
    if (!lastShown_)
        return false;
    // The wallpaper's level counts times the knob's most: at a most of 0 even level 1 shows
    // nothing.
    const bool backdrop = lastShown_->blur > 0 || lastShown_->tone > 0
        || lastShown_->wallpaper * services_.look->wallpaperMostValue() > 0;
    const bool effect = hasEffect() && lastShown_->effect > 0;
    const bool carried = std::any_of(screens_.begin(), screens_.end(), [](const Screen& s) { return s.isAlwaysShown; });
    return backdrop || effect || carried;
}

void BreakCoverScreens::mapDue()
{
    // Called from several places and harmless to repeat: it does nothing while stills are awaited,
    // and windows already mapped are skipped below.
    if (!services_.putsWindowsUp || !stillsSettled_)
        return;
    // Without a compositor a mapped window hides the desktop at once: it
    // comes up only once it has something to show over the still.
    if (!translucent_ && !atOnce_ && !anyLayerShows())
        return;
    for (Screen& screen : screens_) {
        if (screen.isMapped)
            continue;
        screen.window->orderFront();
        screen.isMapped = true;
    }
}

void BreakCoverScreens::raiseAll()
{
    for (Screen& screen : screens_)
        if (screen.isMapped)
            screen.window->raiseToTop();
}

// Fades ---------------------------------------------------------------------

void BreakCoverScreens::setFade(double fade)
{
    fade_ = std::clamp(fade, 0.0, 1.0);
    for (Screen& screen : screens_)
        screen.window->setFade(fade_);
}

void BreakCoverScreens::stepFade(std::uint64_t token)
{
    // A step of a fade that has been replaced or finished ends here and plans no further step.
    if (token != fading_)
        return;
    // Progress follows the clock and not the number of steps, so late steps do not lengthen the
    // fade. Without a clock the whole time counts as gone and the target is set at once.
    const double elapsed = services_.clock ? (services_.clock->now() - fadeStart_).toSeconds() : fadeSeconds_;
    // A fade of 0 seconds counts as complete, which also avoids dividing by zero. Half a second
    // into a 2 second fade from 1 to 0 gives 0.25, so the fade is set to 0.75.
    const double progress = fadeSeconds_ > 0 ? std::clamp(elapsed / fadeSeconds_, 0.0, 1.0) : 1.0;
    setFade(fadeFrom_ + (fadeTo_ - fadeFrom_) * progress);
    if (progress >= 1 || !services_.schedule) {
        if (token != 0)
            finishFade(token);
        return;
    }
    QPointer<BreakCoverScreens> self(this);
    fadeStep_ = Task::start(services_.schedule, kFadeStep, kFadeTolerance, [self, token] {
        if (self)
            self->stepFade(token);
    });
}

void BreakCoverScreens::fadeOut(double seconds, std::function<void()> completion)
{
    // The effect's exit and the window's fade get the same length and start together.
    leave(seconds);
    fades_ += 1;
    fading_ = fades_;
    const std::uint64_t token = fading_;
    fadeDone_ = std::move(completion);
    // Starts from the fade as it stands: if the fade-in had reached 0.4, the way goes from 0.4 to
    // 0 without a jump.
    fadeFrom_ = fade_;
    fadeTo_ = 0;
    fadeSeconds_ = std::max(0.0, seconds);
    fadeStart_ = services_.clock ? services_.clock->now() : Duration::zero();
    // Should the steps stall, the completion still comes.
    if (services_.schedule) {
        QPointer<BreakCoverScreens> self(this);
        // For a 2 second fade this comes after 3 seconds. The steps normally finish first and
        // cancel it.
        fadeFallback_ = Task::start(services_.schedule, Duration::fromSeconds(fadeSeconds_ + kFadeFallback),
            kFadeTolerance, [self, token] {
                if (self)
                    self->finishFade(token);
            });
    }
    stepFade(token);
}

void BreakCoverScreens::finishFade(std::uint64_t token)
{
    // The last step and the fallback may both get here. The first clears fading_, so the other
    // finds its token stale and the completion runs only once.
    if (token == 0 || token != fading_)
        return;
    fading_ = 0;
    fadeStep_.cancel();
    fadeFallback_.cancel();
    // Moved out before the call, because the completion may itself call removeAll() or start
    // another fade, both of which write to fadeDone_.
    auto done = std::move(fadeDone_);
    fadeDone_ = nullptr;
    if (done)
        done();
}

// Taking down ---------------------------------------------------------------

void BreakCoverScreens::removeAll()
{
    // Makes answers still on their way stale before anything is torn down.
    generation_ += 1;
    fading_ = 0;
    // A completion still waiting is dropped without being called; taking the cover down is not the
    // end of its fade.
    fadeDone_ = nullptr;
    fadeStep_.cancel();
    fadeFallback_.cancel();
    stacking_.reset();
    QObject::disconnect(heatWatch_);
    heatWatch_ = {};
    heatExit_.cancel();
    if (effectClock_ && !effectClock_->isFinished())
        effectClock_->setFinished(true);
    // Per screen the surface stops first, then its view leaves the window, and the window goes off
    // the screen. clear() below destroys the windows afterwards, so no surface is left drawing
    // into a destroyed one.
    for (Screen& screen : screens_) {
        if (screen.effect)
            screen.effect->surface->stop();
        screen.window->takeEffectView();
        screen.window->orderOut();
    }
    screens_.clear();
    wallpaperTask_.cancel();
    // Back to 0, so a surface attached after the next build stays hidden until applyLevels()
    // brings its level.
    effectLevel_ = 0;
    lastShown_.reset();
    // The answer to a photograph under way is now ignored and will not set this, so it is set
    // here.
    stillsSettled_ = true;
}

} // namespace quillet
