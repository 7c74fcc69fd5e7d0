/*
 * Builds scene recipes for the break cover: a name, an exit time, an optional preparation and a
 * function that makes one surface per screen. A caller turns a variant into a code, asks
 * coverPhotoScene() first and goes to coverDrawnScene() when that gives none. Preparation and
 * surfaces share their data through a shared store created for the one scene, so the preparation
 * has to finish before surfaces are made. Photographs go through coverPhotograph(), which leaves
 * the cover's own windows out.
 */
#include "cover/break_cover_scenes.h"

#include <limits>
#include <string>
#include <utility>

namespace quillet {

namespace {

// The number of known kinds, the bound that variant() checks a decoded kind against before the
// cast.
constexpr int kKinds = int(EnumNames<SceneKind>::cases.size());

} // namespace

// The constructor fills the gaps once, so the scene methods can call random and read the look
// table without checking them. The table is not owned and must outlive this object.
BreakCoverScenes::BreakCoverScenes(Services services) : services_(std::move(services))
{
    // The catalogue fills in a stand-in for every maker left out.
    services_.makers = SceneCatalogue(std::move(services_.makers)).makers();
    if (!services_.random)
        services_.random = SceneCatalogue::systemRandom;
    if (!services_.look)
        services_.look = &LookTable::standard();
}

BreakCoverScenes::Code BreakCoverScenes::code(const SceneVariant& variant)
{
    // Kind 11 in its moving form gives 11 * 16 = 176, which is kRealRipple (0xb0); kind 10 in its
    // still form gives 160 + 1, which is kStillRedAlert (0xa1). Four bits leave room for kinds 0
    // to 15.
    return Code((int(variant.kind) << 4) | (variant.still ? kStillBit : 0));
}

SceneVariant BreakCoverScenes::variant(Code code)
{
    // The mask drops the second byte first, so 0x03a1 reads like 0xa1: kind 10, still. Without it
    // the reason bits would be taken for part of the kind.
    const int kind = (code & 0xff) >> 4;
    SceneVariant v;
    v.kind = kind < kKinds ? SceneKind(kind) : SceneKind::drawnRipple;
    v.still = (code & kStillBit) != 0;
    return v;
}

SceneCatalogue::Photograph BreakCoverScenes::coverPhotograph(Windows windows) const
{
    // The returned function holds its own share of the photographer, so it stays usable after this
    // object is gone.
    return [photographer = services_.photographer, windows = std::move(windows)](
               const SceneCatalogue::Screens& screens, std::function<void(ScreenPhotographer::Result)> done) {
        // The failure is reported through done, so a preparation waiting for its photo ends
        // instead of hanging.
        if (!photographer) {
            done(unexpected(ScreenPhotographer::Failure::emptyPhoto));
            return;
        }
        photographer->photograph(screens, windows ? windows() : std::set<std::uint32_t> {}, nullptr, std::move(done));
    };
}

std::optional<ScreenEffectScene> BreakCoverScenes::coverPhotoScene(Code code, Windows windows) const
{
    // The windows function is moved into the one case that runs, and the other cases do not touch
    // it. None is the answer for kinds without a photo, and tells the caller to ask for a drawn
    // scene.
    const SceneVariant v = variant(code);
    const bool still = v.still;
    const SceneCatalogue::Makers& m = services_.makers;
    using Done = ScreenEffectScene::Done;
    using Screens = SceneCatalogue::Screens;

    ScreenEffectScene scene;
    scene.name = std::string(v.name());
    scene.freezesScreen = true;
    scene.exitDuration = v.exitDuration();
    switch (v.kind) {
    case SceneKind::rainOnRealGlass: {
        auto photos = std::make_shared<SceneCatalogue::ScreenPhotos>();
        photos->photograph = coverPhotograph(std::move(windows));
        scene.prepare = [f = m.glassRainPrepare, photos](const Screens& screens, Done done) {
            // The completion also holds the store, so the photos outlive a scene that is let go
            // while the preparation is still running.
            f(screens, *photos, [photos, done = std::move(done)](std::optional<std::string> failure) {
                if (done)
                    done(std::move(failure));
            });
        };
        scene.makeSurface = [f = m.glassRain, photos, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, *photos, still);
        };
        return scene;
    }
    case SceneKind::cloudyFogOverPhoto: {
        auto play = std::make_shared<SceneCatalogue::FogPlay>();
        // Drawn once per scene, so the screens of one showing share the seed. The range asked for
        // starts at 1, leaving out 0.
        play->seed = std::uint32_t(services_.random(1, std::numeric_limits<std::uint32_t>::max()));
        play->photograph = coverPhotograph(std::move(windows));
        scene.prepare = [f = m.fogPrepare, play](const Screens& screens, Done done) {
            f(screens, *play, true, [play, done = std::move(done)](std::optional<std::string> failure) {
                if (done)
                    done(std::move(failure));
            });
        };
        scene.makeSurface = [f = m.fog, play, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, *play, still);
        };
        return scene;
    }
    case SceneKind::realRipple: {
        // Its Reduce Motion form bends nothing: not a photo scene.
        if ((code & 0xff) != kRealRipple)
            return std::nullopt;
        // Only the moving form gets here, which is why the still flag is not handed to the maker.
        auto photos = std::make_shared<SceneCatalogue::ScreenPhotos>();
        photos->photograph = coverPhotograph(std::move(windows));
        scene.prepare = [f = m.realRipplePrepare, photos](const Screens& screens, Done done) {
            f(screens, *photos, [photos, done = std::move(done)](std::optional<std::string> failure) {
                if (done)
                    done(std::move(failure));
            });
        };
        scene.makeSurface = [f = m.realRipple, photos](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, *photos, SceneCatalogue::RippleTuning {12, 280, 4});
        };
        return scene;
    }
    default:
        return std::nullopt;
    }
}

