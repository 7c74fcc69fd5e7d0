// The settings window under a real window manager: where it opens, the
// smallest size the manager lets it take, and whether it counts as seen
// when minimised, on another desktop or hidden.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>

#include "settings/settings_window_controller.h"
#include "tests/settings/settings_rig_support.h"
#include "tests/support/private_display.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using namespace quillet::testing;

// Tells the two kinds of process apart. When it is set, the fixture's tests run and the launching
// test at the end skips itself; when it is not, it is the other way round.
constexpr const char* kChildSwitch = "QUILLET_SETTINGS_WINDOW_CHILD";

// Gives the trimmed output, which is empty if the program cannot be started. The wait blocks this
// thread without running its event loop, so the window reacts to a command only afterwards, and
// callers have to wait for the effect.
QString xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString id(const QWidget& w) { return QString::number(w.winId()); }

class SettingsWindowOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running at all, so an ordinary run does not
        // move windows on the user's own display.
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only inside the test below";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
    SettingsRig rig;
};

TEST_F(SettingsWindowOnX11, AFirstRunOpensCentredAtTheStandardSize)
{
    SettingsWindowController controller(rig.context());
    controller.show();
    QWidget& w = *controller.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(becomes([&] { return w.size() == SettingsWindowController::kStandardSize; }));
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // manhattanLength adds the horizontal and vertical offsets, so both together may come to 2 px.
    EXPECT_LE((w.geometry().center() - centre).manhattanLength(), 2) << w.geometry().x() << "," << w.geometry().y();
}

TEST_F(SettingsWindowOnX11, ASmallSavedFrameGrowsInPlaceAndTheManagerKeepsTheMinimum)
{
    rig.settings.setValue(SettingsWindowController::kFrameKey, "40 50 600 300");
    SettingsWindowController controller(rig.context());
    controller.show();
    QWidget& w = *controller.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(becomes([&] { return w.geometry() == QRect(40, 50, 680, 440); }))
        << w.geometry().x() << "," << w.geometry().y() << " " << w.width() << "x" << w.height();
    xdotool({"windowsize", id(w), "600", "300"});
    // Gives the request time to arrive. The window may have its minimum size already, and the
    // check below would then pass before the manager had done anything.
    QTest::qWait(300);
    EXPECT_TRUE(becomes([&] { return w.size() == SettingsWindowController::kMinimumSize; }))
        << w.width() << "x" << w.height();
    // Moved by the user, kept for the next run once it rests.
    xdotool({"windowmove", id(w), "70", "80"});
    // Only the position is compared. The space after 80 keeps a value such as 800 from matching.
    EXPECT_TRUE(becomes([&] {
        return rig.settings.value(SettingsWindowController::kFrameKey).toString().startsWith("70 80 ");
    })) << rig.settings.value(SettingsWindowController::kFrameKey).toString().toStdString();
}

TEST_F(SettingsWindowOnX11, CountsAsSeenOnlyWhileMappedOnTheCurrentDesktop)
{
    SettingsWindowController controller(rig.context());
    QWidget& w = *controller.window();
    int changes = 0;
    QObject::connect(&controller.navigation(), &SettingsNavigation::windowVisibleChanged, [&] { ++changes; });
    struct Step {
        const char* name;
        std::function<void()> act;
        bool seen;
        int changes;
    };
    // The steps build on each other: each starts in the state the one before left, and the counts
    // run on from the first. Each step must add exactly one signal.
    const Step steps[] = {
        {"show", [&] { controller.show(); }, true, 1},
        {"minimise", [&] { w.showMinimized(); }, false, 2},
        {"restore", [&] { controller.show(); }, true, 3},
        {"other desktop", [&] { xdotool({"set_desktop", "1"}); }, false, 4},
        {"back", [&] { xdotool({"set_desktop", "0"}); }, true, 5},
        {"hide", [&] { w.hide(); }, false, 6},
        {"show again", [&] { controller.show(); }, true, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_TRUE(becomes([&] { return controller.isWindowVisible() == s.seen; }));
        // The state was reached; this pause lets a late second change show itself, either as a
        // flip back or as one signal too many.
        QTest::qWait(200);
        EXPECT_EQ(controller.isWindowVisible(), s.seen);
        EXPECT_EQ(changes, s.changes);
    }
}

TEST_F(SettingsWindowOnX11, ShownWhileOnAnotherDesktopItComesToTheCurrentOne)
{
    SettingsWindowController controller(rig.context());
    controller.show();
    QWidget& w = *controller.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Sends only the window to the other desktop; the current desktop stays as it was.
    xdotool({"set_desktop_for_window", id(w), "1"});
    ASSERT_TRUE(becomes([&] { return !controller.isWindowVisible(); }));
    controller.show();
    EXPECT_TRUE(becomes([&] { return controller.isWindowVisible(); }));
    // Both calls give a desktop number as text, so equal answers mean the window came along.
    EXPECT_EQ(xdotool({"get_desktop_for_window", id(w)}), xdotool({"get_desktop"}));
    EXPECT_TRUE(becomes([&] { return xdotool({"getactivewindow"}) == id(w); }));
}

// Starts a private display with a window manager, then runs this same binary on it, limited to the
// fixture above and with the switch set.
TEST(SettingsWindowX11, UnderOpenbox)
{
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    PrivateDisplay display(QStringLiteral("1280x1024x24"));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());
    const auto child = display.runThisBinary(QStringLiteral("SettingsWindowOnX11.*"), kChildSwitch);
    // The number must match the count of SettingsWindowOnX11 tests, so adding or removing one
    // means changing it here.
    EXPECT_TRUE(child.passed(4)) << child.output.toStdString();
}

} // namespace
} // namespace quillet
