/*
 * Checks the way from a chosen effect to a scene that can play: which variant is picked under
 * Reduce Motion and screen capture permission, and what the catalogue then builds for it. A
 * recorder supplies fake makers that note their arguments, while the fixture adds predictable
 * seeds, two screens and a clock. A scene is prepared first and makes its surfaces afterwards, and
 * what the preparation fills in reaches the surfaces through state that belongs to that one scene.
 * The last test runs the same path on a catalogue made without any makers.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "effects/effect_director.h"
#include "effects/hosted_surface.h"
#include "effects/scene_catalogue.h"

namespace quillet {
namespace {

using E = ScreenEffect;
using K = SceneKind;
using R = FallbackReason;

// One decision: an effect and the two switches go in, the variant and its display name come out. A
// true capture means the screen may be photographed.
struct VariantRow {
    E effect;
    bool reduceMotion;
    bool capture;
    SceneVariant expected;
    const char* name;
};

TEST(SceneVariantChoose, EveryEffectUnderMotionAndPermission)
{
    const std::optional<R> none;
    // Only the real ripple, the rain and the fog depend on capture. For the real ripple, Reduce
    // Motion is weighed before permission: with motion reduced and no capture, the reason is
    // reduceMotion, not noScreenRecording. Rain and fog stay the same effect when motion is
    // reduced and change kind only for lack of capture. The effects from fireflies down give the
    // same kind whatever the switches say, so they have one row for each motion setting.
    const VariantRow rows[] = {
        {E::drawnRipple, false, true, {K::drawnRipple, false, none}, "Drawn ripple"},
        {E::drawnRipple, true, false, {K::drawnRipple, true, none}, "Drawn ripple (Reduce Motion)"},
        {E::realRipple, false, true, {K::realRipple, false, none}, "Real ripple"},
        {E::realRipple, true, true, {K::drawnRipple, true, R::reduceMotion}, "Drawn ripple (Reduce Motion)"},
        {E::realRipple, true, false, {K::drawnRipple, true, R::reduceMotion}, "Drawn ripple (Reduce Motion)"},
        {E::realRipple, false, false, {K::drawnRipple, false, R::noScreenRecording}, "Drawn ripple"},
        {E::rainOnGlass, false, true, {K::rainOnRealGlass, false, none}, "Rain on glass, real glass"},
        {E::rainOnGlass, true, true, {K::rainOnRealGlass, true, none}, "Rain on glass, real glass (Reduce Motion)"},
        {E::rainOnGlass, false, false, {K::paintedRainOnGlass, false, R::noScreenRecording}, "Rain on glass"},
        {E::rainOnGlass, true, false, {K::paintedRainOnGlass, true, R::noScreenRecording},
            "Rain on glass (Reduce Motion)"},
        {E::cloudyFog, false, true, {K::cloudyFogOverPhoto, false, none}, "Cloudy fog, over a photo"},
        {E::cloudyFog, true, true, {K::cloudyFogOverPhoto, true, none}, "Cloudy fog, over a photo (Reduce Motion)"},
        {E::cloudyFog, false, false, {K::cloudyFog, false, R::noScreenRecording}, "Cloudy fog"},
        {E::cloudyFog, true, false, {K::cloudyFog, true, R::noScreenRecording}, "Cloudy fog (Reduce Motion)"},
        {E::fireflies, false, false, {K::fireflies, false, none}, "Fireflies"},
        {E::fireflies, true, true, {K::fireflies, true, none}, "Fireflies (still)"},
        {E::snowfall, false, true, {K::snowfall, false, none}, "Snowfall"},
        {E::snowfall, true, false, {K::snowfall, true, none}, "Snowfall (still)"},
        {E::wildfire, false, false, {K::wildfire, false, none}, "Wildfire"},
        {E::wildfire, true, true, {K::wildfire, true, none}, "Wildfire (still)"},
        {E::codeRain, false, true, {K::codeRain, false, none}, "Code rain"},
        {E::codeRain, true, false, {K::codeRain, true, none}, "Code rain (still)"},
        {E::lighthouse, false, false, {K::lighthouse, false, none}, "Lighthouse"},
        {E::lighthouse, true, true, {K::lighthouse, true, none}, "Lighthouse (still)"},
        {E::redAlert, false, true, {K::redAlert, false, none}, "Red alert"},
        {E::redAlert, true, false, {K::redAlert, true, none}, "Red alert (still)"},
    };
    for (const auto& row : rows) {
        // A switch that is off adds nothing to the trace, so a bare effect name means motion is on
        // and capture is refused.
        SCOPED_TRACE(std::string(toString(row.effect)) + (row.reduceMotion ? " motion off" : "")
            + (row.capture ? " capture" : ""));
        const SceneVariant variant = EffectDirector::chooseVariant(row.effect, row.reduceMotion, row.capture);
        EXPECT_EQ(variant, row.expected);
        EXPECT_EQ(variant.name(), row.name);
    }
    // The drawn ripple never stands in for itself with a reason.
    for (bool motion : {false, true})
        for (bool capture : {false, true})
            EXPECT_FALSE(SceneVariant::choose(E::drawnRipple, motion, capture).reason);
}

TEST(SceneVariantChoose, TheFallbackIsLoggedWithItsReasonAndTheSceneThatPlays)
{
    // The two flags are reduceMotion, then capture. The line opens with the effect that was asked
    // for and ends with the name of the scene that plays instead.
    EXPECT_EQ(SceneCatalogue::fallbackLine(E::realRipple, SceneVariant::choose(E::realRipple, false, false)),
        "realRipple: Screen Recording isn't allowed; playing Drawn ripple");
    EXPECT_EQ(SceneCatalogue::fallbackLine(E::realRipple, SceneVariant::choose(E::realRipple, true, true)),
        "realRipple: Reduce Motion is on, so nothing bends; playing Drawn ripple (Reduce Motion)");
    // Still snowfall is the requested effect in another form, not a fallback. Its variant carries
    // no reason, so there is no line to log.
    EXPECT_EQ(SceneCatalogue::fallbackLine(E::snowfall, SceneVariant::choose(E::snowfall, true, false)), std::nullopt);
}

// Records what the catalogue hands each maker.
struct Recorder {
    // Names in the order the makers ran. The fog and code rain preparations don't add themselves
    // here.
    std::vector<std::string> calls;
    // Shared by fireflies, wildfire and fog, so the position in the list tells which of them
    // received which seed.
    std::vector<std::uint32_t> seeds;
    std::vector<bool> stills;
    // Optional, so that a maker that never ran can be told from one that was handed false.
    std::optional<bool> veil;
    std::optional<bool> overPhoto;
    SceneCatalogue::SnowfallNumbers snowfall {};
    double wildfireTuning = 0;
    std::optional<SceneCatalogue::RippleTuning> tuning;
    // Photos the surface found, by the screen it was made for.
    std::map<std::uint32_t, std::size_t> photosSeen;
    std::optional<std::string> codeRainFailure;
    // The screens and clocks the drawings that read them were made with.
    std::vector<std::uint32_t> screensSeen;
    std::vector<const EffectClock*> clocksSeen;

    // Wraps an empty widget in a real HostedSurface, so that callers get a non-null surface
    // without any drawing code.
    SceneCatalogue::Surface surface(const std::string& call)
    {
        calls.push_back(call);
        return std::make_shared<HostedSurface>(std::make_unique<QWidget>());
    }

    // The lambdas hold a pointer to this recorder, so it has to stay at the same address and
    // outlive any catalogue built from them. Hooks not set here keep whatever a default-made
    // Makers holds.
    SceneCatalogue::Makers makers()
    {
        using M = SceneCatalogue;
        M::Makers m;
        m.drawnRipple = [this](const EffectScreen& screen, EffectClock& clock, bool still) {
            screensSeen.push_back(screen.displayID);
            clocksSeen.push_back(&clock);
            stills.push_back(still);
            return surface("drawnRipple");
        };
        // Leaves one tiny photo per screen in the scene's shared photos, where the glassRain maker
        // counts them later. It calls done before returning, which the fixture's prepare() relies
        // on.
        m.glassRainPrepare = [this](const M::Screens& screens, M::ScreenPhotos& photos, M::Done done) {
            for (const auto& s : screens)
                photos.byScreen[s.displayID] = QImage(1, 1, QImage::Format_RGB32);
            calls.push_back("glassRainPrepare");
            done(std::nullopt);
        };
        m.glassRain = [this](const EffectScreen& screen, EffectClock& clock, M::ScreenPhotos& photos, bool still) {
            clocksSeen.push_back(&clock);
            stills.push_back(still);
            // Notes how many photos the whole scene holds, not just this screen's: 2 after a
            // preparation for two screens, 0 without one.
            photosSeen[screen.displayID] = photos.byScreen.size();
            return surface("glassRain");
        };
        // The seed is read from the play state, so the catalogue must have put it there before
        // this runs. Setting hasNoise is what lets the fog maker return a surface.
        m.fogPrepare = [this](const M::Screens&, M::FogPlay& play, bool over, M::Done done) {
            overPhoto = over;
            seeds.push_back(play.seed);
            play.hasNoise = true;
            done(std::nullopt);
        };
        // Returns null until the preparation has run on the same play state, which makes a wrong
        // order or mixed-up state visible to the tests.
        m.fog = [this](const EffectScreen&, EffectClock&, M::FogPlay& play, bool) {
            return play.hasNoise ? surface("fog") : nullptr;
        };
        m.fireflies = [this](const EffectScreen&, EffectClock&, std::uint32_t seed, bool) {
            seeds.push_back(seed);
            return surface("fireflies");
        };
        m.snowfall = [this](const EffectScreen&, EffectClock&, bool still, bool v, M::SnowfallNumbers numbers) {
            stills.push_back(still);
            veil = v;
            snowfall = numbers;
            return surface("snowfall");
        };
        m.wildfire = [this](const EffectScreen&, EffectClock&, std::uint32_t seed, bool, const M::FlameShelf&, double t) {
            seeds.push_back(seed);
            wildfireTuning = t;
            return surface("wildfire");
        };
        // Fails each time, so that a test can show that the scene doesn't pass this failure on.
        m.codeRainPrepare = [](M::Done done) { done(std::string("no GL context")); };
        m.lighthouse = [this](const EffectScreen& screen, EffectClock& clock, bool still) {
            stills.push_back(still);
            screensSeen.push_back(screen.displayID);
            clocksSeen.push_back(&clock);
            return surface("lighthouse");
        };
        m.redAlert = [this](const EffectScreen& screen, EffectClock& clock, bool still) {
            stills.push_back(still);
            screensSeen.push_back(screen.displayID);
            clocksSeen.push_back(&clock);
            return surface("redAlert");
        };
        m.realRipple = [this](const EffectScreen&, EffectClock&, const M::ScreenPhotos&, M::RippleTuning t) {
            tuning = t;
            return surface("realRipple");
        };
        return m;
    }
};

// Members are built in the order they are declared. The recorder comes before the catalogue
// because the catalogue's initialiser calls recorder.makers(), and the seed source works on ranges
// and high.
struct SceneCatalogueTest : ::testing::Test {
    // Seeds answered in turn: the lowest, then the highest of the range.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    bool high = false;
    Recorder recorder;
    SceneCatalogue catalogue {recorder.makers(), [this](std::uint64_t lo, std::uint64_t hi) {
                                  ranges.push_back({lo, hi});
                                  // The flag flips before it is read, so the first request gets
                                  // the top of its range and the second the bottom. Two requests
                                  // for 1 to 1,000,000,000 therefore give 1,000,000,000 and then
                                  // 1.
                                  high = !high;
                                  return high ? hi : lo;
                              }};
    EffectClock clock {WallDate {0}};
    std::vector<EffectScreen> screens {screenNumbered(1), screenNumbered(2)};

    static EffectScreen screenNumbered(std::uint32_t id)
    {
        EffectScreen s;
        s.displayID = id;
        s.place = OverlayPlace::withPill(800, 600);
        return s;
    }

    // Runs a scene's preparation for both screens and returns its failure. No value means either
    // success or that the scene has nothing to prepare.
    std::optional<std::string> prepare(const ScreenEffectScene& scene)
    {
        // Stays in place if the callback doesn't run during the call, so a forgotten callback
        // shows up as a failure. The callback writes to this local variable and so has to run
        // before the function returns.
        std::optional<std::string> result = std::string("not called");
        if (!scene.prepare)
            return std::nullopt;
        scene.prepare(screens, [&](std::optional<std::string> failure) { result = failure; });
        return result;
    }
};

TEST_F(SceneCatalogueTest, EveryKindHasItsNameExitAndFreezeAndPlaysUntilStopped)
{
    struct Row {
        K kind;
        const char* name;
        const char* stillName;
        double exit;
        bool freezes;
        bool prepares;
    };
    // The three kinds that freeze the screen are those that work on a picture of it, and each of
    // them also prepares. Fog without a photo, wildfire and code rain prepare without freezing.
    // The real ripple has one name for both columns, since choose() turns to the drawn ripple when
    // motion is reduced.
    const Row rows[] = {
        {K::drawnRipple, "Drawn ripple", "Drawn ripple (Reduce Motion)", 3, false, false},
        {K::paintedRainOnGlass, "Rain on glass", "Rain on glass (Reduce Motion)", 2.4, false, false},
        {K::rainOnRealGlass, "Rain on glass, real glass", "Rain on glass, real glass (Reduce Motion)", 2.4, true, true},
        {K::cloudyFog, "Cloudy fog", "Cloudy fog (Reduce Motion)", 3, false, true},
        {K::cloudyFogOverPhoto, "Cloudy fog, over a photo", "Cloudy fog, over a photo (Reduce Motion)", 3, true, true},
        {K::fireflies, "Fireflies", "Fireflies (still)", 2.5, false, false},
        {K::snowfall, "Snowfall", "Snowfall (still)", 3, false, false},
        {K::wildfire, "Wildfire", "Wildfire (still)", 3.5, false, true},
        {K::codeRain, "Code rain", "Code rain (still)", 2.5, false, true},
        {K::lighthouse, "Lighthouse", "Lighthouse (still)", 3, false, false},
        {K::redAlert, "Red alert", "Red alert (still)", 2.5, false, false},
        {K::realRipple, "Real ripple", "Real ripple", 2.5, true, true},
    };
    // A new SceneKind without a row here stops the test.
    ASSERT_EQ(std::size(rows), allCases<SceneKind>().size());
    for (const Row& row : rows) {
        for (bool still : {false, true}) {
            SCOPED_TRACE(row.name);
            // The variant is written by hand instead of coming from choose(), so even a still real
            // ripple is covered.
            const ScreenEffectScene scene = catalogue.makeScene({row.kind, still, std::nullopt}, false);
            EXPECT_EQ(scene.name, still ? row.stillName : row.name);
            EXPECT_EQ(scene.exitDuration, row.exit);
            EXPECT_EQ(scene.freezesScreen, row.freezes);
            // An empty prepare means there is nothing to wait for. Callers have to test it before
            // calling it.
            EXPECT_EQ(bool(scene.prepare), row.prepares);
            EXPECT_EQ(scene.playsFor, std::nullopt);
            // Has to come before makeSurface below: the fake fog maker returns null until its
            // preparation has made the noise.
            EXPECT_EQ(prepare(scene), std::nullopt);
            EXPECT_TRUE(scene.makeSurface(screens[0], clock));
        }
    }
}

TEST_F(SceneCatalogueTest, WhatTheScenesHandTheirMakers)
{
    // The flag after the variant reaches the snowfall maker reversed: true here gives veil false,
    // and false below gives veil true. With the third argument left out, the numbers are 1, 1 and
    // 0.
    catalogue.makeScene({K::snowfall, true, std::nullopt}, true).makeSurface(screens[0], clock);
    EXPECT_EQ(recorder.veil, false);
    EXPECT_EQ(recorder.stills, std::vector {true});
    EXPECT_EQ(recorder.snowfall, (SceneCatalogue::SnowfallNumbers {1, 1, 0}));
    catalogue.makeScene({K::snowfall, false, std::nullopt}, false, {0.5, 2, 3}).makeSurface(screens[0], clock);
    EXPECT_EQ(recorder.veil, true);
    EXPECT_EQ(recorder.snowfall, (SceneCatalogue::SnowfallNumbers {0.5, 2, 3}));

    // Forgets earlier requests, so that the lists below hold the next three scenes only. The flag
    // that picks high or low is not reset by this.
    ranges.clear();
    recorder.seeds.clear();
    catalogue.makeScene({K::fireflies, false, std::nullopt}, false).makeSurface(screens[0], clock);
    catalogue.makeScene({K::wildfire, false, std::nullopt}, false).makeSurface(screens[0], clock);
    const auto fog = catalogue.makeScene({K::cloudyFog, false, std::nullopt}, false);
    EXPECT_EQ(prepare(fog), std::nullopt);
    EXPECT_EQ(recorder.overPhoto, false);
    using Range = std::pair<std::uint64_t, std::uint64_t>;
    // Fireflies and wildfire draw from 1 to 1,000,000,000, the fog from 1 up to the largest 32-bit
    // value. No range includes 0.
    EXPECT_EQ(ranges, (std::vector<Range> {{1, 1'000'000'000}, {1, 1'000'000'000}, {1, 4'294'967'295}}));
    // The answers go top, bottom, top: 1,000,000,000 for fireflies, 1 for wildfire and
    // 4,294,967,295 for fog. The last one shows that the upper end of the fog's range survives the
    // step from 64 to 32 bits.
    EXPECT_EQ(recorder.seeds, (std::vector<std::uint32_t> {1'000'000'000, 1, 4'294'967'295u}));
    // The recorder starts at 0, so this holds only if the wildfire maker ran and was handed the
    // catalogue's own value.
    EXPECT_EQ(recorder.wildfireTuning, 4.0);

    catalogue.makeScene({K::realRipple, false, std::nullopt}, false).makeSurface(screens[0], clock);
    EXPECT_EQ(recorder.tuning, (SceneCatalogue::RippleTuning {12, 280, 4}));
    // Both fog kinds go through the same preparation. Only the over-photo flag tells them apart,
    // so it must change from the false seen above.
    prepare(catalogue.makeScene({K::cloudyFogOverPhoto, false, std::nullopt}, false));
    EXPECT_EQ(recorder.overPhoto, true);
}

TEST_F(SceneCatalogueTest, TheAlarmsAndTheDrawnRippleDrawForTheirScreenOnTheShowsClock)
{
    recorder.stills.clear();
    // The screens are taken in the order second, first, second, giving ids 2, 1, 2. A scene that
    // ignored the screen it was given would break that pattern.
    catalogue.makeScene({K::drawnRipple, true, std::nullopt}, false).makeSurface(screens[1], clock);
    catalogue.makeScene({K::lighthouse, false, std::nullopt}, false).makeSurface(screens[0], clock);
    catalogue.makeScene({K::redAlert, true, std::nullopt}, false).makeSurface(screens[1], clock);
    EXPECT_EQ(recorder.calls, (std::vector<std::string> {"drawnRipple", "lighthouse", "redAlert"}));
    EXPECT_EQ(recorder.stills, (std::vector<bool> {true, false, true}));
    EXPECT_EQ(recorder.screensSeen, (std::vector<std::uint32_t> {2, 1, 2}));
    // Compares addresses: each drawing has to hold the caller's clock itself, because a copy would
    // not follow the show.
    EXPECT_EQ(recorder.clocksSeen, (std::vector<const EffectClock*> {&clock, &clock, &clock}));
}

TEST_F(SceneCatalogueTest, APreparationFillsWhatThatScenesSurfacesReadAndANewSceneStartsEmpty)
{
    const auto glass = catalogue.makeScene({K::rainOnRealGlass, false, std::nullopt}, false);
    ASSERT_EQ(prepare(glass), std::nullopt);
    glass.makeSurface(screens[1], clock);
    // The surface is for screen 2 only, yet it sees 2 photos, because the preparation was given
    // both screens and filled one shared set.
    EXPECT_EQ(recorder.photosSeen[2], 2u);

    // Same kind, same catalogue, but a new scene that was never prepared. It must see 0 photos,
    // which shows that they belong to the scene and don't linger in the catalogue.
    catalogue.makeScene({K::rainOnRealGlass, false, std::nullopt}, false).makeSurface(screens[0], clock);
    EXPECT_EQ(recorder.photosSeen[1], 0u);

    // The fog surface needs the noise its own preparation made.
    const auto fog = catalogue.makeScene({K::cloudyFog, false, std::nullopt}, false);
    // Asking too early gives a null surface and does no lasting harm: the same scene makes one
    // once it has been prepared.
    EXPECT_FALSE(fog.makeSurface(screens[0], clock));
    prepare(fog);
    EXPECT_TRUE(fog.makeSurface(screens[0], clock));
}

TEST_F(SceneCatalogueTest, TheCodeRainWarmUpNeverStopsTheShow)
{
    const auto scene = catalogue.makeScene({K::codeRain, false, std::nullopt}, false);
    // The recorder's warm-up reports "no GL context", and the scene must still report success,
    // since a returned failure is what prepare() would hand back here.
    EXPECT_EQ(prepare(scene), std::nullopt);
}

TEST(SceneCatalogueStandIns, DrawNothingButGiveEveryScreenAWindow)
{
    // Made without makers or a seed source, so each scene rests on the defaults.
    SceneCatalogue catalogue;
    EffectClock clock {WallDate {0}};
    EffectScreen screen;
    screen.place = OverlayPlace::withPill(100, 100);
    for (SceneKind kind : allCases<SceneKind>()) {
        SCOPED_TRACE(std::string(toString(kind)));
        const auto scene = catalogue.makeScene({kind, false, std::nullopt}, false);
        // Some kinds have no preparation. Where there is one, it has to call back before it
        // returns, or the "not called" text remains and fails the check.
        if (scene.prepare) {
            std::optional<std::string> failure = std::string("not called");
            scene.prepare({screen}, [&](std::optional<std::string> f) { failure = f; });
            EXPECT_EQ(failure, std::nullopt);
        }
        const auto surface = scene.makeSurface(screen, clock);
        // Stops the test on a null surface, because the lines below use the pointer.
        ASSERT_TRUE(surface);
        EXPECT_TRUE(surface->view());
        // A surface that draws nothing still has to accept the whole run of calls, from start
        // through a change in leaving to stop.
        surface->start();
        surface->leavingChanged();
        surface->stop();
    }
}

} // namespace
} // namespace quillet
