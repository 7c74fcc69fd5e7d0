// The stage on a real X server (Xvfb with openbox, two monitors): its windows
// cover each screen, let clicks through and take no focus; Esc from the
// keyboard ends the show; a key someone else holds leaves it without Esc; a
// handed-over show keeps drawing; and what the screen looks like with and
// without a compositor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "effects/effect_stage.h"
#include "platform/fake/log_capture.h"
#include "platform/linux/linux_hot_keys.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/linux/x11_show_input.h"
#include "platform/linux/x11_window_hints.h"
#include "platform/main_schedule.h"
#include "tests/support/below_window.h"
#include "tests/support/display_parent_fixture.h"
#include "tests/support/other_x_client.h"
#include "tests/support/private_display.h"
#include "tests/support/renders.h"
#include "tests/support/root_image.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::OtherXClient;

// "bare" or "composited": the child run and what the parent started.
constexpr const char* kChildSwitch = "QUILLET_STAGE_X11_CHILD";
// The two colours tell the two display modes apart in screenshots: their red differs by only 10,
// inside the usual slack of near(), but green differs by 70 and blue by 160, so a pixel can't
// match both. The expected blends in the tests are worked out from these values and change with
// them.
const QColor kBelow(40, 90, 220);
const QColor kStill(30, 160, 60);

// Blocks for up to five seconds and returns what the program printed. A tool that can't start
// gives an empty string, so the checks that look for a given text in the output then fail.
QString tool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Returns the whole line xprop prints, name and type included, so callers look for a part of it or
// at its end rather than compare it whole.
QString xprop(const QWidget& window, const char* property)
{
    return tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QLatin1String(property)});
}

// Compares channel by channel, with the slack itself still allowed: at 12, a red of 42 matches 30
// and 43 does not.
bool near(const QColor& a, const QColor& b, int slack = 12)
{
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack
        && std::abs(a.blue() - b.blue()) <= slack;
}

// A clear view with a half-transparent red square in its middle.
class SquareView final : public QWidget {
protected:
    // Paints the square only and leaves all other pixels alone, so whatever lies behind the view
    // decides their colour. On the 1600x900 screen the square spans about 700 to 900 across and
    // 350 to 550 down: the tests sample 800,450 inside it and 550,650 outside.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(rect().center() - QPoint(100, 100), QSize(200, 200)), QColor(255, 0, 0, 128));
    }
};

// Counts starts and stops for the tests. The view belongs to its Qt parent while it has one and to
// this object otherwise; the QPointer turns null if a parent deletes the view first.
class Square final : public EffectSurface {
public:
    Square() : view_(new SquareView) {}
    ~Square() override
    {
        // Only a view without a parent is deleted here. One still inside a window goes with that
        // window, and deleting it here too would pull it out from under its owner.
        if (view_ && !view_->parent())
            delete view_.data();
    }
    QWidget* view() override { return view_; }
    void start() override { ++starts; }
    void leavingChanged() override {}
    void stop() override { ++stops; }
    int starts = 0;
    int stops = 0;

private:
    QPointer<QWidget> view_;
};

class StageOnDisplay : public ::testing::Test {
protected:
    // Skipping or failing here keeps the test body from running, so the bodies can use the stage
    // without a null check.
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only inside the X11 tests below";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The expected positions in the tests need both monitors, so nothing starts until Qt
        // reports exactly two.
        ASSERT_TRUE(testing::becomes([] { return QGuiApplication::screens().size() == 2; }))
            << QGuiApplication::screens().size() << " screens";

        EffectStage::Services services;
        services.hotKeys = hotKeys;
        services.screens = screens;
        services.clock = std::make_shared<SystemFocusClock>();
        services.schedule = mainThreadSchedule();
        services.input = input;
        services.hasCompositor = [] { return X11WindowHints().hasCompositor(); };
        services.markWindow = &X11ShowInput::markAsOverlay;
        // The same small image serves for either screen. Being one flat colour, it looks the same
        // at any scale, so a pixel check needs no exact position.
        services.stillOfScreen = [](std::uint32_t) -> std::optional<QImage> {
            QImage still(64, 36, QImage::Format_RGB32);
            still.fill(kStill);
            return still;
        };
        stage = std::make_unique<EffectStage>(services);

