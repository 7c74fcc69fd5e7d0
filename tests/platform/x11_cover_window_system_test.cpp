// The cover's window-system calls on a real X server (Xvfb with openbox): the
// keyboard grab refused while another program holds the keyboard and its keys
// read before the toolkit sees them, the empty and full input region, and the
// stacking watch that tells when another window came up over ours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/linux/x11_cover_window_system.h"
#include "tests/support/other_x_client.h"
#include "tests/support/private_display.h"
#include "tests/support/root_stack.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

// Set in the environment of the child run by the parent test. Fixture tests skip without it and
// the parent skips with it, so the child never starts a child of its own.
constexpr const char* kChildSwitch = "QUILLET_X11_COVER_WINDOWS_CHILD";

// Blocks until xdotool has exited, without running this program's event loop; the keys it sent
// wait until the test handles events.
bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

// Counts the keys the toolkit delivers to it.
class Plain final : public QWidget {
public:
    explicit Plain(Qt::WindowFlags flags = {}) : QWidget(nullptr, flags) { setGeometry(100, 100, 300, 200); }
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// show() only asks for the window; the server maps it later. A grab needs a viewable window, so
// this waits for the expose.
bool shownOnServer(QWidget& window)
{
    window.show();
    return testing::becomes([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
}

// The window's input region as the server has it, read on a connection of our own.
std::vector<xcb_rectangle_t> inputRegion(xcb_window_t window)
{
    // A null name takes the display from the DISPLAY variable. Without a reply the list stays
    // empty, just as for an empty region.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    auto* reply = xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_INPUT), nullptr);
    std::vector<xcb_rectangle_t> out;
    if (reply) {
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply);
        out.assign(rects, rects + xcb_shape_get_rectangles_rectangles_length(reply));
        std::free(reply);
    }
    xcb_disconnect(c);
    return out;
}

// The root's children, topmost first.
std::vector<xcb_window_t> stackTopFirst()
{
    std::vector<xcb_window_t> out = testing::rootStack();
    std::reverse(out.begin(), out.end());
    return out;
}

class CoverWindowSystemOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only inside the X11 test below";
        // winId() is an X window id only on the xcb platform.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
    X11CoverWindowSystem system;
};

// Walks one keyboard through its owners: refused for an unmapped window, refused while other holds
// it, taken, given back, and at last lost by unmapping.
TEST_F(CoverWindowSystemOnDisplay, TheKeyboardIsRefusedWhileAnotherProgramHoldsItAndItsKeysComeFirstToUs)
{
    Plain window;
    Plain hidden;
    // winId() creates the native window without showing it, so the server knows it but it is not
    // viewable.
    hidden.winId();
    ASSERT_TRUE(shownOnServer(window));
    std::vector<CoverWindowSystem::KeyPress> keys;
    const auto onKey = [&](const CoverWindowSystem::KeyPress& key) { keys.push_back(key); };

    EXPECT_EQ(system.grabKeyboard(hidden.winId(), onKey).error(), KeyboardGrabError::notViewable);

    testing::OtherXClient other;
    ASSERT_TRUE(other.holdKeyboard());
    const auto refused = system.grabKeyboard(window.winId(), onKey);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), KeyboardGrabError::alreadyGrabbed);
    EXPECT_FALSE(system.holdsKeyboard(window.winId()));

    other.letKeyboardGo();
    ASSERT_TRUE(system.grabKeyboard(window.winId(), onKey));
    EXPECT_TRUE(system.holdsKeyboard(window.winId()));
    EXPECT_FALSE(other.holdKeyboard()) << "ours is a real grab";

    struct Case {
        const char* keys;
        bool escape;
        bool control;
        char32_t character;
    };
    // character is the key without Shift, so shift+w gives 'w', and 0 stands for a key without a
    // character, as with F5.
    const Case cases[] = {
        {"Escape", true, false, 0},
        {"ctrl+q", false, true, U'q'},
        {"ctrl+comma", false, true, U','},
        {"shift+w", false, false, U'w'},
        {"F5", false, false, 0},
    };
    for (const Case& c : cases) {
        keys.clear();
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QLatin1String(c.keys)}));
        ASSERT_TRUE(testing::becomes([&] { return !keys.empty(); })) << c.keys;
        // ctrl+q also presses the Control key. Waiting a little longer lets a wrongly counted
        // second press show up before the size is checked.
        testing::runEventsFor(50);
        ASSERT_EQ(keys.size(), 1u) << c.keys << ": one press, its modifiers are none";
        EXPECT_EQ(keys[0].escape, c.escape) << c.keys;
        EXPECT_EQ(keys[0].control, c.control) << c.keys;
        EXPECT_EQ(keys[0].character, c.character) << c.keys;
    }
    EXPECT_EQ(window.keys, 0) << "the toolkit saw keys of the grab";

    system.releaseKeyboard(window.winId());
    EXPECT_FALSE(system.holdsKeyboard(window.winId()));
    keys.clear();
    ASSERT_TRUE(other.holdKeyboard()) << "the keyboard went back";
    // Let go again, or the grab below would be refused as alreadyGrabbed.
    other.letKeyboardGo();

    // An unmapped window loses its grab with it.
    ASSERT_TRUE(system.grabKeyboard(window.winId(), onKey));
    // The server ends a grab when its window stops being viewable, so holdsKeyboard has to notice
    // without a releaseKeyboard.
    window.hide();
    EXPECT_TRUE(testing::becomes([&] { return !system.holdsKeyboard(window.winId()); }));
}

