// The cover's own recipes: which maker each variant code plays through and
// with what, the photographs that leave the cover's windows out, and when the
// desktop picture is wanted.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "tests/cover/counting_surface_support.h"
#include "cover/break_cover_scenes.h"
#include "cover/breathing_surface.h"
#include "platform/fake/fake_screen_grabber.h"
#include "platform/fake/manual_schedule.h"

namespace quillet {
namespace {

using Code = BreakCoverScenes::Code;

// What a maker was called with.
struct Call {
    // The makers entry that ran, or "director" for a surface of the director's scene. The fakes
    // fill Call by position, so a field put in between shifts the values after it.
    std::string maker;
    bool still = false;
    bool veil = false;
    bool overPhoto = false;
    bool hasPhotograph = false;
    // The smoke ceiling handed to wildfire; the other makers leave it at 0.
    double tuning = 0;
    SceneCatalogue::RippleTuning ripple {};
};

// Stands fake makers and a fake director around BreakCoverScenes. They draw nothing but write down
// their calls in the order they run, so a test plays a scene and then reads from calls which
// recipe was followed.
class CoverScenes : public ::testing::Test {
protected:
    CoverScenes()
    {
        // The same id is listed by the fake grabber in the photograph test, and the photo is
        // looked up under it.
        screen.displayID = 7;
        screen.place.width = 40;
        screen.place.height = 30;
        screen.scale = 1;
    }

    SceneCatalogue::Surface made(Call call)
    {
        calls.push_back(std::move(call));
        return std::make_shared<testing::CountingSurface>();
    }

    BreakCoverScenes scenes(LookTable table = {})
    {
        // services.look points at this member, so a second call to scenes also replaces the table
        // whose address an earlier BreakCoverScenes was given.
        look = std::move(table);
        using S = SceneCatalogue;
        S::Makers m;
        // The prepare fakes call done before they return, with nullopt for no error. That is why
        // play can make the surface straight after prepare.
        m.glassRainPrepare = [this](const S::Screens&, S::ScreenPhotos& p, S::Done d) {
            calls.push_back({"glassRainPrepare", false, false, false, bool(p.photograph)});
            // Kept and not called: the photograph test calls it later, to see what happens at that
            // very moment.
            photographs.push_back(p.photograph);
            d(std::nullopt);
        };
        m.glassRain = [this](const EffectScreen&, EffectClock&, S::ScreenPhotos& p, bool still) {
            return made({"glassRain", still, false, false, bool(p.photograph)});
        };
        m.fogPrepare = [this](const S::Screens&, S::FogPlay& play, bool overPhoto, S::Done d) {
            calls.push_back({"fogPrepare", false, false, overPhoto, bool(play.photograph)});
            // The seed is read in prepare, where the scene hands over its FogPlay.
            fogSeeds.push_back(play.seed);
            d(std::nullopt);
        };
        m.fog = [this](const EffectScreen&, EffectClock&, S::FogPlay&, bool still) { return made({"fog", still}); };
        m.snowfall = [this](const EffectScreen&, EffectClock&, bool still, bool veil, S::SnowfallNumbers) {
            return made({"snowfall", still, veil});
        };
        m.wildfirePrepare = [this](std::shared_ptr<S::FlameShelf>, S::Done d) {
            calls.push_back({"wildfirePrepare"});
            d(std::nullopt);
        };
        // The ceiling goes into the call's last field, tuning, behind three flags that do not
        // apply to this maker.
        m.wildfire = [this](const EffectScreen&, EffectClock&, std::uint32_t, bool still, const S::FlameShelf&,
                         double ceiling) { return made({"wildfire", still, false, false, false, ceiling}); };
        m.realRipplePrepare = [this](const S::Screens&, S::ScreenPhotos& p, S::Done d) {
            calls.push_back({"realRipplePrepare", false, false, false, bool(p.photograph)});
            photographs.push_back(p.photograph);
            d(std::nullopt);
        };
        m.realRipple = [this](const EffectScreen&, EffectClock&, const S::ScreenPhotos&, S::RippleTuning t) {
            Call c {"realRipple"};
            c.ripple = t;
            return made(c);
        };
        BreakCoverScenes::Services services;
        services.makers = m;
        // Only the grabber is set; the other three services stay empty, with no schedule among
        // them.
        services.photographer = std::make_shared<ScreenPhotographer>(ScreenPhotographer::Services {grabber, {}, {}, {}});
        // The breathing runs on the manual schedule and its clock, not on real time.
        services.breathing = {schedule.schedule(), schedule.clock()};
        services.look = &look;
        return BreakCoverScenes(services);
    }

