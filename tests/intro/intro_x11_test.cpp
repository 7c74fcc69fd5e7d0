// The intro's windows on a real X server with openbox: their stacking by our
// own restack, the keyboard, Esc, the blur's one photo, and another
// program's window taking the keyboard.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

#include "core/screen_info.h"
#include "effects/overlay_window.h"
#include "intro/intro_blur.h"
#include "intro/intro_stacking.h"
#include "intro/intro_window.h"
#include "platform/linux/qt_screen_grabber.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/linux/x11_window_stacking.h"
#include "platform/main_schedule.h"
#include "tests/support/other_x_client.h"
#include "tests/support/private_display.h"
#include "tests/support/root_image.h"
#include "tests/support/root_stack.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

// Present only in the environment of the child process that the last test starts. Its presence is
// what counts; the value is not read.
constexpr const char* kChildSwitch = "QUILLET_INTRO_X11_CHILD";
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
const QColor kDesktop(0x33, 0x66, 0x99);

// The condition is never true, so the wait runs for its full time while events are handled. Use it
// only where there is no state to wait for.
void pump(int ms) { testing::becomes([] { return false; }, ms); }

// Blocks until xdotool has ended. A failed start or a crash gives a negative result, so both count
// as false, like a non-zero exit code.
bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

// Index of the window in a stacking order that runs from the bottom up, so 0 is the lowest. A
// window that is not in the list gets order.size(), which is greater than any real place; a caller
// that compares with < must rule that out. internalWinId() is used because, unlike winId(), it
// does not create a native window as a side effect.
std::size_t place(const std::vector<xcb_window_t>& order, const QWidget* window)
{
    const auto found = std::find(order.begin(), order.end(), xcb_window_t(window->internalWinId()));
    return found == order.end() ? order.size() : std::size_t(found - order.begin());
}

bool mapped(QWidget& window)
{
    // isVisible() comes first: windowHandle() may be null before the widget has been shown.
    return testing::becomes([&] { return window.isVisible() && window.windowHandle()->isExposed(); });
}

std::vector<quintptr> ourWindows()
{
    std::vector<quintptr> ids;
    // Windows without a platform handle are passed over, since winId() would create a native
    // window for them just by being asked.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle())
            ids.push_back(quintptr(window->winId()));
    return ids;
}

// Needs a private X display with a window manager, so each test here skips itself unless the child
// switch is set. A skip in SetUp also keeps the test body from running.
class IntroOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only inside the X11 test below";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // A known solid colour on the root window gives the blur test something to compare its
        // pixels with.
        QProcess::execute(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), kDesktop.name()});
    }

    std::unique_ptr<IntroBlur> makeBlur()
    {
        IntroBlur::Services services;
        services.screens = std::make_shared<QtScreens>();
        services.grabber = std::make_shared<QtScreenGrabber>();
        services.schedule = mainThreadSchedule();
        services.clock = std::make_shared<SystemFocusClock>();
        services.ownWindows = [] { return IntroStacking::order(); };
        // The blur calls this when it has shown its windows, which puts the levels right again.
        // The callback holds the fixture's this, so the blur must go before the fixture; as a
        // local of the test body it does.
        services.shown = [this] { IntroStacking::restack(stacking); };
        return std::make_unique<IntroBlur>(std::move(services));
    }

    X11WindowStacking stacking;
};

TEST_F(IntroOnDisplay, OurRestackPutsBlurEffectsIntroAndHintInLevelOrder)
{
    auto blur = makeBlur();
    IntroWindow intro(IntroWindow::Kind::titled);
    intro.setGeometry(340, 208, 600, 384);
    IntroWindow hint(IntroWindow::Kind::hint);
    hint.setGeometry(540, 40, 200, 40);
    intro.bringForward();
    hint.bringForward();
    ASSERT_TRUE(mapped(intro));
    ASSERT_TRUE(mapped(hint));
    blur->on(0.2, false);
    ASSERT_TRUE(testing::becomes([&] { return !blur->windows().empty(); }));
    QWidget* blurWindow = blur->windows().front();
    ASSERT_TRUE(mapped(*blurWindow));

    // An effect window mapped last stands on top of them all.
    OverlayWindow effect(Rect {0, 0, double(kWidth), double(kHeight)}, false, false);
    effect.show();
    ASSERT_TRUE(mapped(effect));
    pump(200);
    // Proves that the order is wrong before the restack. Without this check the test could pass
    // although restack() did nothing.
    EXPECT_GT(place(testing::rootStack(), &effect), place(testing::rootStack(), &hint));

    IntroStacking::restack(stacking);
    ASSERT_TRUE(testing::becomes([&] {
        const auto order = testing::rootStack();
        // The last comparison matters: a missing hint would have place order.size() and still be
        // above all the others. With four windows at places 0, 1, 2 and 3 of 4 the chain holds;
        // with the hint missing, its place equals the size and the check fails. Once the hint is
        // known to be present, the smaller places must be real too.
        return place(order, blurWindow) < place(order, &effect) && place(order, &effect) < place(order, &intro)
            && place(order, &intro) < place(order, &hint) && place(order, &hint) < order.size();
    })) << "blur " << place(testing::rootStack(), blurWindow) << " effect " << place(testing::rootStack(), &effect)
        << " intro " << place(testing::rootStack(), &intro) << " hint " << place(testing::rootStack(), &hint);

    // Lowered: below every other window.
    stacking.lower(quintptr(intro.internalWinId()));
    ASSERT_TRUE(testing::becomes([&] { return place(testing::rootStack(), &intro) == 0; }));
}

