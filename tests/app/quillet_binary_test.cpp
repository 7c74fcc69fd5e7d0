// The real program on a private X server with openbox and a private session
// bus: its island, its controls and its menu, one instance per data folder
// with or without the bus, X11 on a Wayland desktop, and an orderly end on
// SIGTERM; and its command line and display checks with no X server at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tests/app/program_run_support.h"
#include "tests/support/private_bus.h"
#include "tests/support/private_display.h"
#include "tests/support/test_environment.h"

namespace {

// Run again with this variable set, the test binary saves a picture of its
// X screen and ends; the test itself runs on the offscreen platform.
const int grabbed = [] {
    // This runs while the binary's globals are being initialised, before main, so a run that takes
    // a picture never reaches the tests. In an ordinary run the variable is absent and the
    // initialiser just returns 0.
    const char* target = std::getenv("QUILLET_TEST_GRAB_TO");
    if (!target)
        return 0;
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both are
    // locals that outlast it, and the name is a writable array rather than a literal.
    int argc = 1;
    char name[] = "grab";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    // Window 0 stands for the whole screen, so the windows of the program under test are in the
    // picture.
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(target));
    // Ends at once, without static destructors or exit handlers, since the rest of the binary has
    // not been initialised; the exit code tells whether the picture was saved.
    std::_Exit(saved ? 0 : 1);
}();

} // namespace

namespace quillet {
namespace {

using testing::PrivateBus;
using testing::PrivateDisplay;

// Gives every test its own X server, session bus and home, then lets it start up to two copies of
// the program. Display and bus are declared before the processes, so they are still there when the
// processes are destroyed.
class QuilletBinaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing X server skips the test, while a window manager or bus that does not come up
        // fails it.
        if (!display.isUp())
            GTEST_SKIP() << "no X server for the test";
        ASSERT_TRUE(display.startWindowManager());
        ASSERT_TRUE(bus.isUp());
        // A home of its own per test: no state carries over from the last one.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        home = QString::fromStdString((testing::throwawayHome() / ("binary-" + name)).string());
        ASSERT_TRUE(testing::makeProgramHome(home));
        // The timer mode with a start button (the break reminder starts by itself).
        QFile mode(home + QStringLiteral("/data/Quillet/timer-mode"));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        // Has to be on disk before the program starts; the file is flushed and closed when SetUp
        // returns, ahead of any call to start.
        mode.write("pomodoro");
    }

