// The real program on a private X server with openbox and a private session
// bus: its island, its controls and its menu, one instance only, and an
// orderly end on SIGTERM.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <signal.h>

#include <cstdlib>

#include "tests/support/private_bus.h"
#include "tests/support/private_display.h"
#include "tests/support/test_environment.h"

namespace {

// Run again with this variable set, the test binary saves a picture of its
// X screen and ends; the test itself runs on the offscreen platform.
const int grabbed = [] {
    const char* target = std::getenv("QUILLET_TEST_GRAB_TO");
    if (!target)
        return 0;
    int argc = 1;
    char name[] = "grab";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(target));
    std::_Exit(saved ? 0 : 1);
}();

} // namespace

namespace quillet {
namespace {

using testing::PrivateBus;
using testing::PrivateDisplay;

class QuilletBinaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display.isUp())
            GTEST_SKIP() << "no X server for the test";
        ASSERT_TRUE(display.startWindowManager());
        ASSERT_TRUE(bus.isUp());
        home = QString::fromStdString((testing::throwawayHome() / "binary").string());
        for (const char* sub : {"config", "data/Quillet", "cache", "runtime"})
            ASSERT_TRUE(QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub)));
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                | QFileDevice::ExeOwner);
        // The timer mode with a start button (the break reminder starts by itself).
        QFile mode(home + QStringLiteral("/data/Quillet/timer-mode"));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        mode.write("pomodoro");
    }

    void TearDown() override
    {
        for (QProcess* p : {&program, &second})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = display.environment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.quillet.*.info=true"));
        return env;
    }

    void start(QProcess& process)
    {
        process.setProcessEnvironment(environment());
        process.setProgram(QStringLiteral(QUILLET_BINARY));
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QString log(QProcess& process)
    {
        output[&process] += QString::fromUtf8(process.readAllStandardError());
        return output[&process];
    }

    bool waitFor(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            program.waitForReadyRead(20);
            QThread::msleep(10);
        }
        return true;
    }
    bool waitForLine(const QString& text) { return waitFor([&] { return log(program).contains(text); }); }

    QString tool(const QString& name, const QStringList& args) const
    {
        QByteArray out;
        display.run(name, args, &out);
        return QString::fromUtf8(out).trimmed();
    }
    QStringList islands() const
    {
        return tool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Quillet$")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
    void click(QPoint at) const
    {
        display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                   QString::number(at.y())});
        QThread::msleep(150);
        display.run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    }
    QJsonObject timerState() const
    {
        QFile file(home + QStringLiteral("/data/Quillet/timer-state.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    void screenshot(const QString& name) const
    {
        const QString folder = QStringLiteral(QUILLET_ARTEFACTS);
        QDir().mkpath(folder);
        QProcess grab;
        QProcessEnvironment env = display.environment();
        env.insert(QStringLiteral("QUILLET_TEST_GRAB_TO"), folder + QLatin1Char('/') + name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        grab.setProcessEnvironment(env);
        grab.start(QCoreApplication::applicationFilePath(), {});
        grab.waitForFinished(10000);
    }

    PrivateDisplay display {QStringLiteral("1920x1080x24")};
    PrivateBus bus {true};
    QString home;
    QProcess program;
    QProcess second;
    std::map<QProcess*, QString> output;
};

TEST_F(QuilletBinaryTest, TheIslandRunsTheTimerAndSigtermEndsInOrder)
{
    start(program);
    ASSERT_TRUE(waitForLine(QStringLiteral("Launched (quillet-edition:direct)"))) << log(program).toStdString();
    ASSERT_TRUE(waitForLine(QStringLiteral("Screens: pill 150×30")));
    ASSERT_TRUE(waitForLine(QStringLiteral("Mode: pomodoro")));

    // One island on the one screen: a frameless utility window kept above,
    // hanging from the top centre; the pill slides to a 159 x 2 strip.
    QStringList found;
    ASSERT_TRUE(waitFor([&] { return (found = islands()).size() == 1; })) << found.join(' ').toStdString();
    const QString island = found.front();
    const QString type = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), island, QStringLiteral("_NET_WM_WINDOW_TYPE")});
    EXPECT_TRUE(type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY"))) << type.toStdString();
    const QString state = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), island, QStringLiteral("_NET_WM_STATE")});
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"))) << state.toStdString();
    EXPECT_TRUE(waitFor([&] { return geometry(island) == QRect(880, 0, 159, 2); })) << geometry(island).width();

    // The pointer at the strip brings the pill back and opens it.
    display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("0")});
    ASSERT_TRUE(waitFor([&] { return geometry(island) == QRect(740, 0, 440, 160); }));
    QThread::msleep(400);
    screenshot(QStringLiteral("island-open.png"));

    // The controls of the open island, then Stop in its menu.
    const QPoint primary(740 + 339, 84), skip(740 + 390, 84), more(740 + 391, 14);
    click(primary);
    EXPECT_TRUE(waitForLine(QStringLiteral("Command: start")));
    click(primary);
    EXPECT_TRUE(waitForLine(QStringLiteral("Command: pause")));
    click(skip);
    EXPECT_TRUE(waitForLine(QStringLiteral("Command: skip")));
    click(more);
    QThread::msleep(500);
    screenshot(QStringLiteral("island-menu.png"));
    click(more + QPoint(60, 175));
    EXPECT_TRUE(waitForLine(QStringLiteral("Command: stop")));
    EXPECT_TRUE(waitFor([&] { return timerState().value(QStringLiteral("phase")).toString() == QStringLiteral("idle"); }));

    // A second start finds the first and leaves.
    start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(log(second).contains(QStringLiteral("Already running")));

    // A focus runs when SIGTERM comes: it ends in order and keeps the state.
    display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("0")});
    ASSERT_TRUE(waitFor([&] { return geometry(island) == QRect(740, 0, 440, 160); }));
    QThread::msleep(400);
    click(primary);
    ASSERT_TRUE(waitFor([&] { return log(program).count(QStringLiteral("Command: start")) == 2; }));
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(timerState().value(QStringLiteral("phase")).toString(), QStringLiteral("focus"));
}

} // namespace
} // namespace quillet