TEST_F(IntroOnDisplay, TheIntroTakesTheKeyboardHearsEscAndGetsItBackOnAClick)
{
    IntroWindow intro(IntroWindow::Kind::titled);
    int escapes = 0;
    intro.setOnEscape([&] { ++escapes; });
    intro.setGeometry(340, 208, 600, 384);
    intro.bringForward();
    ASSERT_TRUE(mapped(intro));
    // The X server moves the focus in its own time, so it is polled rather than read once.
    ASSERT_TRUE(testing::becomes([&] { return testing::inputFocus() == xcb_window_t(intro.internalWinId()); }));
    EXPECT_FALSE(stacking.otherProgramHasFocus(ourWindows()));
    // No window is named, so the key goes to whichever window has the focus. The count therefore
    // shows that the intro really holds the keyboard, which an event sent straight to the widget
    // could not.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(testing::becomes([&] { return escapes == 1; }));

    // Another program's window takes the keyboard, as a password prompt does.
    testing::OtherXClient other;
    const xcb_window_t prompt = other.mapWindow(100, 100, 300, 200, false);
    // Gives the window manager time to take on the new window; windowactivate is a request to the
    // window manager, not to the window.
    pump(300);
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(prompt)}));
    ASSERT_TRUE(testing::becomes([&] { return stacking.otherProgramHasFocus(ourWindows()); }));
    EXPECT_NE(testing::inputFocus(), xcb_window_t(intro.internalWinId()));

    // A click on the intro gives the keyboard back to it.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("500"),
        QStringLiteral("click"), QStringLiteral("1")}));
    // The click at (640, 500) lies inside the intro, which covers x 340 to 939 and y 208 to 591,
    // and outside the prompt, which ends before x 400 and y 300. Moving either window means
    // choosing the point again.
    ASSERT_TRUE(testing::becomes([&] { return testing::inputFocus() == xcb_window_t(intro.internalWinId()); }));
    EXPECT_FALSE(stacking.otherProgramHasFocus(ourWindows()));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(testing::becomes([&] { return escapes == 2; }));
}

TEST_F(IntroOnDisplay, TheBlurIsPhotographedOnceWithoutTheIntroInIt)
{
    auto blur = makeBlur();
    IntroWindow intro(IntroWindow::Kind::titled);
    // White is far from the desktop's 51, 102, 153, so an intro caught in the photo would push the
    // middle pixel well past the tolerance of 12.
    intro.setGround(Qt::white);
    intro.setGeometry(340, 208, 600, 384);
    intro.bringForward();
    ASSERT_TRUE(mapped(intro));
    pump(200);
    // The intro is already on screen at this point, so it would be in the photo if the blur did
    // not keep it out.
    blur->on(0, false);
    ASSERT_TRUE(testing::becomes([&] { return !blur->windows().empty() && intro.isVisible(); }));
    QWidget* blurWindow = blur->windows().front();
    ASSERT_TRUE(mapped(*blurWindow));
    IntroStacking::restack(stacking);
    // Uncovers the blur behind the intro; otherwise the root image would show the intro itself.
    intro.hide();
    pump(300);
    // What the blur shows where the intro stood is the desktop, not the intro.
    const QImage root = testing::rootImage(kWidth, kHeight);
    ASSERT_FALSE(root.isNull());
    // The centre of where the intro stood: 340 + 600 / 2 and 208 + 384 / 2.
    const QColor middle = root.pixelColor(640, 400);
    EXPECT_NEAR(middle.red(), kDesktop.red(), 12);
    EXPECT_NEAR(middle.green(), kDesktop.green(), 12);
    EXPECT_NEAR(middle.blue(), kDesktop.blue(), 12);

    // Stepping out and back in reuses the photo.
    intro.show();
    blur->off(0.1);
    // The windows must be gone before the blur is turned on again, or the next wait would be met
    // by the old ones.
    ASSERT_TRUE(testing::becomes([&] { return blur->windows().empty(); }));
    blur->on(0, false);
    ASSERT_TRUE(testing::becomes([&] { return !blur->windows().empty(); }));
    EXPECT_EQ(blur->photographs(), 1);
}

// The parent side: a display of our own with openbox.
TEST(IntroX11, WindowsKeyboardAndBlurOnARealServer)
{
    // Keeps a child from starting a child of its own.
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    for (const char* name : {"Xvfb", "openbox", "xdotool", "xsetroot"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            GTEST_SKIP() << name << " is not installed";
    testing::PrivateDisplay display(QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());
    const auto child = display.runThisBinary(QStringLiteral("IntroOnDisplay.*"), kChildSwitch, QStringLiteral("1"));
    // The 3 matches the three IntroOnDisplay tests above; change it when one is added or removed.
    // The child's output is printed on failure, as its own messages are otherwise not seen here.
    EXPECT_TRUE(child.passed(3)) << "exit " << child.exitCode << ": " << child.output.toStdString();
}

} // namespace
} // namespace quillet