TEST_F(CoverWindowSystemOnDisplay, AKeyHeldSinceBeforeTheGrabIsNoPressUntilLetGoAndPressedAgain)
{
    Plain window;
    ASSERT_TRUE(shownOnServer(window));
    std::vector<CoverWindowSystem::KeyPress> keys;
    // Pressed and left down, so the server goes on repeating j into the grab.
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("j")}));
    testing::runEventsFor(100);
    // The press itself may have reached the window before the grab.
    const int before = window.keys;
    ASSERT_TRUE(system.grabKeyboard(window.winId(), [&](const CoverWindowSystem::KeyPress& key) { keys.push_back(key); }));
    // Long past the server's repeat delay.
    testing::runEventsFor(1200);
    EXPECT_TRUE(keys.empty()) << keys.size() << " presses of a key held before the grab";
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("j")}));
    testing::runEventsFor(100);
    EXPECT_TRUE(keys.empty());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("j")}));
    ASSERT_TRUE(testing::becomes([&] { return !keys.empty(); }));
    EXPECT_EQ(keys[0].character, U'j');
    EXPECT_EQ(window.keys, before) << "the toolkit saw keys of the grab";
    system.releaseKeyboard(window.winId());
}

TEST_F(CoverWindowSystemOnDisplay, TheInputRegionIsEmptyOrTheWholeWindow)
{
    // Bypassing the window manager keeps openbox from framing or resizing the window, so its size
    // stays the 300 by 200 set in the constructor.
    Plain window(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.winId();
    // Set before the window is mapped, to show that the empty region survives being shown.
    system.setTakesInput(window.winId(), false);
    ASSERT_TRUE(shownOnServer(window));
    EXPECT_TRUE(inputRegion(window.winId()).empty());
    system.setTakesInput(window.winId(), true);
    // Read at once from another connection, with no events run between, so setTakesInput must have
    // got its request to the server by the time it returns.
    const auto region = inputRegion(window.winId());
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0].width, 300);
    EXPECT_EQ(region[0].height, 200);
}

TEST_F(CoverWindowSystemOnDisplay, AnotherWindowMappedOverOursIsToldAndOurOwnRaisesAreNot)
{
    Plain ours(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(shownOnServer(ours));
    const quintptr id = ours.winId();
    system.raise(id);
    int covered = 0;
    // The first function names the windows to watch over, the second runs when another one came up
    // above them. It raises id again, which changes the stacking once more; were that raise
    // counted, covered would keep climbing.
    auto watch = system.watchStacking([&] { return std::vector<quintptr> {id}; },
        [&] {
            ++covered;
            system.raise(id);
        });
    ASSERT_TRUE(watch);
    // Waits until our own raise has taken effect, then shows that it did not count.
    ASSERT_TRUE(testing::becomes([&] { return !stackTopFirst().empty() && stackTopFirst().front() == id; }));
    testing::runEventsFor(200);
    EXPECT_EQ(covered, 0);

    // Another program's unmanaged window lands on top when it maps.
    testing::OtherXClient other;
    const xcb_window_t theirs = other.mapWindow(120, 120, 200, 100);
    ASSERT_TRUE(testing::becomes([&] { return covered == 1; })) << "no word of the window that came up";
    EXPECT_TRUE(testing::becomes([&] { return stackTopFirst().front() == id; })) << "raised again on top";
    // And when it is raised again.
    other.raise(theirs);
    ASSERT_TRUE(testing::becomes([&] { return covered == 2; }));
    EXPECT_TRUE(testing::becomes([&] { return stackTopFirst().front() == id; }));
    testing::runEventsFor(300);
    system.raise(id);
    testing::runEventsFor(300);
    EXPECT_EQ(covered, 2) << "our own raise counted as another window's";

    // A window that stays below ours is no news.
    QProcess managed;
    // xmessage is an ordinary window managed by openbox and stays beneath ours; the stacking
    // changes, yet covered does not.
    managed.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+150+150"),
                                                  QStringLiteral("below the cover")});
    ASSERT_TRUE(managed.waitForStarted(5000));
    testing::runEventsFor(800);
    EXPECT_EQ(stackTopFirst().front(), id);
    EXPECT_EQ(covered, 2);

    // Destroying the watch ends it. theirs may now stay on top, as nothing raises id again.
    watch.reset();
    other.raise(theirs);
    testing::runEventsFor(300);
    EXPECT_EQ(covered, 2) << "an ended watch still hears";
    managed.kill();
    managed.waitForFinished(5000);
}

// The parent side: a display of our own with openbox.
TEST(X11CoverWindowSystem, OnARealDisplay)
{
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    // Checked before the display is started, so a machine without these tools skips and does not
    // fail.
    for (const char* name : {"Xvfb", "openbox", "xdotool", "xmessage"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            GTEST_SKIP() << name << " is not installed";
    testing::PrivateDisplay display(QStringLiteral("800x600x24"));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());
    // Runs this same test program again on the private display with only the fixture's tests
    // selected.
    const auto child = display.runThisBinary(QStringLiteral("CoverWindowSystemOnDisplay.*"), kChildSwitch);
    ASSERT_TRUE(child.finished) << child.output.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    // Skipped tests also leave the exit code at 0, so the count proves that they ran. It has to
    // change with the number of fixture tests.
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 4 tests."))) << child.output.toStdString();
}

} // namespace
} // namespace quillet
