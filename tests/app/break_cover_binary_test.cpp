// The real program's break cover on a private X server with two monitors
// (L 1920x1080+0+0, R 1280x800+1920+0), openbox and a private session bus: a
// focus ends soon after launch, the cover puts one unmanaged window over each
// monitor above an ordinary window, holds "break-cover.lock" so no other
// process can take it, and Esc ends the break so the next focus runs; the
// cover lets the lock and the keyboard go when it is gone, and SIGTERM takes
// it down in order.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>

#include <X11/keysym.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "tests/app/program_run_support.h"
#include "tests/support/other_x_client.h"
#include "tests/support/private_bus.h"
#include "tests/support/private_display.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

using testing::PrivateBus;
using testing::PrivateDisplay;

const QRect kLeft(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1280, 800);
// Seconds between the launch and the end of the running focus: past the
// cover's launch guard of 5 s.
constexpr double kFocusLeft = 12;

class BreakCoverBinaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Xvfb", "openbox", "xdotool", "xrandr", "xwininfo", "xmessage", "flock"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
                GTEST_SKIP() << name << " is not installed";
        display = std::make_unique<PrivateDisplay>(QStringLiteral("3200x1080x24"));
        ASSERT_TRUE(display->isUp());
        ASSERT_TRUE(display->setMonitor(QStringLiteral("L"), QStringLiteral("1920/500x1080/300+0+0"),
            QStringLiteral("screen")));
        ASSERT_TRUE(display->setMonitor(QStringLiteral("R"), QStringLiteral("1280/340x800/200+1920+0"),
            QStringLiteral("none")));
        ASSERT_TRUE(display->startWindowManager());
        ASSERT_TRUE(bus.isUp());

        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        home = QString::fromStdString((testing::throwawayHome() / ("cover-" + name)).string());
        ASSERT_TRUE(testing::makeProgramHome(home));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/config/Quillet")));
        write(QStringLiteral("data/Quillet/timer-mode"), "pomodoro");
        // The break starts by itself when the focus ends.
        write(QStringLiteral("config/Quillet/Quillet.conf"), "[General]\nautoStartNext=true\n");
        writeFocusEndingIn(kFocusLeft);
    }

    void TearDown() override
    {
        for (QProcess* p : {&program, &other})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    void write(const QString& path, const QByteArray& bytes) const
    {
        QFile file(home + QLatin1Char('/') + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A focus of round 1 that ends `left` seconds from now; its effect's
    // moment has passed, so only the break brings the cover.
    void writeFocusEndingIn(double left) const
    {
        const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0 - 978307200.0;
        QJsonObject state {
            {QStringLiteral("version"), 1},
            {QStringLiteral("savedAt"), now},
            {QStringLiteral("phase"), QStringLiteral("focus")},
            {QStringLiteral("round"), 1},
            {QStringLiteral("status"), QStringLiteral("running")},
            {QStringLiteral("length"), 1500},
            {QStringLiteral("endsAt"), now + left},
            {QStringLiteral("focusStartedAt"), now + left - 1500},
            {QStringLiteral("focusGoal"), 1500},
            {QStringLiteral("lastMinuteSent"), true},
            {QStringLiteral("effectLeadSent"), true},
        };
        write(QStringLiteral("data/Quillet/timer-state.json"), QJsonDocument(state).toJson());
    }

    QString lockFile() const { return home + QStringLiteral("/data/Quillet/break-cover.lock"); }

    QProcessEnvironment environment() const
    {
        return testing::programEnvironment(display->environment(), home, bus.address());
    }

    void start()
    {
        ASSERT_TRUE(testing::startProgram(program, environment()));
    }

    QString log()
    {
        output += QString::fromUtf8(program.readAllStandardError());
        return output;
    }

    bool waitFor(const std::function<bool()>& done, int ms = 20000)
    {
        return testing::becomesWhileReading(program, done, ms);
    }
    bool waitForLine(const QString& text, int ms = 20000)
    {
        return waitFor([&] { return log().contains(text); }, ms);
    }

    QString tool(const QString& name, const QStringList& args) const
    {
        QProcess process;
        process.setProcessEnvironment(display->environment());
        process.start(name, args);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Whether another process can take the cover's lock this moment.
    bool lockIsFree() const
    {
        QProcess probe;
        probe.start(QStringLiteral("flock"), {QStringLiteral("-n"), lockFile(), QStringLiteral("true")});
        probe.waitForFinished(10000);
        return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }

    struct Child {
        quintptr id = 0;
        QRect geometry;
        QString name;
    };
    // The root's children, topmost first, as xwininfo lists them.
    std::vector<Child> stack() const
    {
        std::vector<Child> out;
        const QStringList lines
            = tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}).split('\n');
        // 0x1234 "name": ("res" "class")  1920x1080+0+0  +0+0
        static const QRegularExpression row(
            QStringLiteral("^\\s*(0x[0-9a-f]+) (\"([^\"]*)\"|\\(has no name\\)).*\\s(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)\\s"));
        for (const QString& line : lines) {
            const auto m = row.match(line + QLatin1Char(' '));
            if (!m.hasMatch())
                continue;
            out.push_back({m.captured(1).toULongLong(nullptr, 16),
                QRect(m.captured(6).toInt(), m.captured(7).toInt(), m.captured(4).toInt(), m.captured(5).toInt()),
                m.captured(3)});
        }
        return out;
    }
    // Where in the stack the cover's window over `monitor` stands; -1 without one.
    static int coverOver(const std::vector<Child>& stack, const QRect& monitor)
    {
        for (std::size_t i = 0; i < stack.size(); ++i)
            if (stack[i].name == QStringLiteral("Quillet") && stack[i].geometry == monitor)
                return int(i);
        return -1;
    }
    bool isOverrideRedirect(quintptr window) const
    {
        return tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
            .contains(QStringLiteral("Override Redirect State: yes"));
    }
    // The root child that holds `window` (the window manager's frame of a managed one).
    quintptr topLevelOf(quintptr window) const
    {
        for (int depth = 0; depth < 10; ++depth) {
            const QString tree
                = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("-tree")});
            const auto m = QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-f]+)( \\(the root window\\))?"))
                               .match(tree);
            if (!m.hasMatch())
                return 0;
            if (!m.captured(2).isEmpty())
                return window;
            window = m.captured(1).toULongLong(nullptr, 16);
        }
        return 0;
    }

    // An ordinary, managed window of another program, up before the cover.
    quintptr openOrdinaryWindow()
    {
        other.setProcessEnvironment(display->environment());
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("400x200+200+200"),
                                                     QStringLiteral("another program")});
        if (!other.waitForStarted(5000))
            return 0;
        QString found;
        waitFor([&] {
            found = tool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                    QStringLiteral("Xmessage")})
                        .section('\n', 0, 0);
            return !found.isEmpty();
        });
        return found.toULongLong();
    }

    // Up to the moment the cover catches clicks and keys.
    void coverUntilCatching()
    {
        start();
        ASSERT_TRUE(waitForLine(QStringLiteral("Launched (quillet-edition:direct)"))) << log().toStdString();
        ASSERT_TRUE(waitForLine(QStringLiteral("Break cover shown with snowfall, 0 s before the break")))
            << log().toStdString();
        ASSERT_TRUE(waitForLine(QStringLiteral("Break cover: taking clicks and keys"))) << log().toStdString();
    }

    std::unique_ptr<PrivateDisplay> display;
    PrivateBus bus {true};
    QString home;
    QProcess program;
    QProcess other;
    QString output;
};

