// The cover screens over the cover's own recipes: a photo scene photographs
// the screen with the cover's windows taken off it, a photo scene that
// cannot prepare gives way to the cover's own drawn recipe, and the red
// alert stands on the cover breathing.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <memory>

#include "tests/cover/counting_surface_support.h"
#include "cover/break_cover_scenes.h"
#include "cover/break_cover_screens.h"
#include "cover/break_cover_window.h"
#include "cover/break_cover_words.h"
#include "cover/breathing_surface.h"
#include "platform/fake/fake_cover_window_system.h"
#include "platform/fake/fake_screen_grabber.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"

namespace quillet {
namespace {

// The one screen id the fake screens, the grabber's list and its picture share. With a different
// id in any of them, a grab for the cover's screen would find no picture.
constexpr std::uint32_t kID = 7;

// Builds real cover screens and real cover scenes over fake grabbing, windows and time. Each maker
// records what it was asked for, so a test can tell whether the cover's own recipe or the
// director's scene supplied the surface.
class CoverOwnScenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        ScreenInfo info = FakeScreens::plain(0, 0, screen->geometry().width(), screen->geometry().height(), kID);
        info.name = screen->name().toStdString();
        screens->set({info});
        grabber->listed = {kID};
        // The photo is in device pixels: a screen of 800 by 600 points at a ratio of 2 gives a
        // picture of 1600 by 1200.
        QImage photo(screen->geometry().size() * screen->devicePixelRatio(), QImage::Format_RGB32);
        photo.fill(QColor(120, 90, 60));
        grabber->pictures[kID] = photo;
        // Runs inside each grab and notes whether any cover window was visible at that moment. It
        // reads the cover when called, not now: the cover is only made at the end of SetUp, so
        // nothing may grab before then.
        grabber->onGrab = [this](std::uint32_t) {
            bool shown = false;
            for (BreakCoverWindow* window : cover->windows())
                shown = shown || window->isVisible();
            coverShownAtGrab.push_back(shown);
        };
        // The cover's still and the scenes' photos share this photographer, so both kinds of grab
        // pass through the hook above and land in the same list in the order they happen.
        auto photographer = std::make_shared<ScreenPhotographer>(
            ScreenPhotographer::Services {grabber, schedule.schedule(), {}, {}});

        using S = SceneCatalogue;
        S::Makers makers;
        // As the program's preparations do: through the store's photograph when it has one.
        makers.realRipplePrepare = [this](const S::Screens& screens, S::ScreenPhotos& photos, S::Done done) {
            // A fatal assertion only leaves this lambda, so on failure done is never called and
            // the scene stays unprepared.
            ASSERT_TRUE(photos.photograph);
            // The store is held by reference and must live until the result arrives, while done is
            // copied because the callback may run after this lambda has returned.
            photos.photograph(screens, [&photos, done](ScreenPhotographer::Result result) {
                if (!result) {
                    // Text handed to done is the reason for a failure; an empty optional means
                    // ready.
                    done(std::string("no photo"));
                    return;
                }
                photos.byScreen = result.value();
                done(std::nullopt);
            });
        };
        makers.realRipple = [this](const EffectScreen&, EffectClock&, const S::ScreenPhotos& photos, S::RippleTuning) {
            // Counted when the surface is made, not when the photo is taken, which shows that the
            // prepared photos reach the maker. One screen gives 1.
            photographed = photos.byScreen.size();
            return surface("realRipple");
        };
        // Fails whenever it is asked to play over a photo and succeeds when drawn, so a single
        // showing passes through both the refusal and the fallback.
        makers.fogPrepare = [this](const S::Screens&, S::FogPlay&, bool overPhoto, S::Done done) {
            fogOverPhoto.push_back(overPhoto);
            done(overPhoto ? std::optional<std::string>("no photo of the screen") : std::nullopt);
        };
        makers.fog = [this](const EffectScreen&, EffectClock&, S::FogPlay&, bool) { return surface("fog"); };

        BreakCoverScenes::Services own;
        own.makers = makers;
        own.photographer = photographer;
        own.breathing = {schedule.schedule(), schedule.clock()};

