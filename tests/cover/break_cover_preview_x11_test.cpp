// The cover's try-out on a real X server (Xvfb with openbox, two monitors L
// 1920x1080+0+0 and R 1280x800+1920+0): a real click before the windows
// catch goes through to the window below and ends the try-out, a key once
// they catch is taken from the focused window and ends it too (a key held
// since before the showing does not), one screen alone can be covered, and
// the settled words stand at the centre of each screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "cover/break_cover_preview.h"
#include "cover/break_cover_screens_adapter.h"
#include "cover/break_cover_window.h"
#include "platform/linux/qt_screen_grabber.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/linux/x11_cover_window_system.h"
#include "platform/linux/x11_input_idle.h"
#include "platform/linux/x11_window_hints.h"
#include "platform/main_schedule.h"
#include "tests/support/below_window.h"
#include "tests/support/private_display.h"
#include "tests/support/renders.h"
#include "tests/support/root_image.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

// Set by the parent test for its child run of this same binary. The fixture skips when it is unset
// and the parent test skips when it is set, so neither side's work runs in the other's process.
constexpr const char* kChildSwitch = "QUILLET_PREVIEW_X11_CHILD";
const QColor kDesktop(0x33, 0x66, 0x99);
const QColor kBelow(200, 60, 40);
// The two monitors side by side: 1920 + 1280 = 3200 wide, and as high as the taller one. R is 800
// high, so the 280 rows below it belong to no monitor.
constexpr int kWidth = 3200;
constexpr int kHeight = 1080;

// The condition never holds, so becomes gives up only once the whole time has passed.
void pump(int ms) { testing::becomes([] { return false; }, ms); }

// A negative result, which execute gives when xdotool cannot start, is false too. True says only
// that the tool ran; the tests still wait for the effect.
bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

QImage rootImage() { return testing::rootImage(kWidth, kHeight); }

// Pixels of `area` whose every channel is above 200.
int whitish(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Neither background counts: the desktop's red is 0x33, and kBelow's red is 200, which
            // is not above 200.
            count += c.red() > 200 && c.green() > 200 && c.blue() > 200;
        }
    return count;
}

class PreviewOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only inside the X11 test below";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(testing::becomes([] { return QGuiApplication::screens().size() == 2; }));
        QProcess::execute(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), kDesktop.name()});

        auto schedule = mainThreadSchedule();
        BreakCoverScreens::Services screens;
        screens.screens = std::make_shared<QtScreens>();
        screens.windowSystem = std::make_shared<X11CoverWindowSystem>();
        screens.photographer = std::make_shared<ScreenPhotographer>(
            ScreenPhotographer::Services {std::make_shared<QtScreenGrabber>(), schedule, {}, {}});
        screens.clock = std::make_shared<SystemFocusClock>();
        screens.schedule = schedule;
        screens.hasCompositor = [] { return X11WindowHints().hasCompositor(); };

        idle = std::make_shared<X11InputIdle>();
        ASSERT_EQ(idle->source(), X11InputIdle::Source::inputEvents);
        BreakCoverPreview::Services services;
        services.clock = std::make_shared<SystemFocusClock>();
        services.schedule = schedule;
        auto adapter = std::make_unique<BreakCoverScreensAdapter>(std::move(screens));
        // Taken before the move, because the adapter then belongs to services and so to the
        // preview. The pointer is good only while preview lives.
        adapter_ = adapter.get();
        services.screens = std::move(adapter);
        services.presses = idle;
        preview = std::make_unique<BreakCoverPreview>(std::move(services));
        // Counted rather than flagged, so a second call for the same showing fails the tests that
        // expect 1.
        preview->onGone = [this] { ++gone; };

        below.show();
        ASSERT_TRUE(testing::becomes([this] { return below.isVisible() && below.windowHandle()->isExposed(); }));
        below.activateWindow();
        // below must hold the focus before a showing starts, or a key that misses it would prove
        // nothing.
        ASSERT_TRUE(testing::becomes([this] { return below.isActiveWindow(); }));
        pump(300);
    }

    // Members are destroyed in reverse order, so without this the preview would outlive below and
    // gone, and onGone writes to gone. After a skipped SetUp preview is null and the reset does
    // nothing.
    void TearDown() override { preview.reset(); }

    bool mapped()
    {
        const auto windows = adapter_->screens().windows();
        // all_of holds for an empty list, so a cover with no windows is ruled out first. isVisible
        // says that the widget was shown; isExposed says that the window system has it on the
        // screen.
        return !windows.empty() && std::all_of(windows.begin(), windows.end(), [](BreakCoverWindow* w) {
            return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
        });
    }

    bool clickAt(int x, int y)
    {
        return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
            QStringLiteral("1")});
    }

    std::shared_ptr<X11InputIdle> idle;
    BreakCoverScreensAdapter* adapter_ = nullptr;
    std::unique_ptr<BreakCoverPreview> preview;
    testing::BelowWindow below {kBelow};
    int gone = 0;
};