        // The window below is up and active before any show starts, so that a test can tell
        // whether a show took the focus from it.
        below.show();
        ASSERT_TRUE(testing::becomes([this] { return below.isVisible() && below.windowHandle()->isExposed(); }));
        below.activateWindow();
        // Activation goes through the window manager and comes back as events, hence the pause
        // before a test reads the active window.
        testing::runEventsFor(300);
    }

    // The fixture keeps a reference to each surface it makes, so the counters can still be read
    // after a show is gone. The list is never emptied: a second show in one test appends its
    // surfaces after those of the first.
    ScreenEffectScene scene()
    {
        ScreenEffectScene scene;
        scene.name = "Test show";
        scene.exitDuration = 0.5;
        scene.makeSurface = [this](const EffectScreen&, EffectClock&) {
            auto surface = std::make_shared<Square>();
            surfaces.push_back(surface);
            return surface;
        };
        return scene;
    }

    // A surface counts only while its view sits in a window, which leaves out those of stopped or
    // handed-over shows. The view itself must still exist, so this relies on the stage detaching
    // views before it destroys their windows.
    std::vector<QWidget*> showWindows() const
    {
        std::vector<QWidget*> out;
        for (const auto& surface : surfaces)
            if (surface->view()->parent())
                out.push_back(surface->view()->window());
        return out;
    }

    // True only if xdotool ran and exited with 0. The call blocks without running this process's
    // event loop, so the effect of the input shows only once a test waits with becomes() or
    // runEventsFor().
    bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

    LogCapture log;
    std::shared_ptr<LinuxHotKeys> hotKeys = std::make_shared<LinuxHotKeys>();
    std::shared_ptr<QtScreens> screens = std::make_shared<QtScreens>();
    std::shared_ptr<X11ShowInput> input = std::make_shared<X11ShowInput>();
    std::vector<std::shared_ptr<Square>> surfaces;
    testing::BelowWindow below {kBelow};
    // Declared last so that it is destroyed first, while the window below, the surfaces and the
    // services it was given are still there.
    std::unique_ptr<EffectStage> stage;
};

TEST_F(StageOnDisplay, BareCoversEachScreenLetsClicksThroughAndStopsOnEsc)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("bare"))
        GTEST_SKIP();
    // Read before the show starts, to compare with the same query once its windows are up.
    const QString active = tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});

    stage->play(scene());
    ASSERT_EQ(stage->showScreenCount(), 2u);
    const auto windows = showWindows();
    ASSERT_EQ(windows.size(), 2u);
    ASSERT_TRUE(testing::becomes([&] { return windows[0]->windowHandle()->isExposed() && windows[1]->windowHandle()->isExposed(); }));
    testing::runEventsFor(500);
    // The geometries are those of monitors A and B as StageX11 sets them up, in that order.
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, 1600, 900));
    EXPECT_EQ(windows[1]->geometry(), QRect(1600, 0, 1280, 800));
    const QString state = xprop(*windows[1], "_NET_WM_STATE");
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_STICKY"))) << state.toStdString();
    // 4294967295 is 0xFFFFFFFF, the value that puts a window on all desktops.
    EXPECT_TRUE(xprop(*windows[1], "_NET_WM_DESKTOP").endsWith(QStringLiteral("4294967295")));
    EXPECT_TRUE(xprop(*windows[1], "WM_HINTS").contains(QStringLiteral("False"))) << "never given the input focus";
    EXPECT_EQ(tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}), active)
        << "the active window stays active";
    EXPECT_TRUE(hotKeys && stage->escape().isRegistered());

    // Without a compositor the still lies under the clear parts.
    const QImage shot = testing::rootImage(2880, 900);
    testing::saveRender(shot, QStringLiteral("stage_x11_bare"));
    EXPECT_TRUE(near(shot.pixelColor(150, 150), kStill)) << shot.pixelColor(150, 150).name().toStdString();
    EXPECT_TRUE(near(shot.pixelColor(550, 650), kStill)) << "the still hides the window below";
    // Half of 255 plus half of the still's 30 gives about 142 for red; green and blue are half of
    // 160 and 60.
    EXPECT_TRUE(near(shot.pixelColor(800, 450), QColor(142, 80, 30), 30))
        << "red at half over the still: " << shot.pixelColor(800, 450).name().toStdString();

    // A click goes through to the window below and brings up the notice.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("550"), QStringLiteral("650"),
        QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(testing::becomes([&] { return below.presses == 1; })) << "the overlay swallowed the click";
    ASSERT_TRUE(testing::becomes([&] { return stage->notice().isShowing(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("2000"), QStringLiteral("300"),
        QStringLiteral("click"), QStringLiteral("1")}));
    // The notice is already showing on the first monitor, so isShowing() would be true at once;
    // its position tells when it has moved to the second.
    ASSERT_TRUE(testing::becomes([&] { return stage->notice().window()->geometry().center().x() > 1600; }));
    // The centre of monitor B: half of 1280 past its left edge at 1600, and half of its height of
    // 800.
    EXPECT_NEAR(stage->notice().window()->geometry().center().x(), 1600 + 640, 2);
    EXPECT_NEAR(stage->notice().window()->geometry().center().y(), 400, 2);
    testing::runEventsFor(600);
    testing::saveRender(testing::rootImage(2880, 900), QStringLiteral("stage_x11_notice"));
    EXPECT_TRUE(stage->isPlaying()) << "a click does not end a real show";

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(testing::becomes([&] { return !stage->hasShow(); }));
    EXPECT_TRUE(log.contains(QStringLiteral("effects"), QStringLiteral("Stopped Test show: Esc")));
    EXPECT_FALSE(stage->notice().isShown());
    EXPECT_EQ(surfaces[0]->stops, 1);
}

