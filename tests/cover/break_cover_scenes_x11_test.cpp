// Each of the ten effects started by the cover itself on a real X server
// (Xvfb with a compositor, llvmpipe), in the cover's own recipe: the photo
// effects over a photo taken with the cover's windows left out, the others
// through their makers; each one draws on the cover within a moment. One
// child run per effect, so a slow one has its own time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/effect_makers.h"
#include "cover/break_cover_scenes.h"
#include "cover/break_cover_screens.h"
#include "cover/break_cover_window.h"
#include "effects/cloudyfog/cloudy_fog_scene.h"
#include "effects/rain/rain_on_glass_surface.h"
#include "effects/realripple/real_ripple.h"
#include "effects/snowfall/snowfall.h"
#include "platform/fake/log_capture.h"
#include "platform/linux/qt_screen_grabber.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/linux/x11_cover_window_system.h"
#include "platform/linux/x11_window_hints.h"
#include "platform/main_schedule.h"
#include "tests/support/display_compositor.h"
#include "tests/support/private_display.h"
#include "tests/support/renders.h"
#include "tests/support/root_image.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

// Its value is the index of the child's row in kRows. Index 0 counts as set too, because the
// checks ask whether the variable exists and not what it holds.
constexpr const char* kChildSwitch = "QUILLET_COVER_SCENES_X11_CHILD";
constexpr int kWidth = 800;
constexpr int kHeight = 600;
const QString kEffects = QStringLiteral("effects");

QImage rootImage() { return testing::rootImage(kWidth, kHeight); }

// The share of a grid of pixels that moved away from `before`.
double changedShare(const QImage& before, const QImage& after)
{
    int changed = 0;
    int all = 0;
    // Every fourth pixel both ways, starting at 2: 150 rows of 200 samples, 30000 in all. A share
    // of 0.001 is then 30 changed samples.
    for (int y = 2; y < kHeight; y += 4)
        for (int x = 2; x < kWidth; x += 4) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            ++all;
            // The three channel differences are added up, so a change of 8 in each makes 24 and
            // does not count yet, while 9, 8 and 8 does.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24)
                ++changed;
        }
    return double(changed) / all;
}

// Stripes under the cover, so a photo effect has something to bend.
class Stripes final : public QWidget {
public:
    Stripes()
    {
        // Without a frame the window's content fills the display exactly, from corner to corner.
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(0, 0, kWidth, kHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A bar 20 wide every 40 pixels, in turn sand (x = 0) and blue (x = 40), with the widget's
        // own background between them.
        for (int x = 0; x < width(); x += 40)
            painter.fillRect(x, 0, 20, height(), (x / 40) % 2 ? QColor(40, 70, 120) : QColor(200, 190, 160));
        // Darkening the upper half adds a level edge at y = 300 to the upright ones of the bars.
        painter.fillRect(0, 0, width(), height() / 2, QColor(0, 0, 0, 60));
    }
};

// Builds the cover with real screens, windows, grabber and makers. One photographer serves the
// cover's still, the cover's recipes and the fallback photo, so the test can count the photographs
// in one log.
class CoverScenesOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only inside the X11 test below";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The cover asks the same question through hasCompositor, so the answer must have settled
        // before it is built.
        ASSERT_TRUE(testing::becomes([] { return X11WindowHints().hasCompositor(); }, 5000));
        stripes.show();
        ASSERT_TRUE(testing::becomes([this] { return stripes.windowHandle() && stripes.windowHandle()->isExposed(); }, 5000));
        testing::becomes([] { return false; }, 300);

        const Schedule schedule = mainThreadSchedule();
        auto grabber = std::make_shared<QtScreenGrabber>();
        auto qtScreens = std::make_shared<QtScreens>();
        photographer = std::make_shared<ScreenPhotographer>(ScreenPhotographer::Services {grabber, schedule, {}, {}});