std::optional<ScreenEffectScene> BreakCoverScenes::coverDrawnScene(Code code, const DirectorScene& director) const
{
    const SceneVariant v = variant(code);
    const bool still = v.still;
    const SceneCatalogue::Makers& m = services_.makers;
    const LookTable& look = *services_.look;
    using Done = ScreenEffectScene::Done;
    using Screens = SceneCatalogue::Screens;

    ScreenEffectScene scene;
    scene.name = std::string(v.name());
    scene.exitDuration = v.exitDuration();
    switch (v.kind) {
    case SceneKind::cloudyFog: {
        // Same store and makers as the fog over a photo, but prepared with false and without a
        // photograph function, and the scene does not freeze the screen.
        auto play = std::make_shared<SceneCatalogue::FogPlay>();
        play->seed = std::uint32_t(services_.random(1, std::numeric_limits<std::uint32_t>::max()));
        scene.prepare = [f = m.fogPrepare, play](const Screens& screens, Done done) {
            f(screens, *play, false, [play, done = std::move(done)](std::optional<std::string> failure) {
                if (done)
                    done(std::move(failure));
            });
        };
        scene.makeSurface = [f = m.fog, play, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, *play, still);
        };
        return scene;
    }
    case SceneKind::snowfall:
        // The cover's own blur stands behind it: no veil of its own.
        scene.makeSurface = [f = m.snowfall, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, still, false, SceneCatalogue::kDirectorSnowfall);
        };
        return scene;
    case SceneKind::wildfire: {
        // The preparation gets a share of the shelf and the surfaces read from it afterwards. Seed
        // and smoke ceiling are fixed here, so the screens agree even if the knob is moved before
        // the last surface is made.
        auto shelf = std::make_shared<SceneCatalogue::FlameShelf>();
        const auto seed = std::uint32_t(services_.random(1, SceneCatalogue::kMaxSeed));
        const double ceiling = look.value(LookKnob::wildfireSmokeCeiling);
        scene.prepare = [f = m.wildfirePrepare, shelf](const Screens&, Done done) { f(shelf, std::move(done)); };
        scene.makeSurface = [f = m.wildfire, seed, still, shelf, ceiling](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, seed, still, *shelf, ceiling);
        };
        return scene;
    }
    case SceneKind::redAlert: {
        // The director is asked for the still red alert even when the moving one is wanted: the
        // movement comes from the breathing surface around it, which gets the still flag itself.
        // Without a director the inner maker is null and is passed on as such.
        std::optional<ScreenEffectScene> inner = director ? director(variant(kStillRedAlert)) : std::nullopt;
        ScreenEffectScene::MakeSurface makeInner = inner ? inner->makeSurface : nullptr;
        // Replaces the name and exit time taken from the variant above.
        scene.name = kRedAlertName;
        scene.exitDuration = kRedAlertExit;
        scene.makeSurface = [makeInner, still, timing = services_.breathing, look](
                                const EffectScreen& screen, EffectClock& clock) -> std::shared_ptr<EffectSurface> {
            return BreathingSurface::make(makeInner, screen, clock, still, timing, look);
        };
        return scene;
    }
    default:
        // The director's scene is returned whole; the name and exit time set above are dropped
        // with the local scene.
        return director ? director(v) : std::nullopt;
    }
}

bool BreakCoverScenes::overlayWantsWallpaper(CoverLevel level, const LookTable& look)
{
    // Looks for an override, not for the knob's value: without one the answer is no. An override
    // of 0.3 gives yes for an overlay cover, while 0 gives no, as does a different cover level.
    const std::optional<double> most = look.overrideOf(LookKnob::wallpaperMost);
    return level == CoverLevel::overlay && most && *most > 0;
}

} // namespace quillet