TEST_F(StageOnDisplay, BareEscHeldElsewherePlaysWithoutItAndAHandOverKeepsDrawing)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("bare"))
        GTEST_SKIP();
    {
        // The other client holds the key until this block closes, so the first show has to start
        // and stop inside it.
        OtherXClient other;
        ASSERT_TRUE(other.grab(0xff1b)); // Escape
        stage->play(scene());
        EXPECT_TRUE(stage->isPlaying());
        EXPECT_FALSE(stage->escape().isRegistered());
        EXPECT_TRUE(log.contains(QStringLiteral("effects"), QStringLiteral("Esc: macOS refused the hot key (10)")));
        stage->stop("test");
    }
    testing::runEventsFor(100);
    stage->play(scene());
    ASSERT_TRUE(testing::becomes([&] { return showWindows().size() == 2 && showWindows()[0]->windowHandle()->isExposed(); }));
    auto handed = stage->handOver();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->surfaces.size(), 2u);
    for (const auto& surface : surfaces) {
        // Skips the surfaces of the first show, which were stopped and are held by the fixture's
        // list alone. Those handed over have a second owner in the result. The loop must take a
        // reference, since a copy would raise each count by one.
        if (surface.use_count() < 2)
            continue;
        EXPECT_EQ(surface->stops, 0);
    }
    EXPECT_TRUE(showWindows().empty()) << "the stage closed its windows";
    EXPECT_FALSE(handed->clock->isFinished());
    EXPECT_TRUE(log.contains(QStringLiteral("effects"), QStringLiteral("Handed Test show over to the break's cover")));
    // After the hand-over the new owner has to stop the surfaces; here that is the test.
    for (auto& [id, surface] : handed->surfaces)
        surface->stop();
}