        // The program's own makers, wired as the program wires them.
        SceneCatalogue::Makers makers = EffectMakers::make();
        makers.paintedRain = RainOnGlassSurface::maker(qtScreens);
        // A failed grab comes back as a null image and is turned into nullopt, so the maker is not
        // handed an empty picture.
        makers.snowfall = Snowfall::maker({[grabber](std::uint32_t id) -> std::optional<QImage> {
                                               QImage still = grabber->grab(id);
                                               return still.isNull() ? std::nullopt : std::optional(still);
                                           },
            [] { return false; }});
        // The fallback for a scene that brings no photograph function of its own. It leaves the
        // two middle arguments empty, so it names no windows to leave out.
        RealRipple::Photograph own = [this](const SceneCatalogue::Screens& screens,
                                          std::function<void(ScreenPhotographer::Result)> done) {
            photographer->photograph(screens, {}, {}, std::move(done));
        };
        // A photograph set by the recipe goes first, and own is used only when there is none.
        // Turning this round would lose the recipe's choice of windows to leave out.
        makers.realRipplePrepare = [own](const SceneCatalogue::Screens& screens, SceneCatalogue::ScreenPhotos& photos,
                                       SceneCatalogue::Done done) {
            RealRipple::prepare(screens, photos.photograph ? photos.photograph : own, photos, std::move(done));
        };
        makers.realRipple = RealRipple::makeSurface;
        makers.fogPrepare = [own](const SceneCatalogue::Screens& screens, SceneCatalogue::FogPlay& play,
                                bool overPhoto, SceneCatalogue::Done done) {
            CloudyFogScene::prepare(screens, play, overPhoto, play.photograph ? play.photograph : own, std::move(done));
        };
        makers.fog = CloudyFogScene::makeSurface;
        catalogue = std::make_unique<SceneCatalogue>(makers);

        BreakCoverScenes::Services scenes;
        // Read back from the catalogue, so the cover's recipes and the director's scenes below
        // share one set of makers.
        scenes.makers = catalogue->makers();
        scenes.photographer = photographer;

        BreakCoverScreens::Services services;
        services.screens = qtScreens;
        services.windowSystem = std::make_shared<X11CoverWindowSystem>();
        services.photographer = photographer;
        services.clock = std::make_shared<SystemFocusClock>();
        services.schedule = schedule;
        services.hasCompositor = [] { return X11WindowHints().hasCompositor(); };
        // The lambda holds its own share of the clock. Each call makes a new EffectClock that
        // starts from the date at that moment.
        services.makeClock = [clock = services.clock] { return std::make_shared<EffectClock>(clock->date()); };
        // The director's side: it serves the variants for which the cover has no recipe, and the
        // still red alert inside the breathing.
        services.sceneOfVariant = [this](const SceneVariant& variant, const DisplayOptions& options) {
            return std::optional(catalogue->makeScene(variant, options.reduceTransparency));
        };
        services.scenes = std::make_shared<BreakCoverScenes>(scenes);
        cover = std::make_unique<BreakCoverScreens>(services);
    }

    void TearDown() override
    {
        // cover is null when SetUp skipped or stopped early, and TearDown runs even then.
        if (cover)
            cover->removeAll();
    }

    LogCapture log;
    Stripes stripes;
    std::shared_ptr<ScreenPhotographer> photographer;
    std::unique_ptr<SceneCatalogue> catalogue;
    // Declared after catalogue and so destroyed before it, which matters because the cover's
    // sceneOfVariant callback reads catalogue.
    std::unique_ptr<BreakCoverScreens> cover;
};

struct Row {
    ScreenEffect effect;
    // Of the screen's pixels, at least this share is the effect's.
    double drawn;
    // A line the cover's recipe leads to; none: none to look for.
    const char* line;
    // Photographs of the screen: the cover's still, and the scene's own.
    int photographs;
};
// The parent passes the index of a row to the child, so the value 1 plays the real ripple. A new
// row gets its own child run without further change.
const Row kRows[] = {
    {ScreenEffect::drawnRipple, 0.01, nullptr, 1},
    // Over the photo of the stripes, which it bends.
    {ScreenEffect::realRipple, 0.05, "Real ripple first frame", 2},
    // Until its glass drawing lands, the catalogue's stand-in draws nothing over the photo.
    {ScreenEffect::rainOnGlass, 0, nullptr, 1},
    {ScreenEffect::cloudyFog, 0.05, "Cloudy fog first frame", 2},
    {ScreenEffect::fireflies, 0.001, nullptr, 1},
    {ScreenEffect::snowfall, 0.002, nullptr, 1},
    {ScreenEffect::wildfire, 0.02, "Wildfire first frame", 1},
    {ScreenEffect::codeRain, 0.01, nullptr, 1},
    {ScreenEffect::lighthouse, 0.01, nullptr, 1},
    // The still red alert inside the breathing: the director's would be the moving one.
    {ScreenEffect::redAlert, 0.5, "Red alert (still) first frame", 1},
};