        BreakCoverScreens::Services services;
        services.screens = screens;
        services.windowSystem = std::make_shared<FakeCoverWindowSystem>();
        services.photographer = photographer;
        services.clock = schedule.clock();
        services.schedule = schedule.schedule();
        services.makeClock = [this] { return std::make_shared<EffectClock>(schedule.clock()->date()); };
        // Stands in for the director. Every request is recorded, so an empty list proves that the
        // cover managed with its own recipes.
        services.sceneOfVariant = [this](const SceneVariant& variant, const DisplayOptions&) {
            asked.push_back(variant);
            ScreenEffectScene s;
            s.name = std::string(variant.name());
            s.makeSurface = [this](const EffectScreen&, EffectClock&) { return surface("director"); };
            return std::optional(s);
        };
        services.scenes = std::make_shared<BreakCoverScenes>(own);
        cover = std::make_unique<BreakCoverScreens>(services);
    }

    // Stores the bare pointer, which stays valid because the callers pass string literals. Tests
    // compare the text, since equal literals need not share an address.
    std::shared_ptr<EffectSurface> surface(const char* maker)
    {
        made.push_back(maker);
        return std::make_shared<testing::CountingSurface>();
    }
    // The cover goes up without its entrance, then a second of manual time lets the scheduled
    // photo and preparation work run before the test looks.
    void putUp(ScreenEffect effect)
    {
        BreakCoverScreens::Build b;
        b.atOnce = true;
        b.effect = effect;
        b.words = &words;
        cover->putUp(b);
        schedule.advanceSeconds(1);
    }

    LogCapture log;
    ManualSchedule schedule {std::make_shared<ManualClock>(Duration::seconds(100))};
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<FakeScreenGrabber> grabber = std::make_shared<FakeScreenGrabber>();
    BreakCoverWords words;
    // Declared after the schedule, the fakes and the words, so it is destroyed before them; the
    // build hands it a plain pointer to the words.
    std::unique_ptr<BreakCoverScreens> cover;
    std::vector<bool> coverShownAtGrab;
    std::vector<const char*> made;
    std::vector<SceneVariant> asked;
    std::vector<bool> fogOverPhoto;
    std::size_t photographed = 0;
};

TEST_F(CoverOwnScenes, APhotoSceneLeavesTheCoversWindowsOutOfItsPhoto)
{
    putUp(ScreenEffect::realRipple);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_STREQ(made[0], "realRipple");
    EXPECT_EQ(photographed, 1u);
    ASSERT_FALSE(coverShownAtGrab.empty());
    // The first grab is the cover's own still, taken before its windows map.
    EXPECT_FALSE(coverShownAtGrab.back()) << "the cover stood in the effect's photo";
    ASSERT_EQ(cover->windows().size(), 1u);
    EXPECT_TRUE(cover->windows()[0]->isVisible()) << "and is back up after it";

    // Started again while the cover shows: its windows are taken off for the photo again.
    coverShownAtGrab.clear();
    // The list was emptied just before, so the single entry expected below is the effect's own
    // photo: a restart takes no second still for the cover.
    cover->restartEffect(ScreenEffect::realRipple, true);
    schedule.advanceSeconds(1);
    ASSERT_EQ(coverShownAtGrab.size(), 1u);
    EXPECT_FALSE(coverShownAtGrab[0]);
    EXPECT_TRUE(cover->windows()[0]->isVisible());
    EXPECT_TRUE(asked.empty()) << "the director's scene was never asked for";
}

TEST_F(CoverOwnScenes, AFailedPhotoSceneGivesWayToTheCoversOwnDrawnRecipe)
{
    putUp(ScreenEffect::cloudyFog);
    // The order matters: the photo version is tried first and refuses, then the drawn one is
    // prepared. The refused attempt must not make a surface, hence the single entry in made.
    EXPECT_EQ(fogOverPhoto, (std::vector<bool> {true, false}));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_STREQ(made[0], "fog");
    EXPECT_TRUE(asked.empty());
    // The bracketed reason is the text fogPrepare passed to done, carried unchanged into the log.
    EXPECT_TRUE(log.contains(
        QStringLiteral("effects"), QStringLiteral("Break cover: Cloudy fog, over a photo can't play (no photo of the screen)")));
    EXPECT_TRUE(cover->windows()[0]->effectView());
}

TEST_F(CoverOwnScenes, TheRedAlertBreathesOnTheCover)
{
    putUp(ScreenEffect::redAlert);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (SceneVariant {SceneKind::redAlert, true, std::nullopt})) << "the still red alert inside";
    // The one surface comes from the director's scene, as this fixture gives the red alert no
    // maker of its own.
    ASSERT_EQ(made.size(), 1u);
    QWidget* view = cover->windows()[0]->effectView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->children().size(), 1) << "the breathing view around the director's";
    EXPECT_DOUBLE_EQ(cover->exitDuration(), 1.5);
}

} // namespace
} // namespace quillet