TEST_F(StageOnDisplay, BareAPreviewEndsOnAKeyOrAClickAndAShowOverAStillOnADesktopSwitch)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("bare"))
        GTEST_SKIP();
    const QString effects = QStringLiteral("effects");
    // The last argument makes this a preview, which a plain key or a click ends.
    stage->play(scene(), std::nullopt, std::nullopt, true);
    testing::runEventsFor(200);
    // Modifiers alone, as on the way to a shortcut, are no key press.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("shift"), QStringLiteral("ctrl"), QStringLiteral("alt"),
        QStringLiteral("super"), QStringLiteral("Caps_Lock"), QStringLiteral("Caps_Lock")}));
    // A fixed wait, because there is no event to wait for when nothing should happen.
    testing::runEventsFor(300);
    EXPECT_TRUE(stage->isPlaying()) << "a modifier alone ended the preview";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("a")}));
    ASSERT_TRUE(testing::becomes([&] { return !stage->hasShow(); }));
    EXPECT_TRUE(log.contains(effects, QStringLiteral("Stopped Test show: key press")));

    stage->play(scene(), std::nullopt, std::nullopt, true);
    testing::runEventsFor(200);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("550"), QStringLiteral("650"),
        QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(testing::becomes([&] { return !stage->hasShow(); }));
    EXPECT_TRUE(log.contains(effects, QStringLiteral("Stopped Test show: click")));

    // Drawn over a photo, a show ends when the desktop changes; without a
    // compositor every show is drawn over one, its own or ours.
    const QString spaceChanged = QStringLiteral("Stopped Test show: Space changed");
    // Counts the messages instead of looking for one, since the log still holds the line from the
    // first stop when the second show ends.
    auto stops = [&] {
        const auto all = log.messages(effects);
        return std::count(all.begin(), all.end(), spaceChanged);
    };
    ScreenEffectScene frozen = scene();
    frozen.freezesScreen = true;
    stage->play(scene());
    testing::runEventsFor(200);
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")}));
    ASSERT_TRUE(testing::becomes([&] { return !stage->hasShow(); }));
    EXPECT_EQ(stops(), 1);
    stage->play(frozen);
    testing::runEventsFor(200);
    // The first switch left desktop 1 current, so going to 0 is a real change again, and it leaves
    // the display as it was for the next test.
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("0")}));
    ASSERT_TRUE(testing::becomes([&] { return !stage->hasShow(); }));
    EXPECT_EQ(stops(), 2);
}

TEST_F(StageOnDisplay, CompositedTheWindowBelowShowsThroughTheClearParts)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("composited"))
        GTEST_SKIP();
    // The compositor has to be running before play(), as the check for a translucent window below
    // depends on it.
    ASSERT_TRUE(testing::becomes([] { return X11WindowHints().hasCompositor(); }));
    stage->play(scene());
    const auto windows = showWindows();
    ASSERT_EQ(windows.size(), 2u);
    ASSERT_TRUE(windows[0]->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_TRUE(testing::becomes([&] { return windows[0]->windowHandle()->isExposed(); }));
    testing::runEventsFor(800);
    const QImage shot = testing::rootImage(2880, 900);
    testing::saveRender(shot, QStringLiteral("stage_x11_composited"));
    EXPECT_TRUE(near(shot.pixelColor(550, 650), kBelow)) << shot.pixelColor(550, 650).name().toStdString();
    // The square: half red over the blue window.
    const QColor square = shot.pixelColor(800, 450);
    // Half of each channel of the window below plus half of red: (40 + 255) / 2 is about 148, 90 /
    // 2 is 45 and 220 / 2 is 110.
    EXPECT_TRUE(near(square, QColor(148, 45, 110), 25)) << square.name().toStdString();

    // Seen through, a show plays on when the desktop changes.
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")}));
    testing::runEventsFor(500);
    EXPECT_TRUE(stage->isPlaying());
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("0")}));
    testing::runEventsFor(200);
    stage->stop("test");
}

// The parent side: a display of our own with two monitors and openbox, with
// and without a compositor.
class StageX11 : public testing::DisplayParentTest {
protected:
    // The filter matches only the child's tests, so the child does not run the StageX11 tests and
    // start a display again.
    StageX11() : DisplayParentTest(kChildSwitch, QStringLiteral("StageOnDisplay.*")) {}

    void SetUp() override
    {
        // Each monitor is given as pixels/millimetres for width and height, then its offset, at 4
        // pixels per millimetre throughout. B starts at 1600, where A ends. The coordinates in the
        // child's tests are taken from this layout and must change with it.
        startDisplay({"Xvfb", "openbox", "xdotool", "xrandr", "xprop", "xcompmgr"}, QStringLiteral("2880x900x24"),
            {
                {QStringLiteral("A"), QStringLiteral("1600/400x900/225+0+0"), QStringLiteral("screen")},
                {QStringLiteral("B"), QStringLiteral("1280/320x800/200+1600+0"), QStringLiteral("none")},
            });
    }
};

// The number matches the StageOnDisplay tests that don't skip themselves in this mode: three for
// bare, one for composited. A new test there needs its count raised here.
TEST_F(StageX11, WithoutACompositor) { runChild(QStringLiteral("bare"), 3); }

TEST_F(StageX11, WithACompositor) { runChildUnderCompositor(QStringLiteral("composited"), 1); }

} // namespace
} // namespace quillet