TEST_F(PreviewOnDisplay, ARealClickBeforeCatchingGoesThroughAndEndsIt)
{
    ASSERT_TRUE(preview->show(ScreenEffect::fireflies, std::nullopt, false));
    ASSERT_EQ(adapter_->windowCount(), 2u);
    ASSERT_TRUE(testing::becomes([&] { return mapped(); }));
    // The click has to fall between the windows being exposed and catching. If that stretch is
    // already over, the test stops here.
    ASSERT_FALSE(preview->isCatching());
    ASSERT_TRUE(clickAt(800, 500));
    ASSERT_TRUE(testing::becomes([&] { return preview->isLeaving(); }, 2000)) << "the click was not heard";
    EXPECT_TRUE(testing::becomes([&] { return below.presses == 1; })) << "the click did not reach the window below";
    // Leaving and gone are two steps: isLeaving turns true at the press and isShowing turns false
    // later, so the windows and onGone are checked only after this wait.
    ASSERT_TRUE(testing::becomes([&] { return !preview->isShowing(); }, 3000));
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(adapter_->windowCount(), 0u);
}

TEST_F(PreviewOnDisplay, AKeyOnceCatchingIsTakenFromTheFocusedWindowAndEndsIt)
{
    ASSERT_TRUE(preview->show(ScreenEffect::lighthouse, std::nullopt, false));
    ASSERT_TRUE(testing::becomes([&] { return preview->isCatching(); }, 6000));
    // Catching alone does not show that a cover window has the keyboard, and without it the key
    // could still go to below. One window holding it is enough.
    ASSERT_TRUE(testing::becomes([&] {
        const auto windows = adapter_->screens().windows();
        return std::any_of(windows.begin(), windows.end(), [](BreakCoverWindow* w) { return w->isKey(); });
    }));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("k")}));
    ASSERT_TRUE(testing::becomes([&] { return preview->isLeaving(); }, 2000)) << "the key was not heard";
    ASSERT_TRUE(testing::becomes([&] { return !preview->isShowing(); }, 3000));
    // Read after the cover has gone, so a key passed on during the leaving would show here as
    // well.
    EXPECT_EQ(below.keys, 0) << "the key went on to the window below";
    // The keyboard is ours no more: the next key reaches the window again.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("k")}));
    EXPECT_TRUE(testing::becomes([&] { return below.keys == 1; }));
}

TEST_F(PreviewOnDisplay, AKeyHeldSinceBeforeTheShowingDoesNotEndItTheNextKeyDoes)
{
    // keydown without keyup leaves the key held after xdotool has exited, until the keyup further
    // down.
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("h")}));
    pump(100);
    ASSERT_TRUE(preview->show(ScreenEffect::lighthouse, std::nullopt, false));
    ASSERT_TRUE(testing::becomes([&] { return preview->isCatching(); }, 6000));
    // Past the server's repeat delay, with the keyboard ours.
    pump(1200);
    EXPECT_FALSE(preview->isLeaving()) << "a key held from before ended it";
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("h")}));
    pump(200);
    EXPECT_FALSE(preview->isLeaving());
    // The same key as before, so what counts is the fresh press and not which key it is.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("h")}));
    EXPECT_TRUE(testing::becomes([&] { return preview->isLeaving(); }, 2000));
    ASSERT_TRUE(testing::becomes([&] { return !preview->isShowing(); }, 3000));
}