TEST_F(BreakCoverBinaryTest, CoversEveryMonitorAboveOtherWindowsAndEscStartsTheNextFocus)
{
    const quintptr ordinary = openOrdinaryWindow();
    ASSERT_NE(ordinary, 0u);
    const quintptr ordinaryFrame = topLevelOf(ordinary);
    ASSERT_NE(ordinaryFrame, 0u);
    EXPECT_TRUE(lockIsFree());

    start();
    ASSERT_TRUE(waitForLine(QStringLiteral("Launched (quillet-edition:direct)"))) << log().toStdString();
    ASSERT_TRUE(waitForLine(QStringLiteral("Break cover shown with snowfall, 0 s before the break")))
        << log().toStdString();
    EXPECT_FALSE(lockIsFree());

    // One unmanaged "Quillet" window over each monitor, both above the other
    // program's window.
    std::vector<Child> children;
    ASSERT_TRUE(waitFor([&] {
        children = stack();
        return coverOver(children, kLeft) >= 0 && coverOver(children, kRight) >= 0;
    })) << log().toStdString();
    const auto frame = std::find_if(
        children.begin(), children.end(), [&](const Child& c) { return c.id == ordinaryFrame; });
    ASSERT_NE(frame, children.end());
    const int ordinaryAt = int(frame - children.begin());
    EXPECT_LT(coverOver(children, kLeft), ordinaryAt);
    EXPECT_LT(coverOver(children, kRight), ordinaryAt);
    EXPECT_TRUE(isOverrideRedirect(children[std::size_t(coverOver(children, kLeft))].id));
    EXPECT_TRUE(isOverrideRedirect(children[std::size_t(coverOver(children, kRight))].id));
    const auto covers = std::count_if(children.begin(), children.end(), [](const Child& c) {
        return c.name == QStringLiteral("Quillet") && (c.geometry == kLeft || c.geometry == kRight);
    });
    EXPECT_EQ(covers, 2);

    // Esc, once the cover has the keyboard: the break ends as skipped.
    ASSERT_TRUE(waitForLine(QStringLiteral("Break cover: taking clicks and keys"))) << log().toStdString();
    ASSERT_TRUE(display->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForLine(QStringLiteral("Break cover: ended by Esc"))) << log().toStdString();
    ASSERT_TRUE(waitForLine(QStringLiteral("Command: edition(endBreak)")));
    ASSERT_TRUE(waitForLine(QStringLiteral("Command: skip")));
    ASSERT_TRUE(waitForLine(QStringLiteral("Event: phaseStarted(focus)"))) << log().toStdString();
    ASSERT_TRUE(waitForLine(QStringLiteral("Break cover gone: the break is over"))) << log().toStdString();

    // Gone: no window, the lock and the keys are everybody's again.
    EXPECT_TRUE(waitFor([&] {
        children = stack();
        return coverOver(children, kLeft) < 0 && coverOver(children, kRight) < 0;
    }));
    EXPECT_TRUE(lockIsFree());
    testing::OtherXClient client(display->name());
    EXPECT_TRUE(client.canGrab(client.keycode(XK_Escape), 0));
    EXPECT_TRUE(client.holdKeyboard());
    client.letKeyboardGo();
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(BreakCoverBinaryTest, SigtermTakesTheCoverDownAndEndsInOrder)
{
    coverUntilCatching();
    EXPECT_FALSE(lockIsFree());
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("Break cover gone: at once"))) << log().toStdString();
    EXPECT_TRUE(lockIsFree());
}

} // namespace
} // namespace quillet
