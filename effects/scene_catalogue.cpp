#include "effects/scene_catalogue.h"

#include <QRandomGenerator>
#include <QWidget>

#include <limits>

#include "effects/hosted_surface.h"

namespace quillet {

namespace {

// Translucent and without a filled background, so what lies behind stays visible. The
// HostedSurface takes over the widget.
SceneCatalogue::Surface blank()
{
    auto view = std::make_unique<QWidget>();
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->setAutoFillBackground(false);
    return std::make_shared<HostedSurface>(std::move(view));
}

void ready(const SceneCatalogue::Done& done)
{
    if (done)
        done(std::nullopt);
}

} // namespace

SceneCatalogue::Makers SceneCatalogue::Makers::standIns()
{
    Makers m;
    m.drawnRipple = [](const EffectScreen&, EffectClock&, bool) { return blank(); };
    m.paintedRain = [](const EffectScreen&, EffectClock&, bool) { return blank(); };
    m.glassRainPrepare = [](const Screens&, ScreenPhotos&, Done done) { ready(done); };
    m.glassRain = [](const EffectScreen&, EffectClock&, ScreenPhotos&, bool) { return blank(); };
    m.fogPrepare = [](const Screens&, FogPlay&, bool, Done done) { ready(done); };
    m.fog = [](const EffectScreen&, EffectClock&, FogPlay&, bool) { return blank(); };
    m.fireflies = [](const EffectScreen&, EffectClock&, std::uint32_t, bool) { return blank(); };
    m.snowfall = [](const EffectScreen&, EffectClock&, bool, bool, SnowfallNumbers) { return blank(); };
    m.wildfirePrepare = [](std::shared_ptr<FlameShelf>, Done done) { ready(done); };
    m.wildfire = [](const EffectScreen&, EffectClock&, std::uint32_t, bool, const FlameShelf&, double) { return blank(); };
    m.codeRainPrepare = [](Done done) { ready(done); };
    m.codeRain = [](const EffectScreen&, EffectClock&, std::uint32_t, bool) { return blank(); };
    m.lighthouse = [](const EffectScreen&, EffectClock&, bool) { return blank(); };
    m.redAlert = [](const EffectScreen&, EffectClock&, bool) { return blank(); };
    m.realRipplePrepare = [](const Screens&, ScreenPhotos&, Done done) { ready(done); };
    m.realRipple = [](const EffectScreen&, EffectClock&, const ScreenPhotos&, RippleTuning) { return blank(); };
    return m;
}

// The callback holds a bare pointer to this set, which therefore has to live until the
// photographer answers. With no photographer the failure is reported at once, as though the list
// of screens could not be had.
void SceneCatalogue::ScreenPhotos::take(const Screens& screens, const Photograph& photographer, Done done)
{
    if (!photographer) {
        if (done)
            done(std::string(ScreenPhotographer::describe(ScreenPhotographer::Failure::screenListFailed)));
        return;
    }
    photographer(screens, [this, done = std::move(done)](ScreenPhotographer::Result result) {
        if (!result) {
            if (done)
                done(std::string(ScreenPhotographer::describe(result.error())));
            return;
        }
        // Replaced whole and only on success: photos of screens missing from the new result go,
        // while a failed attempt keeps the earlier ones. It comes before the callback, which may
        // already read them.
        byScreen = std::move(*result);
        if (done)
            done(std::nullopt);
    });
}

// Both ends are included: for 1 to 6 the span is 5, bounded(6) gives 0 to 5 and the sum is 1 to 6.
// An empty or reversed range gives the lowest value.
std::uint64_t SceneCatalogue::systemRandom(std::uint64_t lowest, std::uint64_t highest)
{
    if (highest <= lowest)
        return lowest;
    const std::uint64_t span = highest - lowest;
    // Adding 1 to this span would wrap to 0. Only a range from 0 to the largest value has it, so
    // the raw number needs no offset.
    if (span == std::numeric_limits<std::uint64_t>::max())
        return QRandomGenerator::system()->generate64();
    return lowest + QRandomGenerator::system()->bounded(quint64(span + 1));
}

SceneCatalogue::SceneCatalogue(Makers makers, Random random) : makers_(std::move(makers)), random_(std::move(random))
{
    if (!random_)
        random_ = systemRandom;
    // A maker left out draws nothing rather than failing the show.
    const Makers standIn = Makers::standIns();
    // Generic because the makers have different function types; one that was passed in is left
    // alone.
    const auto fill = [](auto& maker, const auto& fallback) {
        if (!maker)
            maker = fallback;
    };
    fill(makers_.drawnRipple, standIn.drawnRipple);
    fill(makers_.paintedRain, standIn.paintedRain);
    fill(makers_.glassRainPrepare, standIn.glassRainPrepare);
    fill(makers_.glassRain, standIn.glassRain);
    fill(makers_.fogPrepare, standIn.fogPrepare);
    fill(makers_.fog, standIn.fog);
    fill(makers_.fireflies, standIn.fireflies);
    fill(makers_.snowfall, standIn.snowfall);
    fill(makers_.wildfirePrepare, standIn.wildfirePrepare);
    fill(makers_.wildfire, standIn.wildfire);
    fill(makers_.codeRainPrepare, standIn.codeRainPrepare);
    fill(makers_.codeRain, standIn.codeRain);
    fill(makers_.lighthouse, standIn.lighthouse);
    fill(makers_.redAlert, standIn.redAlert);
    fill(makers_.realRipplePrepare, standIn.realRipplePrepare);
    fill(makers_.realRipple, standIn.realRipple);
}

// The makers are copied into the callables, so a scene does not need the catalogue once it is
// built. Kinds without a preparation leave prepare untouched, and a kind without a case here would
// give a scene with no surface maker.
ScreenEffectScene SceneCatalogue::makeScene(const SceneVariant& variant, bool reduceTransparency,
    SnowfallNumbers snowfall) const
{
    const Makers& m = makers_;
    const bool still = variant.still;
    // Called in a capture list, so it runs once while the scene is built: the screens of one scene
    // share a seed, and the next scene draws again. The range asked for starts at 1, which leaves
    // out 0.
    const auto seed = [this] { return std::uint32_t(random_(1, kMaxSeed)); };

    ScreenEffectScene scene;
    scene.name = std::string(variant.name());
    scene.freezesScreen = variant.freezesScreen();
    scene.exitDuration = variant.exitDuration();

    switch (variant.kind) {
    case SceneKind::drawnRipple:
        scene.makeSurface = [f = m.drawnRipple, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, still);
        };
        break;
    case SceneKind::paintedRainOnGlass:
        scene.makeSurface = [f = m.paintedRain, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, still);
        };
        break;
    case SceneKind::rainOnRealGlass: {
        auto photos = std::make_shared<ScreenPhotos>();
        scene.prepare = [f = m.glassRainPrepare, photos](const Screens& screens, Done done) {
            f(screens, *photos, std::move(done));
        };
        scene.makeSurface = [f = m.glassRain, photos, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, *photos, still);
        };
        break;
    }
    case SceneKind::cloudyFog:
    case SceneKind::cloudyFogOverPhoto: {
        const bool overPhoto = variant.kind == SceneKind::cloudyFogOverPhoto;
        // One play serves all the screens, and its seed is set before the preparation can run. The
        // draw goes up to the largest 32-bit value rather than stopping at kMaxSeed as seed()
        // does.
        auto play = std::make_shared<FogPlay>();
        play->seed = std::uint32_t(random_(1, std::numeric_limits<std::uint32_t>::max()));
        scene.prepare = [f = m.fogPrepare, play, overPhoto](const Screens& screens, Done done) {
            // As for the ripple: the answer holds the play until it comes.
            f(screens, *play, overPhoto, [play, done = std::move(done)](std::optional<std::string> failure) {
                if (done)
                    done(std::move(failure));
            });
        };
        scene.makeSurface = [f = m.fog, play, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, *play, still);
        };
        break;
    }
    case SceneKind::fireflies:
        scene.makeSurface = [f = m.fireflies, s = seed(), still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, s, still);
        };
        break;
    case SceneKind::snowfall:
        // The flag is turned round here: with transparency reduced the maker is told to draw no
        // veil.
        scene.makeSurface = [f = m.snowfall, still, veil = !reduceTransparency, snowfall](
                                const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, still, veil, snowfall);
        };
        break;
    case SceneKind::wildfire: {
        // The preparation gets the shared pointer itself and can keep the shelf alive while it
        // works; the surface maker gets a reference for its call.
        auto shelf = std::make_shared<FlameShelf>();
        scene.prepare = [f = m.wildfirePrepare, shelf](const Screens&, Done done) { f(shelf, std::move(done)); };
        scene.makeSurface = [f = m.wildfire, s = seed(), still, shelf](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, s, still, *shelf, kWildfireTuning);
        };
        break;
    }
    case SceneKind::codeRain:
        // Its preparation only warms up what the first frame needs; a failure
        // there must not keep the show from starting.
        scene.prepare = [f = m.codeRainPrepare](const Screens&, Done done) {
            // The failure's text is dropped and done hears success whatever the outcome.
            f([done = std::move(done)](std::optional<std::string>) { ready(done); });
        };
        scene.makeSurface = [f = m.codeRain, s = seed(), still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, s, still);
        };
        break;
    case SceneKind::lighthouse:
        scene.makeSurface = [f = m.lighthouse, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, still);
        };
        break;
    case SceneKind::redAlert:
        scene.makeSurface = [f = m.redAlert, still](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, still);
        };
        break;
    case SceneKind::realRipple: {
        auto photos = std::make_shared<ScreenPhotos>();
        scene.prepare = [f = m.realRipplePrepare, photos](const Screens& screens, Done done) {
            // The answer holds the set, so a show stopped while its photos are
            // taken leaves the set alive until they arrive.
            f(screens, *photos, [photos, done = std::move(done)](std::optional<std::string> failure) {
                if (done)
                    done(std::move(failure));
            });
        };
        // The variant's still flag is not passed on for this kind, and each surface gets the
        // default tuning.
        scene.makeSurface = [f = m.realRipple, photos](const EffectScreen& screen, EffectClock& clock) {
            return f(screen, clock, *photos, RippleTuning {});
        };
        break;
    }
    }
    return scene;
}

// A variant without a reason gives no line; otherwise the parts join in the shape "effect: reason;
// playing variant".
std::optional<std::string> SceneCatalogue::fallbackLine(ScreenEffect effect, const SceneVariant& variant)
{
    if (!variant.reason)
        return std::nullopt;
    std::string line(toString(effect));
    line += ": ";
    line += reasonText(*variant.reason);
    line += "; playing ";
    line += variant.name();
    return line;
}

} // namespace quillet
