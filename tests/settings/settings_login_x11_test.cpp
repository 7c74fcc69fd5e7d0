// A newcomer on a real X server opens the settings, finds Open at login on
// the General pane and turns it on: the desktop's autostart then starts us.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "platform/linux/xdg_autostart_login_item.h"
#include "settings/general_pane.h"
#include "settings/settings_root_view.h"
#include "settings/settings_window_controller.h"
#include "tests/settings/settings_rig_support.h"
#include "tests/support/private_display.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using namespace quillet::testing;

// Splits the two tests between two processes of the same binary. The first runs only where this
// variable is set, the second only where it is not, so the child never starts a child of its own.
constexpr const char* kChildSwitch = "QUILLET_SETTINGS_LOGIN_CHILD";

// Blocks for up to 20 seconds without running our event loop, and returns both output streams
// joined, standard output first.
QString run(const QString& tool, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(20000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

TEST(SettingsLoginOnX11, ANewcomerTurnsOnOpenAtLogin)
{
    if (!qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP() << "runs only inside the test below";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString program = QCoreApplication::applicationFilePath();
    XdgAutostartLoginItem item(program);
    // No entry may exist beforehand, or the file found after the click would prove nothing.
    ASSERT_FALSE(QFile::exists(item.userEntryPath()));

    SettingsRig rig;
    SettingsContext context = rig.context();
    // Replaces the rig's fake with the real item before the controller gets the context. The item
    // is declared earlier than the controller and so outlives it.
    context.loginItem = &item;
    SettingsWindowController controller(context);
    controller.show();
    QWidget& window = *controller.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(controller.pane(), SettingsPane::general);
    auto* pane = controller.rootView().page()->findChild<GeneralPane*>();
    ASSERT_NE(pane, nullptr);
    QCheckBox* box = pane->openAtLogin();
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());

    // Screen coordinates, because xdotool moves the server's real pointer. Eight pixels from the
    // left edge lands on the check mark's square.
    const QPoint at = box->mapToGlobal(QPoint(8, box->height() / 2));
    run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    // The click arrives through the X server after xdotool has ended, so the state has to be
    // waited for.
    EXPECT_TRUE(becomes([&] { return box->isChecked(); }));
    ASSERT_TRUE(QFile::exists(item.userEntryPath()));
    EXPECT_FALSE(pane->errorText()->isVisible());

    int valid = -1;
    const QString complaints = run("desktop-file-validate", {item.userEntryPath()}, &valid);
    EXPECT_EQ(valid, 0) << complaints.toStdString();
    // The dry run prints the commands that autostart would run for this desktop without starting
    // them, and our program's path must be among them.
    EXPECT_TRUE(run("dex", {"-a", "-e", "Openbox", "-d"}).contains("Executing command: " + program));
}

TEST(SettingsLoginX11, UnderOpenbox)
{
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    // A machine without one of these tools skips the test instead of failing it.
    for (const char* tool : {"xdotool", "desktop-file-validate", "dex"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    }
    PrivateDisplay display(QStringLiteral("1280x1024x24"));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());
    const auto child = display.runThisBinary(QStringLiteral("SettingsLoginOnX11.*"), kChildSwitch);
    EXPECT_TRUE(child.passed(1)) << child.output.toStdString();
}

} // namespace
} // namespace quillet
