// The program's own drawings of the alarms and the drawn ripple, played
// through the stage on a real X server with a compositor: the QPainter
// backing (red alert) and the GL backing (lighthouse, drawn ripple) both let
// the root show through where they draw little. The compositor paints the
// root its own grey, so the ground is read first.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWindow>


#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/effect_makers.h"
#include "effects/effect_stage.h"
#include "platform/fake/log_capture.h"
#include "platform/linux/linux_hot_keys.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/linux/x11_show_input.h"
#include "platform/linux/x11_window_hints.h"
#include "platform/main_schedule.h"
#include "tests/support/display_compositor.h"
#include "tests/support/private_display.h"
#include "tests/support/renders.h"
#include "tests/support/root_image.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

constexpr const char* kChildSwitch = "QUILLET_ALARMS_X11_CHILD";

int brightness(const QColor& c) { return c.red() + c.green() + c.blue(); }

bool near(const QColor& a, const QColor& b, int slack = 14)
{
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack
        && std::abs(a.blue() - b.blue()) <= slack;
}

std::string named(const QColor& c) { return c.name().toStdString(); }

class AlarmsOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only inside the X11 test below";
        ASSERT_TRUE(testing::becomes([] { return X11WindowHints().hasCompositor(); }));
        EffectStage::Services services;
        services.hotKeys = std::make_shared<LinuxHotKeys>();
        services.screens = std::make_shared<QtScreens>();
        services.clock = std::make_shared<SystemFocusClock>();
        services.schedule = mainThreadSchedule();
        services.input = std::make_shared<X11ShowInput>();
        services.hasCompositor = [] { return X11WindowHints().hasCompositor(); };
        services.markWindow = &X11ShowInput::markAsOverlay;
        stage = std::make_unique<EffectStage>(services);
        testing::runEventsFor(300);
        ground = testing::rootImage(1280, 720).pixelColor(20, 700);
    }
    void TearDown() override
    {
        if (stage && stage->hasShow())
            stage->stop("test");
    }

    // The root as it shows with the scene playing well past its fade-in.
    QImage playAndGrab(SceneKind kind, bool still, const QString& name)
    {
        const auto scene = catalogue.makeScene({kind, still, std::nullopt}, false);
        stage->play(scene, std::nullopt, std::nullopt, false, false, 6);
        EXPECT_TRUE(stage->hasShow());
        EXPECT_EQ(stage->showScreenCount(), 1u);
        testing::runEventsFor(1200);
        const QImage shot = testing::rootImage(1280, 720);
        testing::saveRender(shot, name);
        stage->stop("test");
        testing::runEventsFor(200);
        return shot;
    }

    LogCapture log; // keeps the shows' lines out of the output
    QColor ground;
    SceneCatalogue catalogue {EffectMakers::make()};
    std::unique_ptr<EffectStage> stage;
};

TEST_F(AlarmsOnDisplay, RedAlertVeilsTheScreenInRedAndGlowsAtTheIsland)
{
    const QImage shot = playAndGrab(SceneKind::redAlert, true, QStringLiteral("alarms_x11_red_alert"));
    const QColor corner = shot.pixelColor(20, 700);
    // The veil's colour at 0.62 over the ground.
    const QColor veiled(int(0.08 * 0.62 * 255 + 0.38 * ground.red()), int(0.38 * ground.green()),
        int(0.015 * 0.62 * 255 + 0.38 * ground.blue()));
    EXPECT_TRUE(near(corner, veiled, 6)) << named(corner) << " over " << named(ground);
    const QColor island = shot.pixelColor(640, 40);
    EXPECT_GT(island.red(), 2 * island.blue()) << named(island);
    EXPECT_GT(island.red(), 150) << named(island);
}

TEST_F(AlarmsOnDisplay, TheLighthouseShinesFromTheIslandOverTheRoot)
{
    const QImage shot = playAndGrab(SceneKind::lighthouse, true, QStringLiteral("alarms_x11_lighthouse"));
    EXPECT_TRUE(near(shot.pixelColor(20, 700), ground)) << named(shot.pixelColor(20, 700));
    EXPECT_TRUE(near(shot.pixelColor(1260, 700), ground)) << named(shot.pixelColor(1260, 700));
    const QColor lamp = shot.pixelColor(640, 14);
    EXPECT_GT(brightness(lamp), 650) << named(lamp);
    // Along the still beams, each side.
    for (int dx : {-200, 200}) {
        const QColor beam = shot.pixelColor(640 + dx, 14 + 12);
        EXPECT_GT(brightness(beam), brightness(ground) + 120) << dx << ": " << named(beam);
    }
    EXPECT_LT(brightness(shot.pixelColor(640, 400)), brightness(ground) + 60) << "below the lamp mostly root";
}

TEST_F(AlarmsOnDisplay, TheDrawnRippleRingsTheIsland)
{
    const QImage shot = playAndGrab(SceneKind::drawnRipple, true, QStringLiteral("alarms_x11_drawn_ripple"));
    // The first still ring: 0.16 of 1.155 times the farthest corner.
    const double radius = 0.16 * 1.155 * std::hypot(640.0, 720.0 - 32.0);
    for (double angle : {0.6, 1.5708, 2.5}) {
        const QColor crest = shot.pixelColor(int(640 + radius * std::cos(angle)), int(32 + radius * std::sin(angle)));
        EXPECT_GT(brightness(crest), brightness(ground) + 80) << angle << ": " << named(crest);
    }
    EXPECT_TRUE(near(shot.pixelColor(20, 700), ground, 20)) << named(shot.pixelColor(20, 700));
}

// The parent side: a display of our own with a compositor.
TEST(AlarmsX11, PlayThroughTheStageUnderACompositor)
{
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    const QString missing = testing::missingTool({"Xvfb", "xcompmgr"});
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    testing::PrivateDisplay display(QStringLiteral("1280x720x24"));
    ASSERT_TRUE(display.isUp());
    testing::DisplayCompositor compositor(display);
    ASSERT_TRUE(compositor.isUp());
    const auto child = display.runThisBinary(QStringLiteral("AlarmsOnDisplay.*"), kChildSwitch);
    ASSERT_TRUE(child.finished) << child.output.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 3 tests."))) << child.output.toStdString();
}

} // namespace
} // namespace quillet