    void TearDown() override
    {
        // Also reached after a failed ASSERT in the test body, when a copy may still be running.
        // Killing it here keeps it from outliving the display and bus it uses.
        for (QProcess* p : {&program, &second})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    // The X server the program runs on: the private Xvfb unless a test
    // brings its own.
    virtual QProcessEnvironment displayEnvironment() const { return display.environment(); }

    // Goes through the virtual displayEnvironment, so a derived fixture moves the program to
    // another X server by overriding that one method.
    QProcessEnvironment environment() const
    {
        return testing::programEnvironment(displayEnvironment(), home, bus.address());
    }

    void start(QProcess& process) { start(process, environment()); }
    void start(QProcess& process, const QProcessEnvironment& env)
    {
        // Forgets what an earlier run of the same process object wrote; otherwise a restarted
        // program would seem to have launched because of its predecessor's line.
        output.erase(&process);
        // A failed ASSERT leaves this helper but not the calling test, which then notices at its
        // next wait for a log line.
        ASSERT_TRUE(testing::startProgram(process, env));
    }

    // Reading empties the process's buffer, so the pieces are joined here, and every call returns
    // the whole log since the start. Without that, a line read during one wait would be lost to
    // the next.
    QString log(QProcess& process)
    {
        output[&process] += QString::fromUtf8(process.readAllStandardError());
        return output[&process];
    }

    // Reads along with the main program while it polls, and the condition may concern anything:
    // windows, files or the log. It is tested before the time limit is, so a condition that
    // already holds succeeds at once.
    bool waitFor(const std::function<bool()>& done, int ms = 10000)
    {
        return testing::becomesWhileReading(program, done, ms);
    }
    // Searches the whole log, so a line written before the call counts too. To wait for a repeated
    // line, count its occurrences instead.
    bool waitForLine(const QString& text) { return waitFor([&] { return log(program).contains(text); }); }

    // Runs a command on the same X server as the program and returns its trimmed standard output.
    // A tool that fails or is not installed gives an empty string rather than a test failure, so
    // callers must treat empty as no answer.
    QString tool(const QString& name, const QStringList& args) const
    {
        QProcess process;
        process.setProcessEnvironment(displayEnvironment());
        process.start(name, args);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    void pointerAt(QPoint at) const
    {
        tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    // Finds visible windows whose name is exactly Quillet, one id per line. Skipping empty parts
    // matters: splitting an empty answer would otherwise give one empty id and count as an island.
    QStringList islands() const
    {
        return tool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Quillet$")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Reads position and size from the tool's text. A label that is not found gives -1, so a
    // window that has vanished yields a rectangle equal to none of the expected ones and a polling
    // test simply tries again.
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
        pointerAt(at);
        // Leaves the program time to see the pointer arrive before the button goes down.
        QThread::msleep(150);
        tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    }
    // Call it before start, so that the program finds the file when it comes up. The Quillet
    // folder is made here because the prepared home has just the config folder above it.
    void writeSettings(const QByteArray& ini) const
    {
        QDir().mkpath(home + QStringLiteral("/config/Quillet"));
        QFile file(home + QStringLiteral("/config/Quillet/Quillet.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    // A file that is absent, or caught half written, gives an empty object and so an empty phase.
    // That makes it fit for polling while the program is saving.
    QJsonObject timerState() const
    {
        QFile file(home + QStringLiteral("/data/Quillet/timer-state.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // Starts this test binary again with the variable that turns it into a screen grabber. The
    // platform has to be xcb there, since the test's own process is not on the X server. The
    // outcome is not checked: pictures are kept for people to look at, and a missing one fails
    // nothing.
    void screenshot(const QString& name) const
    {
        const QString folder = QStringLiteral(QUILLET_ARTEFACTS);
        QDir().mkpath(folder);
        QProcess grab;
        QProcessEnvironment env = displayEnvironment();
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
    // Keyed by the address of the process object, so the logs of the two copies stay apart.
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
    // The condition also stores the ids it saw, so the window used below is the very one that was
    // counted.
    ASSERT_TRUE(waitFor([&] { return (found = islands()).size() == 1; })) << found.join(' ').toStdString();
    const QString island = found.front();
    const QString type = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), island, QStringLiteral("_NET_WM_WINDOW_TYPE")});
    EXPECT_TRUE(type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY"))) << type.toStdString();
    const QString state = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), island, QStringLiteral("_NET_WM_STATE")});
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"))) << state.toStdString();
    // The strip has the pill's width and place, (1920 - 159) / 2 = 880 in whole pixels, and 2 of
    // its 30 pixels in height.
    EXPECT_TRUE(waitFor([&] { return geometry(island) == QRect(880, 0, 159, 2); })) << geometry(island).width();

    // The pointer at the strip brings the pill back and opens it.
    display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("0")});
    // Wider and still centred: (1920 - 440) / 2 = 740. The button positions below are offsets from
    // this left edge, so they hold only while the island is open.
    ASSERT_TRUE(waitFor([&] { return geometry(island) == QRect(740, 0, 440, 160); }));
    // The window has its open size before its contents have finished moving; the pause lets them
    // settle for the picture and the clicks.
    QThread::msleep(400);
    screenshot(QStringLiteral("island-open.png"));

    // The controls of the open island, then Stop in its menu.
    const QPoint primary(740 + 339, 84), skip(740 + 390, 84), more(740 + 391, 14);
    click(primary);
    EXPECT_TRUE(waitForLine(QStringLiteral("Command: start")));
    // The same button pauses now, because the first click has started the timer. Waiting for each
    // command's line keeps a click from overtaking the one before it.
    click(primary);
    EXPECT_TRUE(waitForLine(QStringLiteral("Command: pause")));
    click(skip);
    EXPECT_TRUE(waitForLine(QStringLiteral("Command: skip")));
    click(more);
    QThread::msleep(500);
    screenshot(QStringLiteral("island-menu.png"));
    // The menu hangs from the button, so its entry is reached by an offset: (1131, 14) plus (60,
    // 175) is (1191, 189).
    click(more + QPoint(60, 175));
    EXPECT_TRUE(waitForLine(QStringLiteral("Command: stop")));
    // The log line comes from the command, the file from a save, so the file is polled instead of
    // being read once.
    EXPECT_TRUE(waitFor([&] { return timerState().value(QStringLiteral("phase")).toString() == QStringLiteral("idle"); }));

    // A second start finds the first and leaves.
    start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(log(second).contains(QStringLiteral("Already running")));

    // A focus runs when SIGTERM comes: it ends in order and keeps the state.
    display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("0")});
    // The pointer was last in the menu, so the island may have closed; it must be open again
    // before the start button can be clicked.
    ASSERT_TRUE(waitFor([&] { return geometry(island) == QRect(740, 0, 440, 160); }));
    QThread::msleep(400);
    click(primary);
    // The log still holds the first start, so waiting for the line alone would succeed at once.
    // The count of two shows that this click has arrived.
    ASSERT_TRUE(waitFor([&] { return log(program).count(QStringLiteral("Command: start")) == 2; }));
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    // SIGTERM with its default action would be reported as a crash, so a normal exit with code 0
    // shows that the program handled the signal.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // Read after the process has ended, so this is what a later start would find: the focus is
    // still recorded, not reset to idle.
    EXPECT_EQ(timerState().value(QStringLiteral("phase")).toString(), QStringLiteral("focus"));
}

TEST_F(QuilletBinaryTest, OnAWaylandDesktopItComesUpOnX11ThroughXWayland)
{
    // No compositor answers there: the program must not even try it.
    QProcessEnvironment env = environment();
    // The shared environment names xcb, which would count as the user's own choice. Without it the
    // program has to decide for itself, with both an X and a Wayland display on offer.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("quillet-test-no-compositor"));
    start(program, env);
    ASSERT_TRUE(waitForLine(QStringLiteral("Launched (quillet-edition:direct)"))) << log(program).toStdString();
    // The notice must appear exactly once. The launch line has already been seen, so the log read
    // here covers the start.
    EXPECT_EQ(log(program).count(QStringLiteral("Wayland session: running on X11 through XWayland")), 1)
        << log(program).toStdString();
    EXPECT_TRUE(waitFor([&] { return islands().size() == 1; }));
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(QuilletBinaryTest, ACopyWithTheSessionBusAndOneWithoutNeverRunTogether)
{
    // A copy without the bus address cannot be found over the bus, nor find others there, so what
    // the two still share is the data folder.
    QProcessEnvironment withoutBus = environment();
    withoutBus.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    struct Order {
        const char* what;
        QProcessEnvironment first;
        QProcessEnvironment then;
    };
    // Both orders are needed: once the newcomer has a bus on which the first copy is absent, and
    // once it has no bus to ask.
    const Order orders[] = {
        {"the bus copy first", environment(), withoutBus},
        {"the copy without a bus first", withoutBus, environment()},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.what);
        start(program, order.first);
        ASSERT_TRUE(waitForLine(QStringLiteral("Launched (quillet-edition:direct)"))) << log(program).toStdString();
        ASSERT_TRUE(waitFor([&] { return islands().size() == 1; }));

        start(second, order.then);
        // The second copy must leave by itself, with code 0: finding another one is an orderly end
        // and not an error.
        ASSERT_TRUE(second.waitForFinished(20000)) << log(second).toStdString();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(log(second).contains(QStringLiteral("Already running"))) << log(second).toStdString();
        // Shows that it stopped before coming up, rather than starting and then closing again.
        EXPECT_FALSE(log(second).contains(QStringLiteral("Launched")));

        // The first one is still there, with its one island.
        EXPECT_EQ(program.state(), QProcess::Running);
        EXPECT_EQ(islands().size(), 1);
        EXPECT_TRUE(QFileInfo(home + QStringLiteral("/data/Quillet/instance.lock")).isFile());

        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 0);
        // The next round uses the same display and counts islands, so this round's window must be
        // gone first.
        ASSERT_TRUE(waitFor([&] { return islands().isEmpty(); }));
    }
}

