// The real program's tray icon in a panel of a real tray (trayer) under
// openbox on a private X server: the menu opens beside the icon, never over
// it, so clicking the icon again closes the menu instead of choosing the row
// that would lie under the pointer; and letting go of the button that opened
// the menu over a row chooses nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

#include "tests/app/program_run_support.h"
#include "tests/support/private_bus.h"
#include "tests/support/private_display.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

using testing::PrivateBus;
using testing::PrivateDisplay;

class TrayMenuTest : public ::testing::TestWithParam<const char*> {
protected:
    bool panelAtBottom() const { return QLatin1String(GetParam()) == QLatin1String("bottom"); }

    void SetUp() override
    {
        if (!display.isUp())
            GTEST_SKIP() << "no X server for the test";
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            GTEST_SKIP() << "no trayer";
        ASSERT_TRUE(display.startWindowManager());
        ASSERT_TRUE(bus.isUp());
        // A home of its own per test: no lock or state carries over.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        home = QString::fromStdString((testing::throwawayHome() / ("tray-" + name)).string());
        ASSERT_TRUE(testing::makeProgramHome(home));
        QFile mode(home + QStringLiteral("/data/Quillet/timer-mode"));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        mode.write("pomodoro");
        mode.close();

        tray.setProcessEnvironment(display.environment());
        tray.setStandardOutputFile(QProcess::nullDevice());
        tray.setStandardErrorFile(QProcess::nullDevice());
        tray.start(QStringLiteral("trayer"),
            {QStringLiteral("--edge"), QString::fromLatin1(GetParam()), QStringLiteral("--align"),
                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--transparent"),
                QStringLiteral("false"), QStringLiteral("--expand"), QStringLiteral("true")});
        ASSERT_TRUE(tray.waitForStarted(5000));
        // The icon docks with the tray that owns the selection when it starts.
        ASSERT_TRUE(waitFor([&] { return !panel().isEmpty(); })) << "the tray's panel never showed";
    }

    void TearDown() override
    {
        for (QProcess* p : {&program, &tray})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    void start()
    {
        ASSERT_TRUE(
            testing::startProgram(program, testing::programEnvironment(display.environment(), home, bus.address())));
    }

    QString log()
    {
        output += QString::fromUtf8(program.readAllStandardError());
        return output;
    }

    bool waitFor(const std::function<bool()>& done, int ms = 10000)
    {
        return testing::becomesWhileReading(program, done, ms);
    }
    bool waitForLine(const QString& text) { return waitFor([&] { return log().contains(text); }); }

    QString tool(const QString& name, const QStringList& args) const
    {
        QProcess process;
        process.setProcessEnvironment(display.environment());
        process.start(name, args);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    void xdotool(const QStringList& args) const { tool(QStringLiteral("xdotool"), args); }
    void pointerAt(QPoint at) const
    {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }

    QRect geometry(const QString& window) const
    {
        const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        auto number = [&](const char* label) {
            const auto m = QRegularExpression(QString::fromUtf8(label) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
    }
    QSet<QString> visibleWindows() const
    {
        const QStringList ids = tool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("quillet")})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return QSet<QString>(ids.begin(), ids.end());
    }
    QRect panel() const
    {
        const QString id = tool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^panel$")})
                               .section(QLatin1Char('\n'), 0, 0);
        return id.isEmpty() ? QRect() : geometry(id);
    }
    // Our window docked in the tray's panel.
    QRect icon() const
    {
        const QRect tray = panel();
        for (const QString& w : visibleWindows()) {
            const QRect r = geometry(w);
            if (!r.isEmpty() && tray.contains(r))
                return r;
        }
        return {};
    }

    // The window that shows up that was not there before: the menu (its X
    // window is made anew each time it opens).
    QString newWindow(const QSet<QString>& before)
    {
        QString found;
        waitFor([&] {
            for (const QString& w : visibleWindows())
                if (!before.contains(w))
                    found = w;
            return !found.isEmpty();
        });
        return found;
    }

    PrivateDisplay display {QStringLiteral("1280x800x24")};
    // Nothing answers on it: no keyring to wait for, no StatusNotifier host,
    // so the icon docks in the X tray.
    PrivateBus bus {true};
    // Starts the program and waits for its icon to dock at `item`.
    void startDocked(QRect& item)
    {
        start();
        ASSERT_TRUE(waitForLine(QStringLiteral("Mode: pomodoro"))) << log().toStdString();
        ASSERT_TRUE(waitFor([&] { return !(item = icon()).isEmpty(); })) << "the icon never docked";
    }

    // Presses the first button on the icon ("click" or "mousedown"); the menu
    // window that came up since `before`, or empty.
    QString pressIcon(const QRect& item, const QSet<QString>& before, const QString& press)
    {
        pointerAt(item.center());
        xdotool({press, QStringLiteral("1")});
        return newWindow(before);
    }

    QString home;
    QProcess tray;
    QProcess program;
    QString output;
};

TEST_P(TrayMenuTest, TheMenuOpensBesideTheIconAndASecondClickOnTheIconClosesIt)
{
    QRect item;
    ASSERT_NO_FATAL_FAILURE(startDocked(item));

    // Open the menu by clicking the icon.
    const QSet<QString> before = visibleWindows();
    const QString menuWindow = pressIcon(item, before, QStringLiteral("click"));
    ASSERT_FALSE(menuWindow.isEmpty()) << "no menu opened";
    const QRect menu = geometry(menuWindow);
    EXPECT_FALSE(menu.intersects(item)) << "menu " << menu.y() << "+" << menu.height() << ", icon " << item.y();
    if (panelAtBottom())
        EXPECT_EQ(menu.bottom(), item.top() - 1) << "just above the icon";
    else
        EXPECT_EQ(menu.top(), item.bottom() + 1) << "just below the icon";
    EXPECT_TRUE(menu.left() <= item.right() && menu.right() >= item.left()) << "lined up with the icon";

    // Clicking the icon again, a few pixels towards the menu, closes it.
    const QPoint again = item.center() + QPoint(0, panelAtBottom() ? -6 : 6);
    ASSERT_TRUE(item.contains(again));
    pointerAt(again);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(waitFor([&] { return !visibleWindows().contains(menuWindow); })) << "the menu stayed open";

    // Still there: the icon opens the menu once more.
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_FALSE(newWindow(before).isEmpty()) << "the program is gone";
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_FALSE(log().contains(QStringLiteral("Command: quit")));
}

TEST_P(TrayMenuTest, LettingGoOfTheOpeningPressOverARowChoosesNothing)
{
    QRect item;
    ASSERT_NO_FATAL_FAILURE(startDocked(item));

    const QSet<QString> before = visibleWindows();
    const QString menuWindow = pressIcon(item, before, QStringLiteral("mousedown"));
    ASSERT_FALSE(menuWindow.isEmpty()) << "no menu opened";
    const QRect menu = geometry(menuWindow);
    // "Quit Quillet" is the last row; the button is still down from the icon.
    const QPoint quitRow(menu.center().x(), menu.bottom() - 10);
    pointerAt(quitRow - QPoint(0, 30));
    pointerAt(quitRow);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    // The menu still has the keyboard: the row above Quit, chosen by keys,
    // shows the release was handled before it and chose nothing.
    xdotool({QStringLiteral("key"), QStringLiteral("Up")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitForLine(QStringLiteral("Command: openSettings"))) << log().toStdString();
    EXPECT_FALSE(log().contains(QStringLiteral("Command: quit")));
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Panels, TrayMenuTest, ::testing::Values("bottom", "top"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace quillet