    // The director's scene, marked so it can be told apart.
    std::optional<ScreenEffectScene> director(const SceneVariant& variant)
    {
        // Kept so that tests can see whether the director was asked at all, and for which variant.
        asked.push_back(variant);
        ScreenEffectScene s;
        s.name = "director: " + std::string(variant.name());
        s.exitDuration = variant.exitDuration();
        // The variant is captured by value: the surface is made after director has returned, when
        // the reference it was given may be gone.
        s.makeSurface = [this, variant](const EffectScreen&, EffectClock&) {
            return made({"director", variant.still});
        };
        return s;
    }
    BreakCoverScenes::DirectorScene directorFn()
    {
        return [this](const SceneVariant& v) { return director(v); };
    }

    // Prepares (when it must) and makes the one screen's surface.
    std::shared_ptr<EffectSurface> play(const ScreenEffectScene& scene)
    {
        // Recipes with nothing to prepare leave this function empty, and calling an empty
        // std::function throws. An error handed to done is dropped here.
        if (scene.prepare)
            scene.prepare({screen}, [](std::optional<std::string>) {});
        return scene.makeSurface(screen, clock);
    }

    LookTable look;
    std::shared_ptr<FakeScreenGrabber> grabber = std::make_shared<FakeScreenGrabber>();
    ManualSchedule schedule {std::make_shared<ManualClock>(Duration::seconds(50))};
    EffectClock clock {WallDate {}};
    EffectScreen screen;
    std::vector<Call> calls;
    std::vector<SceneVariant> asked;
    std::vector<SceneCatalogue::Photograph> photographs;
    std::vector<std::uint32_t> fogSeeds;
};

// Follows the cover's choice for each code: the photo scene is asked for first, and where there is
// none the drawn scene is taken. Playing it fills calls, which must then match the row's makers in
// order.
TEST_F(CoverScenes, EveryVariantCodePlaysThroughItsRecipe)
{
    struct Row {
        // The upper four bits of the low byte choose the kind and the lowest bit the still form:
        // 0x21 is kind 2, still, and 0x20 the same kind moving.
        Code code;
        bool photo;                // from coverPhotoScene
        std::string name;
        std::vector<std::string> makers; // in call order
        bool still;
        double exit;
        bool freezes;
    };
    const Row rows[] = {
        {0x00, false, "director: Drawn ripple", {"director"}, false, 3, false},
        {0x01, false, "director: Drawn ripple (Reduce Motion)", {"director"}, true, 3, false},
        {0x10, false, "director: Rain on glass", {"director"}, false, 2.4, false},
        {0x11, false, "director: Rain on glass (Reduce Motion)", {"director"}, true, 2.4, false},
        {0x20, true, "Rain on glass, real glass", {"glassRainPrepare", "glassRain"}, false, 2.4, true},
        {0x21, true, "Rain on glass, real glass (Reduce Motion)", {"glassRainPrepare", "glassRain"}, true, 2.4, true},
        {0x30, false, "Cloudy fog", {"fogPrepare", "fog"}, false, 3, false},
        {0x31, false, "Cloudy fog (Reduce Motion)", {"fogPrepare", "fog"}, true, 3, false},
        {0x40, true, "Cloudy fog, over a photo", {"fogPrepare", "fog"}, false, 3, true},
        {0x41, true, "Cloudy fog, over a photo (Reduce Motion)", {"fogPrepare", "fog"}, true, 3, true},
        {0x50, false, "director: Fireflies", {"director"}, false, 2.5, false},
        {0x51, false, "director: Fireflies (still)", {"director"}, true, 2.5, false},
        {0x60, false, "Snowfall", {"snowfall"}, false, 3, false},
        {0x61, false, "Snowfall (still)", {"snowfall"}, true, 3, false},
        {0x70, false, "Wildfire", {"wildfirePrepare", "wildfire"}, false, 3.5, false},
        {0x71, false, "Wildfire (still)", {"wildfirePrepare", "wildfire"}, true, 3.5, false},
        {0x80, false, "director: Code rain", {"director"}, false, 2.5, false},
        {0x81, false, "director: Code rain (still)", {"director"}, true, 2.5, false},
        {0x90, false, "director: Lighthouse", {"director"}, false, 3, false},
        {0x91, false, "director: Lighthouse (still)", {"director"}, true, 3, false},
        // The inner picture is always the still red alert; only the breathing follows the bit.
        {0xa0, false, "Red alert on the cover", {"director"}, true, 1.5, false},
        {0xa1, false, "Red alert on the cover", {"director"}, true, 1.5, false},
        {0xb0, true, "Real ripple", {"realRipplePrepare", "realRipple"}, false, 2.5, true},
        // Real ripple under Reduce Motion bends nothing: the director's scene.
        {0xb1, false, "director: Real ripple", {"director"}, true, 2.5, false},
        // A kind without a row of its own plays as the drawn ripple.
        {0xc0, false, "director: Drawn ripple", {"director"}, false, 3, false},
        {0xf1, false, "director: Drawn ripple (Reduce Motion)", {"director"}, true, 3, false},
    };
    for (const Row& row : rows) {
        // The bits from 0x100 up must not change the recipe: 0x21, 0x121 and 0x221 all have to
        // give the row of 0x21. With 26 rows that makes 78 plays.
        for (const Code reason : {Code(0x0000), Code(0x0100), Code(0x0200)}) {
            const Code code = Code(row.code | reason);
            SCOPED_TRACE(::testing::Message() << std::hex << code);
            calls.clear();
            const BreakCoverScenes cover = scenes();
            std::optional<ScreenEffectScene> scene = cover.coverPhotoScene(code, [] { return std::set<std::uint32_t> {}; });
            EXPECT_EQ(scene.has_value(), row.photo);
            if (!scene)
                scene = cover.coverDrawnScene(code, directorFn());
            ASSERT_TRUE(scene);
            EXPECT_EQ(scene->name, row.name);
            EXPECT_DOUBLE_EQ(scene->exitDuration, row.exit);
            EXPECT_EQ(scene->freezesScreen, row.freezes);
            EXPECT_FALSE(scene->playsFor.has_value());
            // The makers run only when the scene is played, so calls is empty until here.
            ASSERT_TRUE(play(*scene));
            std::vector<std::string> makers;
            for (const Call& c : calls)
                makers.push_back(c.maker);
            EXPECT_EQ(makers, row.makers);
            // The last call is the one that makes the surface. The prepare calls before it leave
            // still at false, even for a still variant such as 0x21.
            EXPECT_EQ(calls.back().still, row.still);
        }
    }
}

TEST_F(CoverScenes, TheCoversRecipesDifferFromTheDirectorsWhereTheyMust)
{
    const BreakCoverScenes cover = scenes();
    // Plays one drawn scene and returns a copy of its calls: front is the prepare step where there
    // is one, and back is the maker of the surface.
    const auto drawn = [&](Code code) {
        calls.clear();
        play(*cover.coverDrawnScene(code, directorFn()));
        return calls;
    };
    // No veil of its own, and the director is never asked (whatever Reduce Transparency says there).
    EXPECT_FALSE(drawn(0x60).back().veil);
    EXPECT_FALSE(drawn(0x61).back().veil);
    // The ceiling with an empty look table. The raised knob further down has to replace it with
    // 3.25.
    EXPECT_DOUBLE_EQ(drawn(0x70).back().tuning, 2.0) << "the lower smoke ceiling";
    EXPECT_FALSE(drawn(0x30).front().overPhoto);
    EXPECT_FALSE(drawn(0x30).front().hasPhotograph);
    // Read after 0x60, 0x61, 0x70 and 0x30 have been played, so it speaks for all four codes.
    EXPECT_TRUE(asked.empty());

    LookTable raised;
    raised.knobs[LookKnob::wildfireSmokeCeiling] = 3.25;
    const BreakCoverScenes tuned = scenes(raised);
    calls.clear();
    play(*tuned.coverDrawnScene(0x70, directorFn()));
    EXPECT_DOUBLE_EQ(calls.back().tuning, 3.25);

    calls.clear();
    // An empty function for the cover's windows is enough here, because the fake makers only note
    // that a photograph was given and do not take it.
    play(*cover.coverPhotoScene(0xb0, {}));
    const SceneCatalogue::RippleTuning ripple {12, 280, 4};
    EXPECT_EQ(calls.back().ripple, ripple);
    calls.clear();
    play(*cover.coverPhotoScene(0x40, {}));
    // front is fogPrepare, the step that is told about the photo; the fog maker after it records
    // no photo flag.
    EXPECT_TRUE(calls.front().overPhoto);
    EXPECT_TRUE(calls.front().hasPhotograph);

    // Each scene draws a fresh fog seed, never 0.
    fogSeeds.clear();
    // coverDrawnScene is called anew in each round, because the seed belongs to the scene.
    for (int i = 0; i < 3; ++i)
        play(*cover.coverDrawnScene(0x30, directorFn()));
    ASSERT_EQ(fogSeeds.size(), 3u);
    EXPECT_NE(fogSeeds[0], 0u);
    // Fails only when all three seeds are equal, so a chance repeat of one does not break the
    // test.
    EXPECT_FALSE(fogSeeds[0] == fogSeeds[1] && fogSeeds[1] == fogSeeds[2]);
}

// The red alert is built from two surfaces: BreathingSurface on the outside, and inside it the one
// from the director's scene. Both codes ask the director for the still form, and the lowest bit
// decides only whether the outer one breathes.
TEST_F(CoverScenes, TheRedAlertBreathesAroundTheDirectorsStillRedAlert)
{
    const BreakCoverScenes cover = scenes();
    for (const Code code : {Code(0xa0), Code(0xa1)}) {
        SCOPED_TRACE(code);
        asked.clear();
        auto surface = play(*cover.coverDrawnScene(code, directorFn()));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, SceneKind::redAlert);
        EXPECT_TRUE(asked[0].still);
        // play returns the base type, and the cast gives null for any other surface, which the
        // next line catches.
        auto* breathing = dynamic_cast<BreathingSurface*>(surface.get());
        ASSERT_TRUE(breathing);
        EXPECT_EQ(breathing->breathes(), code == 0xa0);
        ASSERT_TRUE(breathing->inner());
        // The inner view is a child widget of the breathing's view, so it is shown, moved and
        // clipped with it.
        EXPECT_EQ(breathing->inner()->view()->parentWidget(), breathing->view());
    }
    // Without a director the cover still gets a surface: an empty one.
    auto empty = play(*cover.coverDrawnScene(0xa0, {}));
    auto* breathing = dynamic_cast<BreathingSurface*>(empty.get());
    ASSERT_TRUE(breathing);
    EXPECT_EQ(breathing->inner(), nullptr);
    // With no inner surface, start and stop still have to be harmless calls.
    breathing->start();
    breathing->stop();
}

TEST_F(CoverScenes, PhotoScenesPhotographWithTheCoversWindowsAsTheyAreThen)
{
    grabber->listed = {7};
    // As large as the fixture's screen, 40 by 30 at scale 1.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(QColor(90, 120, 200));
    grabber->pictures[7] = photo;
    // Counts how often the cover's windows are asked for, over all three codes, so each round
    // compares with its own starting number.
    int asks = 0;
    const BreakCoverScenes cover = scenes();
    for (const Code code : {Code(0x20), Code(0x41), Code(0xb0)}) {
        SCOPED_TRACE(code);
        photographs.clear();
        calls.clear();
        const auto scene = cover.coverPhotoScene(code, [&asks] {
            ++asks;
            return std::set<std::uint32_t> {1234};
        });
        ASSERT_TRUE(scene);
        // The fake fogPrepare notes only whether a photograph was given and does not keep it, so
        // for this code there is nothing to call later.
        if (code == 0x41) {
            play(*scene);
            EXPECT_TRUE(calls.front().hasPhotograph);
            continue;
        }
        const int before = asks;
        play(*scene);
        ASSERT_EQ(photographs.size(), 1u);
        ASSERT_TRUE(photographs[0]);
        EXPECT_EQ(asks, before) << "the windows are asked at the photograph, not before";
        std::optional<ScreenPhotographer::Result> result;
        // The test takes the photo itself now, in the maker's place. The result is read on the
        // lines below without a wait, so the answer has to come before the call returns.
        photographs[0]({screen}, [&](ScreenPhotographer::Result r) { result = std::move(r); });
        EXPECT_EQ(asks, before + 1);
        // Two questions: whether done was called at all, and whether the result it got holds
        // photos and not an error.
        ASSERT_TRUE(result && *result);
        EXPECT_EQ(result->value().at(7).pixelColor(5, 5), QColor(90, 120, 200));
    }

    // No photographer: the photo fails and the cover falls back.
    BreakCoverScenes::Services bare;
    const BreakCoverScenes without(bare);
    std::optional<ScreenPhotographer::Result> result;
    // done has to be called even with no photographer, or whoever waits for the photo would get no
    // answer. The result is then set but holds no picture.
    without.coverPhotograph({})({screen}, [&](ScreenPhotographer::Result r) { result = std::move(r); });
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
}

TEST_F(CoverScenes, TheDesktopPictureIsWantedOnlyOverOverlayEffectsWithTheKnobRaised)
{
    struct Row {
        CoverLevel level;
        // nullopt leaves the knob out of the table, which is not the same input as a knob set to
        // 0.
        std::optional<double> most;
        bool wanted;
    };
    // On the overlay level 0 and -1 count as not raised and 0.4 does. On the other two levels even
    // a raised knob is not enough.
    const Row rows[] = {
        {CoverLevel::overlay, std::nullopt, false},
        {CoverLevel::overlay, 0, false},
        {CoverLevel::overlay, -1, false},
        {CoverLevel::overlay, 0.4, true},
        {CoverLevel::blur, 0.4, false},
        {CoverLevel::effectOnly, 1, false},
    };
    for (const Row& row : rows) {
        LookTable table;
        if (row.most)
            table.knobs[LookKnob::wallpaperMost] = *row.most;
        EXPECT_EQ(BreakCoverScenes::overlayWantsWallpaper(row.level, table), row.wanted)
            << int(row.level) << " " << row.most.value_or(-99);
    }
    // Called without a table, it has to answer as it does for a table without the knob.
    EXPECT_FALSE(BreakCoverScenes::overlayWantsWallpaper(CoverLevel::overlay));
}

} // namespace
} // namespace quillet
