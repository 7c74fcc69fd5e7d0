/*
 * Starts the real detached shell that waits for a process to end and then becomes a program, and
 * judges it from outside by signals, /proc and a marker file. In the fixture tests a `sleep` child
 * supplies the pid to wait for and a generated script is the program. The order matters: write the
 * program, start the child so that it has a pid, call relaunch() for the shell's pid, then poll
 * until that pid is gone before trusting the marker. The plain tests at the end check the argument
 * list, the refusals and the process-wide executable path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/relaunch.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using Kind = Relaunch::Error::Kind;

// A zombie counts as ended: the detached shell is nobody's child of ours,
// and whoever reaps orphans here may take a while.
bool alive(qint64 pid)
{
    // Signal 0 sends nothing and just asks whether the pid exists. EPERM still means yes: the
    // process is there but belongs to someone else.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The line reads "pid (name) state ...", and the name may hold brackets itself. In "77 (a) b)
    // Z 1" only the last ')' is followed by the state.
    const auto close = text.rfind(')');
    // No bracket at all means the file could not be read, perhaps as the process went away after
    // the kill above. That counts as alive, and the next poll's kill settles it.
    return close == std::string::npos || text.compare(close, 3, ") Z") != 0;
}

// Polls, bounded: the shell checks every 0.2 s.
bool within(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is asked before the clock, so it runs at least once and a success during the
    // last sleep still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Plays both sides of a relaunch: a short-lived child stands for our process,
// a tiny program that adds a line to a marker file stands for the executable.
class RelaunchScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives each test of this process its own folder name, so one test's marker is not counted
        // by another.
        static int counter = 0;
        folder = testing::throwawayHome() / ("relaunch-" + std::to_string(++counter));
        fs::create_directories(folder);
        marker = folder / "marker";
        // The path is put between single quotes in the generated script, where a quote of its own
        // would end the string early.
        ASSERT_EQ(marker.string().find('\''), std::string::npos);
        // The current folder belongs to the whole process, so TearDown has to put it back for
        // later tests.
        previousFolder = QDir::currentPath();
        // A path read as shell code would leave its files here.
        QDir::setCurrent(QString::fromStdString(folder.string()));
    }
    void TearDown() override
    {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
        QDir::setCurrent(previousFolder);
    }

    QString writeProgram(const fs::path& dir, const std::string& name)
    {
        fs::create_directories(dir);
        const fs::path path = dir / name;
        // The temporary stream closes at the end of this statement. Linux refuses to execute a
        // file still open for writing. The script appends, so a second start would show as a
        // second line.
        std::ofstream(path) << "#!/bin/sh\necho started >> '" << marker.string() << "'\n";
        fs::permissions(path, fs::perms::owner_all);
        return QString::fromStdString(path.string());
    }

    void startChild(const char* seconds)
    {
        child.start(QStringLiteral("sleep"), {QString::fromLatin1(seconds)});
        ASSERT_TRUE(child.waitForStarted());
    }

    int markerLines() const
    {
        std::ifstream in(marker);
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            lines += line == "started";
        return lines;
    }

    // Returns the shell's pid, or 0 after recording the failure. Callers check for more than 0
    // before polling, since alive(0) would ask about the test's own process group and stay true.
    qint64 relaunch(const QString& program, int checks)
    {
        Relaunch::Request request;
        request.pid = child.processId();
        request.executable = program;
        request.checks = checks;
        const auto started = Relaunch::start(request);
        EXPECT_TRUE(started) << started.error().description().toStdString();
        return started ? *started : 0;
    }

    fs::path folder;
    fs::path marker;
    QString previousFolder;
    QProcess child;
};

TEST_F(RelaunchScript, StartsTheProgramOnceAfterTheProcessEnded)
{
    const QString program = writeProgram(folder / "bin", "quillet");
    startChild("0.5");
    // 50 checks 0.2 s apart last about 10 s, well past the child's 0.5 s.
    const qint64 shell = relaunch(program, 50);
    ASSERT_GT(shell, 0);
    // Nothing starts while our process lives. Waiting on the child also
    // reaps it: a zombie would still answer kill -0.
    while (!child.waitForFinished(20))
        ASSERT_FALSE(fs::exists(marker));
    // The shell became the program, which ends after writing its line.
    ASSERT_TRUE(within(std::chrono::seconds(10), [&] { return !alive(shell); }));
    EXPECT_EQ(markerLines(), 1);
}

TEST_F(RelaunchScript, StartsNothingWhenTheProcessOutlivesTheWait)
{
    const QString program = writeProgram(folder / "bin", "quillet");
    startChild("30");
    // Two checks: the shell gives up after about 0.4 s.
    const qint64 shell = relaunch(program, 2);
    ASSERT_GT(shell, 0);
    // A missing marker proves something only once the shell is gone; until then it could still
    // start the program.
    ASSERT_TRUE(within(std::chrono::seconds(10), [&] { return !alive(shell); }));
    EXPECT_EQ(child.state(), QProcess::Running);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(RelaunchScript, APathWithSpacesAndShellCharactersIsOnlyAnArgument)
{
    // Holds both command substitutions, both quotes, a separator, a pipe and a comment sign, but
    // no slash, so it stays a single folder name.
    const fs::path dir = folder / "a b $(touch injected1) `touch injected2`; \"q' & | touch injected3 #";
    const QString program = writeProgram(dir, "run me $(touch injected4)");
    startChild("0.2");
    const qint64 shell = relaunch(program, 50);
    ASSERT_GT(shell, 0);
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_TRUE(within(std::chrono::seconds(10), [&] { return !alive(shell); }));
    EXPECT_EQ(markerLines(), 1);
    for (const char* name : {"injected1", "injected2", "injected3", "injected4"}) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    }
}

TEST(RelaunchArguments, ThePidAndThePathFollowTheScriptAndAreNotInIt)
{
    Relaunch::Request request;
    request.pid = 48213;
    request.executable = QStringLiteral("/opt/Quillet $HOME/quillet");
    const QStringList args = Relaunch::arguments(request);
    // After `sh -c script`, further arguments become $0, $1 and so on: the script sees the pid as
    // $0 and the path as $1, and neither is parsed as code.
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(args[0], QStringLiteral("-c"));
    EXPECT_EQ(args[2], QStringLiteral("48213"));
    EXPECT_EQ(args[3], request.executable);
    EXPECT_FALSE(args[1].contains(QStringLiteral("48213")));
    EXPECT_FALSE(args[1].contains(QStringLiteral("Quillet")));
    // The shell's own kill: /bin/kill may not exist.
    EXPECT_FALSE(args[1].contains(QStringLiteral("/bin/kill")));
    // The request leaves `checks` at its default, so this pins 150: at 0.2 s each, about 30 s of
    // waiting.
    EXPECT_TRUE(args[1].contains(QStringLiteral("[ $i -lt 150 ]")));
    EXPECT_TRUE(Relaunch::script(3).contains(QStringLiteral("[ $i -lt 3 ]")));
}

TEST(RelaunchStart, RefusesWhatItCannotStart)
{
    struct Case {
        const char* name;
        Relaunch::Request request;
        Kind kind;
        const char* description; // empty: the system's words
    };
    // Each request is wrong in one field alone, so the kind reported can be traced to that field.
    const Case cases[] = {
        {"no program file", {4242, {}, 150, QStringLiteral("/bin/sh")}, Kind::noExecutable,
            "the program's file is not known"},
        // kill -0 0 would ask about our whole process group and never let go.
        {"no process", {0, QStringLiteral("/bin/true"), 150, QStringLiteral("/bin/sh")}, Kind::noProcess,
            "no process to wait for"},
        {"no shell", {4242, QStringLiteral("/bin/true"), 150, QStringLiteral("/nonexistent/sh")},
            Kind::failedToStart, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = Relaunch::start(c.request);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error().kind, c.kind);
        if (*c.description)
            EXPECT_EQ(started.error().description().toStdString(), c.description);
        else
            EXPECT_FALSE(started.error().description().isEmpty());
    }
}

TEST(RelaunchExecutable, IsTakenOnceAndPrefersTheAppImage)
{
    // Needs a process in which nothing has set the path yet; the last line of the test empties it
    // again.
    EXPECT_TRUE(Relaunch::executable().isEmpty());
    EXPECT_EQ(Relaunch::currentExecutable(), QCoreApplication::applicationFilePath());

    const fs::path image = testing::throwawayHome() / "Quillet.AppImage";
    // An empty file will do: the path has to exist, not to run.
    std::ofstream(image) << "";
    qputenv("APPIMAGE", QByteArray::fromStdString(image.string()));
    EXPECT_EQ(Relaunch::currentExecutable().toStdString(), image.string());
    // A stale variable naming no file is ignored.
    qputenv("APPIMAGE", "/nonexistent/Quillet.AppImage");
    EXPECT_EQ(Relaunch::currentExecutable(), QCoreApplication::applicationFilePath());
    qunsetenv("APPIMAGE");

    Relaunch::setExecutable(QStringLiteral("/usr/bin/quillet"));
    EXPECT_EQ(Relaunch::executable(), QStringLiteral("/usr/bin/quillet"));
    Relaunch::setExecutable({});
}

} // namespace
} // namespace quillet