TEST_F(CoverScenesOnDisplay, EachEffectPlaysOnTheCoverInItsCoverRecipe)
{
    // Taken before the cover goes up: the stripes alone, against which each later shot is
    // compared.
    const QImage desktop = rootImage();
    // Text that is not a number reads as 0 and would play the first row.
    const int only = qEnvironmentVariableIntValue(kChildSwitch);
    ASSERT_LT(only, int(std::size(kRows)));
    {
        const Row& row = kRows[only];
        const QString expected = row.line ? QString::fromUtf8(row.line) : QString();
        const QString name = QString::fromUtf8(toString(row.effect));
        SCOPED_TRACE(name.toStdString());
        // The photographs are counted from the log further down, so lines from SetUp must not be
        // among them.
        log.clear();
        BreakCoverScreens::Build build;
        build.effect = row.effect;
        build.atOnce = true;
        build.level = coverLevel(row.effect);
        build.secondsSinceShown = 20;
        cover->putUp(build);
        ASSERT_EQ(cover->windows().size(), 1u);
        BreakCoverTimeline::Levels levels;
        levels.effect = 1;
        // The test plays the timeline's part: each poll applies the full effect level again and
        // then asks whether the effect has arrived.
        const auto tick = [&] {
            cover->applyLevels(levels, 0);
            return cover->hasEffect();
        };
        // Preparing a scene may involve a photo and slow drawing, hence a whole minute before this
        // counts as a failure.
        ASSERT_TRUE(testing::becomes(tick, 60000)) << "no effect on the cover";
        EXPECT_TRUE(cover->windows()[0]->effectView()) << "its view stands in the window";
        QImage shot;
        double share = 0;
        // Heavy scenes on a software renderer take a while for their first frames.
        testing::becomes([&] {
            tick();
            shot = rootImage();
            share = changedShare(desktop, shot);
            // For a row with a share of 0 the floor of 1e-9 still asks for one changed sample, as
            // one in 30000 is far above it. If nothing changes, the wait just runs out. With a
            // line to look for, both the share and the line must be there.
            return share >= std::max(row.drawn, 1e-9) && (expected.isEmpty() || [&] {
                for (const QString& line : log.messages(kEffects))
                    if (line.startsWith(expected))
                        return true;
                return false;
            }());
        }, 20000);
        testing::saveRender(shot, QStringLiteral("cover_scene_") + name);
        // The result of the wait is not used. The checks from here on judge the last shot and the
        // log, so a timeout is reported as the part that was missing.
        EXPECT_GE(share, row.drawn) << "drawn share " << share;
        const std::vector<QString> lines = log.messages(kEffects);
        // The number has to match exactly, so a recipe that takes one photo too many fails as well
        // as one that takes none.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                      [](const QString& line) { return line.startsWith(QStringLiteral("Photographed 1 screen(s)")); }),
            row.photographs);
        if (!expected.isEmpty()) {
            const bool found = std::any_of(
                lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(expected); });
            EXPECT_TRUE(found) << row.line << " in:\n"
                               << QStringList(lines.begin(), lines.end()).join(u'\n').toStdString();
        }
    }
}

TEST(CoverScenesX11, TheTenEffectsOnACoverOfOurOwnDisplay)
{
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    const QString missing = testing::missingTool({"Xvfb", "xrandr", "xcompmgr"});
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    testing::PrivateDisplay display(QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.setMonitor(QStringLiteral("M"), QStringLiteral("800/200x600/150+0+0"), QStringLiteral("screen")));
    // Up before the children start, because their SetUp waits five seconds at most for a
    // compositor. It is declared after display and so ends before it.
    testing::DisplayCompositor compositor(display);
    ASSERT_TRUE(compositor.isUp());
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE(toString(kRows[i].effect));
        const auto child
            = display.runThisBinary(QStringLiteral("CoverScenesOnDisplay.*"), kChildSwitch, QString::number(i));
        // One, because the fixture has a single test. A failure here does not end the loop, so the
        // remaining effects still get their runs.
        EXPECT_TRUE(child.passed(1)) << "exit " << child.exitCode << ": " << child.output.toStdString();
    }
}

} // namespace
} // namespace quillet