// What the program checks before it comes up, which needs no X server: the
// command line, the display and the lock file; it runs without DISPLAY,
// WAYLAND_DISPLAY, QT_QPA_PLATFORM or a bus.
class QuilletStartCheckTest : public ::testing::Test {
protected:
    // Makes an empty data folder without the Quillet folder inside it, unlike the home of the
    // other fixture. leftNoTrace depends on that: anything the program creates there makes the
    // folder non-empty.
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        home = QString::fromStdString((testing::throwawayHome() / ("command-line-" + name)).string());
        for (const char* sub : {"config", "data", "cache", "runtime"})
            ASSERT_TRUE(QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub)));
    }

    // The defaults describe a failed run, a crash with code -1, so a result that was never filled
    // in cannot pass for a good one.
    struct Run {
        bool finished = false;
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
        QString out;
        QString err;
    };
    // Runs the program to its end and collects both streams. The four variables are removed first
    // and `set` is applied last, so a test can put back exactly those it is about, such as
    // DISPLAY.
    Run run(const QStringList& args, const std::map<QString, QString>& set = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        for (const auto& [name, value] : set)
            env.insert(name, value);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILLET_BINARY), args);
        Run result;
        result.finished = process.waitForFinished(10000);
        // A run that has not ended within 10 seconds is stopped and keeps finished false, which
        // the tests assert before they look at anything else.
        if (!result.finished)
            process.kill();
        result.status = process.exitStatus();
        result.code = process.exitCode();
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    // Nothing of ours was made: no data folder, so no lock file either.
    bool leftNoTrace() const { return QDir(home + QStringLiteral("/data")).isEmpty(); }

    QString home;
};

