/*
 * Checks BreakCoverWatchdog in three settings: on a hand-moved clock, with its real thread inside
 * this process, and in child processes that it can really end. The clock tests replay beats and
 * looks through Rig and pass check() the round number read after start(). The process test
 * launches this binary twice with startChild(), waits with saysReady() until each watchdog runs,
 * then collects the exit status with ending() before it reads stderr with errorLines().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cover/break_cover_watchdog.h"
#include "tests/support/test_environment.h"

extern char** environ;

namespace quillet {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A watchdog on a hand-moved clock whose checks the test makes itself.
struct Rig {
    double clock = 1000;
    std::optional<double> quitAt;
    // Both callbacks hold this, so a Rig must stay where it was built: a copy's callbacks would
    // still use the first one's clock.
    BreakCoverWatchdog watchdog {{
        [this] { return clock; },
        [this] { quitAt = clock - 1000; },
        false,
    }};
    void at(double t) { clock = 1000 + t; }
};

struct Step {
    enum Kind { beat, look } kind;
    double at; // seconds since the start
};

std::vector<Step> looks(double from, double to)
{
    std::vector<Step> out;
    for (double t = from; t <= to + 1e-9; t += 1)
        out.push_back({Step::look, t});
    return out;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Silence counts from the last beat, or from start() if there was none. A long gap between two
// checks restarts the count instead of quitting; the last two cases put that border above 3 s and
// at or below 4 s.
TEST(BreakCoverWatchdog, QuitsOnlyAfterMoreThanSevenSilentSecondsAndReArmsAfterAGap)
{
    std::vector<Step> beatsAndLooks;
    for (double t = 1; t <= 30; t += 1)
        beatsAndLooks = beatsAndLooks + std::vector<Step> {{Step::beat, t - 0.5}, {Step::look, t}};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::optional<double> quitsAt;
    };
    // In the re-arm case the looks at 4 and 8 lie 4 s apart, so the count restarts at 8: the look
    // at 15 finds exactly 7 s and passes, the one at 15.2 quits. In the last case the gap is 3 s,
    // so the full 8 s count.
    const Case cases[] {
        {"silent 7.1 s", looks(1, 7) + looks(7.1, 7.1), 7.1},
        {"silent 6.9 s", looks(1, 6) + looks(6.9, 6.9), std::nullopt},
        {"silent exactly 7 s", looks(1, 7), std::nullopt},
        {"a beat every second", beatsAndLooks, std::nullopt},
        {"silence counts from the last beat", std::vector<Step> {{Step::beat, 5}} + looks(1, 12) + looks(12.1, 12.1),
            12.1},
        {"a check 4 s late re-arms though the beat is 8 s old", looks(1, 4) + looks(8, 15) + looks(15.2, 15.2), 15.2},
        {"a check 3 s late still judges", looks(1, 5) + looks(8, 8), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.watchdog.start();
        const auto round = rig.watchdog.round();
        std::vector<Step> steps = c.steps;
        // The lists of a case are joined, not merged, so they are put in time order here. A stable
        // sort keeps the beat at 5 before the look at 5.
        std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
        for (const Step& s : steps) {
            rig.at(s.at);
            if (s.kind == Step::beat) {
                rig.watchdog.beat();
            } else if (!rig.watchdog.check(round)) {
                break;
            }
        }
        if (c.quitsAt) {
            ASSERT_TRUE(rig.quitAt);
            EXPECT_NEAR(*rig.quitAt, *c.quitsAt, 1e-9);
        } else {
            EXPECT_FALSE(rig.quitAt) << "quit at " << *rig.quitAt;
        }
    }
}

// A start after a stop gives a new round number, and check() answers false to the old one, so a
// thread still holding it learns that its watch is over.
TEST(BreakCoverWatchdog, OnlyTheThreadOfTheCurrentStartJudges)
{
    Rig rig;
    // A stop of a stopped watchdog does nothing.
    rig.watchdog.stop();
    EXPECT_FALSE(rig.watchdog.isRunning());

    rig.watchdog.start();
    EXPECT_TRUE(rig.watchdog.isRunning());
    const auto first = rig.watchdog.round();
    rig.at(0.4);
    rig.watchdog.stop();
    EXPECT_FALSE(rig.watchdog.isRunning());
    rig.at(100);
    EXPECT_FALSE(rig.watchdog.check(first)) << "a stopped watchdog still watched";
    EXPECT_FALSE(rig.quitAt);

    // A stop and a start within the same second: the old round ends, the new one watches alone.
    rig.at(100.5);
    rig.watchdog.start();
    const auto second = rig.watchdog.round();
    EXPECT_NE(second, first);
    rig.at(101.5);
    EXPECT_FALSE(rig.watchdog.check(first));
    EXPECT_TRUE(rig.watchdog.check(second));

    // A start of a running watchdog neither re-arms it nor begins a new round:
    // the silence still counts from the start at 100.5.
    for (double t : {102.5, 103.5}) {
        rig.at(t);
        ASSERT_TRUE(rig.watchdog.check(second));
    }
    rig.at(104);
    rig.watchdog.start();
    EXPECT_EQ(rig.watchdog.round(), second);
    // 107.5 is exactly 7 s after the start at 100.5, so it still passes. Had the start at 104
    // re-armed, the silence at 107.6 would be only 3.6 s and nothing would quit.
    for (double t : {104.5, 105.5, 106.5, 107.5}) {
        rig.at(t);
        ASSERT_TRUE(rig.watchdog.check(second));
    }
    rig.at(107.6);
    EXPECT_FALSE(rig.watchdog.check(second));
    ASSERT_TRUE(rig.quitAt);
    EXPECT_NEAR(*rig.quitAt, 107.6, 1e-9);
}

// Linux lists each thread under /proc/self/task with its name in comm. The kernel keeps at most 15
// characters of a name; cover-watchdog has 14, so it compares whole.
std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

TEST(BreakCoverWatchdog, ChecksOnANamedThreadThatEndsWithTheStop)
{
    bool quit = false;
    BreakCoverWatchdog watchdog({{}, [&] { quit = true; }, true});
    EXPECT_THAT(threadNames(), ::testing::Not(::testing::Contains("cover-watchdog")));
    watchdog.start();
    // Nothing waits before the names are read: the thread must carry its name when start() returns
    // and be gone when stop() returns.
    EXPECT_THAT(threadNames(), ::testing::Contains("cover-watchdog"));
    watchdog.stop();
    EXPECT_THAT(threadNames(), ::testing::Not(::testing::Contains("cover-watchdog")));
    watchdog.start();
    watchdog.start();
    const auto names = threadNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "cover-watchdog"), 1);
    watchdog.stop();
    EXPECT_FALSE(quit);
}

// --- In a real child process ---------------------------------------------
// The child is this test binary again, running only the disabled test below
// with QUILLET_WATCHDOG_CHILD set: "stall" blocks its main thread after the
// start, "live" runs its event loop until its stdin closes.

constexpr const char* kChildVariable = "QUILLET_WATCHDOG_CHILD";

// Googletest passes over names with DISABLED_ unless told otherwise, as startChild() does. Run by
// hand without the variable, the test skips itself.
TEST(BreakCoverWatchdogChild, DISABLED_Run)
{
    const char* role = std::getenv(kChildVariable);
    if (!role)
        GTEST_SKIP() << "only run as the child of the process test";
    BreakCoverWatchdog watchdog;
    watchdog.start();
    // Written after start(), so a parent that has read it knows the watchdog is running.
    ASSERT_EQ(write(STDOUT_FILENO, "ready\n", 6), 6);
    if (std::string(role) == "stall") {
        // Longer than the 7 s limit. If the watchdog failed to act, the child would end normally
        // and the parent would see the wrong status.
        std::this_thread::sleep_for(12s);
        return;
    }
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            loop.quit();
    });
    loop.exec();
    watchdog.stop();
}

struct Child {
    pid_t pid = -1;
    int input = -1;  // its stdin
    int output = -1; // its stdout
    int errors = -1; // its stderr
};

Child startChild(const std::string& role)
{
    int in[2], out[2], err[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the children. Without it the live child would
    // inherit the write end of its own stdin, and closing that end in the parent would never bring
    // the end of input. The dup2 copies lose the flag and stay open.
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args {self, "--gtest_filter=BreakCoverWatchdogChild.DISABLED_Run",
        "--gtest_also_run_disabled_tests"};
    // The child's throwaway home goes inside ours: an _exit skips its clean-up.
    const fs::path temp = testing::throwawayHome() / ("child-" + role);
    fs::create_directories(temp);
    std::vector<std::string> env {std::string(kChildVariable) + "=" + role, "TMPDIR=" + temp.string()};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("TMPDIR=", 0) != 0)
            env.push_back(*e);
    // These hold bare pointers into args and env, so they are filled only once both are complete:
    // a later push_back there could move the strings.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    Child child;
    if (posix_spawn(&child.pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held the write ends of stdout and stderr, its own reads would never reach
    // the end of the stream.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    child.input = in[1];
    child.output = out[0];
    child.errors = err[0];
    return child;
}

// Googletest prints to the same stdout and a read may cut the text anywhere, so everything is
// gathered and searched. The 20 s apply to each wait, not to the sum. A child that ends early
// gives false.
bool saysReady(const Child& child)
{
    std::string seen;
    for (;;) {
        pollfd out {child.output, POLLIN, 0};
        if (poll(&out, 1, 20000) != 1)
            return false;
        char buffer[256];
        const ssize_t n = read(child.output, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        seen.append(buffer, std::size_t(n));
        if (seen.find("ready\n") != std::string::npos)
            return true;
    }
}

// Waits for the child to end (killing it after `limit`), and gives its wait status.
int ending(const Child& child, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            ADD_FAILURE() << "the child did not end in time";
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    return status;
}

// Reads until the child's end of the pipe closes, so a living child would block it. What was
// written stays readable after the child has ended.
std::vector<std::string> errorLines(const Child& child)
{
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(child.errors, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The line looks like "42 (name) T 1", with the state two places after the closing parenthesis.
// The name may contain parentheses too, so the last one counts. A process that is gone gives
// false.
bool isStopped(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() && all[close + 2] == 'T';
}

// Both children run side by side, so the test lasts as long as the longer one.
TEST(BreakCoverWatchdogProcess, AStalledMainThreadEndsWith70AndAStoppedProcessLivesOn)
{
    const std::string faultLine = "com.quillet.app.effects: " + std::string(BreakCoverWatchdog::kFaultLine);

    Child stalled = startChild("stall");
    Child stopped = startChild("live");
    ASSERT_GT(stalled.pid, 0);
    ASSERT_GT(stopped.pid, 0);
    close(stalled.input);
    ASSERT_TRUE(saysReady(stalled));
    ASSERT_TRUE(saysReady(stopped));

    // Stopped for 10 s, then going on: the late check re-arms, and the
    // heartbeat then keeps it alive for longer than the silence limit.
    ASSERT_EQ(kill(stopped.pid, SIGSTOP), 0);
    for (int i = 0; i < 200 && !isStopped(stopped.pid); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(isStopped(stopped.pid));
    std::this_thread::sleep_for(10s);
    ASSERT_EQ(kill(stopped.pid, SIGCONT), 0);
    // Also above the 7 s limit: a child whose heart did not beat again would be ended before its
    // input closes.
    std::this_thread::sleep_for(8500ms);
    close(stopped.input);
    const int stoppedStatus = ending(stopped, 10s);
    ASSERT_TRUE(WIFEXITED(stoppedStatus));
    EXPECT_EQ(WEXITSTATUS(stoppedStatus), 0);
    EXPECT_THAT(errorLines(stopped), ::testing::Not(::testing::Contains(faultLine)));

    // The stalled one sleeps 12 s on its main thread; the watchdog ends it before.
    const int stalledStatus = ending(stalled, 10s);
    // The other child took at least 18.5 s, so this one has normally ended long ago; its status is
    // kept until waitpid() collects it.
    ASSERT_TRUE(WIFEXITED(stalledStatus));
    EXPECT_EQ(WEXITSTATUS(stalledStatus), BreakCoverWatchdog::kExitStatus);
    EXPECT_THAT(errorLines(stalled), ::testing::Contains(faultLine));

    for (int fd : {stalled.output, stalled.errors, stopped.output, stopped.errors})
        close(fd);
}

} // namespace
} // namespace quillet