TEST_F(PreviewOnDisplay, OnOneScreenOnlyThatScreenIsCovered)
{
    const auto infos = QtScreens().screens();
    ASSERT_EQ(infos.size(), 2u);
    const auto right = std::find_if(infos.begin(), infos.end(), [](const ScreenInfo& i) { return i.name == "R"; });
    ASSERT_NE(right, infos.end());
    // An empty id would reach show as std::nullopt, which covers both screens.
    ASSERT_TRUE(right->displayId);
    ASSERT_TRUE(preview->show(ScreenEffect::lighthouse, right->displayId, false));
    ASSERT_EQ(adapter_->windowCount(), 1u);
    EXPECT_EQ(adapter_->screens().windows()[0]->geometry(), QRect(1920, 0, 1280, 800));
    ASSERT_TRUE(testing::becomes([&] { return mapped(); }));
    pump(300);
    preview->end();
    // Checked with no wait, so end has to call onGone before it returns.
    EXPECT_EQ(gone, 1);
}

TEST_F(PreviewOnDisplay, SettledItsTitleStandsAtTheCentreOfEachScreen)
{
    ASSERT_TRUE(preview->show(ScreenEffect::snowfall, std::nullopt, false));
    ASSERT_TRUE(testing::becomes([&] { return preview->words().level() >= 1; }, 9000));
    pump(500);
    const QImage shot = rootImage();
    testing::saveRender(shot, QStringLiteral("preview_x11_settled"));
    // White words in the middle of each monitor, none near the edges.
    EXPECT_GT(whitish(shot, QRect(760, 470, 400, 140)), 500);
    // The box is centred on R: 1920 + 440 + 200 = 2560 is the middle of 1920 to 3200, and 330 + 70
    // = 400 is half of 800. L's box has its centre at 960, 540 in the same way.
    EXPECT_GT(whitish(shot, QRect(1920 + 440, 330, 400, 140)), 500);
    EXPECT_EQ(whitish(shot, QRect(0, 0, 400, 200)), 0);
    EXPECT_EQ(whitish(shot, QRect(1920, 600, 400, 200)), 0);
    preview->end();
    EXPECT_EQ(gone, 1);
}

// The parent side: a display of our own with two monitors and openbox.
TEST(PreviewX11, ClicksAndKeysEndTheTryOut)
{
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    for (const char* name : {"Xvfb", "openbox", "xdotool", "xrandr", "xsetroot"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            GTEST_SKIP() << name << " is not installed";
    testing::PrivateDisplay display(QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight));
    ASSERT_TRUE(display.isUp());
    // Width in pixels and millimetres, height likewise, then the offset. The output named here
    // goes to L, and R is made with none.
    ASSERT_TRUE(display.setMonitor(QStringLiteral("L"), QStringLiteral("1920/500x1080/300+0+0"), QStringLiteral("screen")));
    ASSERT_TRUE(display.setMonitor(QStringLiteral("R"), QStringLiteral("1280/340x800/200+1920+0"), QStringLiteral("none")));
    ASSERT_TRUE(display.startWindowManager());
    const auto child = display.runThisBinary(QStringLiteral("PreviewOnDisplay.*"), kChildSwitch, QStringLiteral("1"));
    // 5 is the number of PreviewOnDisplay tests, so a test added to the fixture has to raise it.
    EXPECT_TRUE(child.passed(5)) << "exit " << child.exitCode << ": " << child.output.toStdString();
}

} // namespace
} // namespace quillet