TEST_F(QuilletStartCheckTest, HelpAndVersionAnswerWithoutADisplayOrTheDataFolder)
{
    // A dot does not match a line break, hence the groups that accept either. The usage line must
    // come first, and the help option must be listed before the version option.
    const QRegularExpression help(QStringLiteral("^Usage: quillet \\[options\\]\n(.|\n)*-h, --help(.|\n)*-v, --version"));
    const QRegularExpression version(QStringLiteral("^Quillet \\d+\\.\\d+\\.\\d+\n$"));
    const std::pair<const char*, const QRegularExpression*> cases[] = {
        {"--help", &help}, {"-h", &help}, {"--version", &version}, {"-v", &version}};
    for (const auto& [argument, expected] : cases) {
        SCOPED_TRACE(argument);
        const Run r = run({QString::fromLatin1(argument)});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(expected->match(r.out).hasMatch()) << r.out.toStdString();
        // The answer belongs on standard output alone; even a warning on the error stream fails
        // the test.
        EXPECT_EQ(r.err, QString()) << r.err.toStdString();
        EXPECT_TRUE(leftNoTrace());
    }
}

TEST_F(QuilletStartCheckTest, AnUnknownOptionIsOneLineThenTheHelp)
{
    // The program's own help serves as the expected text, so the comparison below holds when
    // options are added or reworded.
    const Run help = run({QStringLiteral("--help")});
    const Run r = run({QStringLiteral("--bogus")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, QProcess::NormalExit);
    // Code 2 marks a wrong command line, distinct from the 1 of a missing display or a lock that
    // cannot be taken.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err, QStringLiteral("Unknown option 'bogus'.\n") + help.out);
    EXPECT_TRUE(leftNoTrace());
}

TEST_F(QuilletStartCheckTest, WithoutAnX11DisplayItSaysSoInOneLineAndEnds)
{
    // A display number no server listens on.
    int free = 4000;
    // A local X server has a socket file here, named after its number. If X4000 exists, 4001 is
    // tried next, and so on until a number has none.
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    const QString dead = QStringLiteral(":%1").arg(free);
    const QString noDisplay = QStringLiteral("Quillet needs an X11 display; on a Wayland desktop it runs through XWayland\n");
    struct Case {
        const char* what;
        std::map<QString, QString> set;
        QString line;
    };
    const Case cases[] = {
        {"no display at all", {}, noDisplay},
        {"Wayland without XWayland", {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0")}}, noDisplay},
        {"xcb asked for, no display", {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}, noDisplay},
        {"a display nobody serves", {{QStringLiteral("DISPLAY"), dead}},
            QStringLiteral("Quillet could not open the X11 display %1\n").arg(dead)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run r = run({}, c.set);
        ASSERT_TRUE(r.finished);
        // Ended by itself: no abort, no core dump.
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.code, 1);
        // Compared as a whole, so the message must be the complete error output, with no line from
        // Qt or xcb before or after it.
        EXPECT_EQ(r.err, c.line);
        EXPECT_TRUE(leftNoTrace());
    }
}

TEST_F(QuilletStartCheckTest, ALockFileThatCannotBeTakenStopsTheStartWithItsReason)
{
    // Something else in its place: better not start than run unguarded.
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/data/Quillet/instance.lock")));
    // The offscreen platform counts as the user's choice and needs no display, which lets the
    // start get as far as the lock. The info log is turned on so that the absence of the launch
    // line below means something.
    const Run r = run({}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                              {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.quillet.*.info=true")}});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("Instance lock could not be taken (instance.lock: is a directory); not starting without it")))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("Launched")));
}

// Asks the window manager to turn a window's full-screen state on or off, as
// a program does for its own window.
void setFullScreen(const QByteArray& display, std::uint32_t window, bool on)
{
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error must be asked for
    // separately.
    ASSERT_FALSE(xcb_connection_has_error(c));
    auto atom = [c](const char* name) {
        // The 0 asks the server to create the atom if it does not exist yet. The reply is
        // allocated by xcb and must be freed by the caller; without a reply the atom is none.
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("_NET_WM_STATE");
    // The fields follow the window manager convention for state requests: 1 adds and 0 removes,
    // next comes the state concerned, and the 1 in the fourth place says that a normal application
    // is asking. The third place stays 0, as no second state is changed.
    event.data.data32[0] = on ? 1 : 0;
    event.data.data32[1] = atom("_NET_WM_STATE_FULLSCREEN");
    event.data.data32[3] = 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Sent to the root window with the substructure masks, which is where a window manager listens
    // for such requests. The check waits for the server's answer, so the event has been dealt with
    // there before the connection is closed.
    xcb_generic_error_t* error = xcb_request_check(c,
        xcb_send_event_checked(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event)));
    EXPECT_EQ(error, nullptr) << "X error " << int(error ? error->error_code : 0);
    std::free(error);

    xcb_disconnect(c);
}

TEST_F(QuilletBinaryTest, AFullScreenWindowOfAnotherProgramHidesTheIsland)
{
    // With the pill kept in sight the island has its full 159 x 30 size, and a window that
    // disappears can be put down to the full-screen rule rather than to sliding away.
    writeSettings("[General]\nhideInFullScreen=true\npillHiding=show\n");
    start(program);
    ASSERT_TRUE(waitForLine(QStringLiteral("Screens: pill 150×30")));
    ASSERT_TRUE(waitFor([&] { return islands().size() == 1; }));
    const QString island = islands().front();
    EXPECT_TRUE(waitFor([&] { return geometry(island) == QRect(880, 0, 159, 30); })) << geometry(island).width();

    QProcess other;
    other.setProcessEnvironment(display.environment());
    other.start(QStringLiteral("xev"), {QStringLiteral("-geometry"), QStringLiteral("300x200+200+300"),
                                           QStringLiteral("-name"), QStringLiteral("another program")});
    ASSERT_TRUE(other.waitForStarted(5000));
    QString window;
    ASSERT_TRUE(waitFor([&] {
        // The search may print several ids; the first line is enough, and an empty answer makes
        // the wait try again.
        window = tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--name"), QStringLiteral("^another program$")})
                     .section(QLatin1Char('\n'), 0, 0);
        return !window.isEmpty();
    }));
    // Waits until the window is the active one, so that the full-screen state lands on the window
    // in front.
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    // Once the window manager has settled the new window.
    QThread::msleep(300);
    // The tool prints ids in decimal, which toUInt reads without a base.
    setFullScreen(display.name(), window.toUInt(), true);
    // The text is matched up to the bracket, because what follows it is not fixed by the test. The
    // xprop output is gathered only if the wait fails, to show what the window manager made of the
    // request.
    ASSERT_TRUE(waitForLine(QStringLiteral("Notch hidden: full-screen app on this display (")))
        << tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")}).toStdString()
        << tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}).toStdString()
        << " window " << window.toStdString();
    EXPECT_TRUE(waitFor([&] { return islands().isEmpty(); }));

    setFullScreen(display.name(), window.toUInt(), false);
    // Coming back takes more than one reading: the first one without a full-screen window leaves
    // the island hidden, and a later one shows it. Both lines are awaited, so an island that
    // returned at once would fail here.
    EXPECT_TRUE(waitForLine(QStringLiteral("Notch stays hidden: first \"no full-screen app\" reading (")));
    EXPECT_TRUE(waitForLine(QStringLiteral("Notch shown: no full-screen app on this display (")));
    EXPECT_TRUE(waitFor([&] { return islands().size() == 1; }));
    other.kill();
    other.waitForFinished(5000);
}

// Xorg with the dummy driver: the one way here to have RandR monitors that
// come and go while the program runs.
class TwoScreenTest : public QuilletBinaryTest {
protected:
    // Prepares the usual fixture first, for its home and bus, then starts a second X server and
    // moves the program to it. The window manager runs on the first server and none is started on
    // this one, so tests here must not count on its help.
    void SetUp() override
    {
        if (!QFile::exists(QStringLiteral("/usr/lib/xorg/modules/drivers/dummy_drv.so")))
            GTEST_SKIP() << "no Xorg dummy driver";
        QuilletBinaryTest::SetUp();
        // A skip or failed ASSERT in the base SetUp returns from that function alone, so its
        // result has to be checked before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString config = home + QStringLiteral("/xorg.conf");
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The virtual size must hold both monitors side by side: 1920 + 1280 = 3200 of 4000
        // across, and 1080 of 2000 down.
        file.write("Section \"Device\"\n Identifier \"d\"\n Driver \"dummy\"\n VideoRam 256000\nEndSection\n"
                   "Section \"Monitor\"\n Identifier \"m\"\n HorizSync 5.0-1000.0\n VertRefresh 5.0-200.0\nEndSection\n"
                   "Section \"Screen\"\n Identifier \"s\"\n Device \"d\"\n Monitor \"m\"\n DefaultDepth 24\n"
                   " SubSection \"Display\"\n  Depth 24\n  Virtual 4000 2000\n EndSubSection\nEndSection\n");
        file.close();
        // Carries the display number back: with -displayfd the server picks a free number itself
        // and writes it, with a line break, once it is ready. This avoids both guessing a number
        // and polling for the server.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        server.setProgram(QStringLiteral("Xorg"));
        server.setArguments({QStringLiteral("-noreset"), QStringLiteral("-displayfd"), QString::number(fds[1]),
            QStringLiteral("-config"), config, QStringLiteral("-logfile"), home + QStringLiteral("/xorg.log"),
            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // Runs in the child before Xorg is started and closes the reading end there; the writing
        // end has to stay open, as its number was passed on the command line.
        server.setChildProcessModifier([fd = fds[0]] { ::close(fd); });
        server.start();
        ::close(fds[1]);
        ASSERT_TRUE(server.waitForStarted(10000));
        QByteArray number;
        char c = 0;
        // Blocks until the number is complete. If the server dies first, read reports the end of
        // the stream, which works because this process has closed its own copy of the writing end;
        // the number is then empty and the assertion below fails instead of the test hanging.
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.isEmpty()) << "Xorg did not come up";
        // Must be set before the xrandr calls below, since tool takes its display from
        // displayEnvironment, which reads this name.
        xorgName = ":" + number;
        // Two monitors; the left one takes over the output's own.
        for (const QStringList& args : {QStringList {QStringLiteral("--delmonitor"), QStringLiteral("DUMMY0")},
                 QStringList {QStringLiteral("--setmonitor"), QStringLiteral("L"),
                     QStringLiteral("1920/500x1080/300+0+0"), QStringLiteral("DUMMY0")},
                 QStringList {QStringLiteral("--setmonitor"), QStringLiteral("R"),
                     QStringLiteral("1280/340x800/200+1920+0"), QStringLiteral("none")}})
            tool(QStringLiteral("xrandr"), args);
    }
    void TearDown() override
    {
        // The program is stopped first, while its X server is still up. The server is then asked
        // to end and is killed if it has not done so within 5 seconds.
        QuilletBinaryTest::TearDown();
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(5000)) {
                server.kill();
                server.waitForFinished(5000);
            }
        }
    }
    // Replaces the display for the program, the tools and the screenshots at once, as all of them
    // take their environment from here.
    QProcessEnvironment displayEnvironment() const override
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xorgName));
        return env;
    }

    QProcess server;
    QByteArray xorgName;
};

TEST_F(TwoScreenTest, EachScreenHasItsIslandAndAScreenTakenAwayTakesItsIsland)
{
    writeSettings("[General]\npillHiding=show\n");
    start(program);
    ASSERT_TRUE(waitForLine(QStringLiteral("Screens: pill 150×30, pill 150×30"))) << log(program).toStdString();
    std::vector<QRect> frames;
    ASSERT_TRUE(waitFor([&] {
        frames.clear();
        for (const QString& w : islands())
            frames.push_back(geometry(w));
        // The search does not promise an order by position, so the frames are sorted from left to
        // right before they are compared. The second pill is at 1920 + (1280 - 159) / 2 = 2480 in
        // whole pixels.
        std::sort(frames.begin(), frames.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        return frames == std::vector<QRect> {QRect(880, 0, 159, 30), QRect(2480, 0, 159, 30)};
    })) << frames.size();

    tool(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), QStringLiteral("R")});
    EXPECT_TRUE(waitFor([&] {
        const QStringList left = islands();
        // The island that is left must also keep its place: removing the right monitor may not
        // move the left pill.
        return left.size() == 1 && geometry(left.front()) == QRect(880, 0, 159, 30);
    }));
    // The line break is part of the match: the earlier line for two screens begins with the same
    // text but goes on with a comma, so without the break it would satisfy this wait.
    EXPECT_TRUE(waitForLine(QStringLiteral("Screens: pill 150×30\n")));
    screenshot(QStringLiteral("two-screens-after-removal.png"));
}

} // namespace
} // namespace quillet
