/*
 * Checks BreakCoverLock against real file locks, with real processes on the other side. The
 * util-linux `flock` command plays the other copy: it either tries the lock once and reports
 * through its exit status, or holds it until it is killed. Forked `sleep` children show whether a
 * descriptor leaks through exec and keeps the lock alive. The last test covers paths that cannot
 * be opened. `flock`, `sh` and `sleep` must be installed, and every test works below the throwaway
 * home.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/describe_error.h"
#include "cover/break_cover_lock.h"
#include "tests/support/test_environment.h"
#include "timer/data_folder.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so children get the
// test's own environment, PATH included.
extern char** environ;

namespace quillet {
namespace {

namespace fs = std::filesystem;
using Kind = BreakCoverLock::Error::Kind;

// What util-linux flock exits with when the lock is taken.
constexpr int kRefused = 42;

// A folder for each use keeps the tests off each other's lock. Only the path is built; nothing is
// created.
fs::path lockIn(const std::string& folder) { return testing::throwawayHome() / folder / "break-cover.lock"; }

// In a process group of its own when `ownGroup`, so it can be ended with its children.
pid_t spawn(const std::vector<std::string>& args, int stdoutFd = -1, bool ownGroup = false)
{
    // The pointers lead into `args`, which has to live until the spawn call returns. It needs at
    // least the program name, since argv[0] is what gets looked up.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made by dup2 does not carry close-on-exec, so the child keeps its stdout even
    // when `stdoutFd` itself closes at exec.
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group numbered like the child's own pid, which is what lets a caller
        // use kill(-pid).
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    // The error comes back as the return value, not in errno; any failure becomes -1 for the
    // caller.
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Blocks until the child ends and reaps it. A child ended by a signal gives -1, so it cannot be
// mistaken for an exit status.
int exitStatus(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// `flock -n <file> true` from another process: 0 when it got the lock, kRefused when not.
int flockFromOutside(const fs::path& file)
{
    // With -n it does not wait, and -E gives a refusal a status of its own, apart from flock's
    // other failures. Once the lock is got, `true` runs and its 0 comes back.
    const pid_t pid = spawn({"flock", "-n", "-E", std::to_string(kRefused), file.string(), "true"});
    return pid < 0 ? -1 : exitStatus(pid);
}

// A plain fork and exec, the way a relaunch shell or xdg-open is started.
pid_t forkExecSleep()
{
    const pid_t pid = fork();
    // The child has copies of all the parent's descriptors, and exec closes only those marked
    // close-on-exec. _exit is used if exec fails, so the child does not run the test program's
    // exit handlers or flush its buffers a second time.
    if (pid == 0) {
        execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waiting after the kill reaps the child and makes sure its descriptors are closed before the test
// goes on.
void endChild(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// WNOHANG gives 0 while the child is alive. If it has ended, this call reaps it, and its pid must
// not be waited for again.
bool stillRunning(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

TEST(BreakCoverLock, AnotherProcessIsRefusedWhileWeHoldItAndGetsItAfterRelease)
{
    // A fixed mask, so the 0644 expected below does not depend on the shell that started the
    // tests.
    const mode_t savedMask = umask(022);
    const fs::path file = DataFolder::breakCoverLockFile();
    // The folder must be missing at first, so that its owner-only permissions are known to come
    // from take().
    ASSERT_FALSE(fs::exists(file.parent_path()));

    auto lock = BreakCoverLock::take();
    ASSERT_TRUE(lock) << lock.error().description();
    EXPECT_TRUE(lock->isHeld());
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    EXPECT_EQ(flockFromOutside(file), kRefused);
    // Another open of the file, even in this process, is another copy too.
    auto second = BreakCoverLock::take(file);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().kind, Kind::heldByAnotherCopy);
    EXPECT_EQ(second.error().description(), "held by another copy");

    // Released twice on purpose: the second call must do nothing.
    lock->release();
    lock->release();
    EXPECT_FALSE(lock->isHeld());
    EXPECT_EQ(flockFromOutside(file), 0);
    EXPECT_TRUE(fs::exists(file)) << "the lock file is never removed";
    umask(savedMask);
}

// The holder prints a word only after it has the lock, so reading that word from the pipe proves
// the lock is held before take() is tried.
TEST(BreakCoverLock, IsRefusedWhileAnotherProcessHoldsItAndTakenOnceItEnds)
{
    const fs::path file = lockIn("outside");
    fs::create_directories(file.parent_path());
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    // -o: only flock itself holds the lock, not the shell it starts.
    const pid_t holder = spawn({"flock", "-o", file.string(), "sh", "-c", "echo held; exec sleep 30"}, out[1], true);
    // With our copy of the write end closed, a holder that dies early ends the pipe, and read()
    // returns 0 instead of blocking.
    close(out[1]);
    ASSERT_GT(holder, 0);
    char word[8] = {};
    pollfd ready {out[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1) << "the other process never took the lock";
    // One byte is left unread, so the zero-filled buffer stays a terminated string: "held\n" takes
    // 5 of the 7 bytes on offer.
    ASSERT_GT(read(out[0], word, sizeof word - 1), 0);
    ASSERT_EQ(std::string(word), "held\n");
    close(out[0]);

    auto refused = BreakCoverLock::take(file);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::heldByAnotherCopy);

    // The minus sign signals the whole group, so the sleeping command goes together with flock.
    // The lock is free once the holder has been waited for.
    kill(-holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    auto taken = BreakCoverLock::take(file);
    ASSERT_TRUE(taken) << taken.error().description();
}

TEST(BreakCoverLock, AChildStartedWhileWeHoldItDoesNotKeepIt)
{
    const fs::path file = lockIn("children");
    {
        auto lock = BreakCoverLock::take(file);
        ASSERT_TRUE(lock);
        const pid_t child = forkExecSleep();
        ASSERT_GT(child, 0);
        lock->release();
        // The child has to be alive at this point, or a lock it had kept would already be gone and
        // the next check would prove nothing.
        ASSERT_TRUE(stillRunning(child));
        EXPECT_EQ(flockFromOutside(file), 0) << "the child kept the lock after we let go";
        endChild(child);
    }
    {
        // The same steps with a descriptor that is inherited: the child keeps
        // the lock, so the check above can see a leak.
        const int inherited = open(file.c_str(), O_RDWR);
        ASSERT_GE(inherited, 0);
        // A flock lock belongs to the open file description, which fork shares. Closing the
        // parent's descriptor below therefore does not free it while the child still has its copy.
        ASSERT_EQ(flock(inherited, LOCK_EX | LOCK_NB), 0);
        const pid_t child = forkExecSleep();
        ASSERT_GT(child, 0);
        close(inherited);
        ASSERT_TRUE(stillRunning(child));
        EXPECT_EQ(flockFromOutside(file), kRefused);
        endChild(child);
    }
}

// Each case prepares a path that cannot be opened and expects the system's error number to come
// through in the error, its description and the describeError() text.
TEST(BreakCoverLock, FilesThatCannotBeOpenedAreErrorsAtOnce)
{
    struct Case {
        const char* name;
        fs::path file;
        void (*prepare)(const fs::path& file);
        int systemError;
        const char* description;
    };
    const Case cases[] {
        {"a folder in place of the file", lockIn("folder"),
            [](const fs::path& f) { fs::create_directories(f); }, EISDIR,
            "cannot open the lock file: is a directory"},
        {"a file in place of the folder", lockIn("plain") / "break-cover.lock",
            [](const fs::path& f) {
                // The lock's parent is itself named break-cover.lock here. The folder above it is
                // created, then an empty plain file is put where the parent folder should be.
                fs::create_directories(f.parent_path().parent_path());
                close(open(f.parent_path().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            },
            ENOTDIR, "cannot open the lock file: not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(c.file);
        auto lock = BreakCoverLock::take(c.file);
        ASSERT_FALSE(lock);
        EXPECT_EQ(lock.error().kind, Kind::cannotOpen);
        EXPECT_EQ(lock.error().systemError, c.systemError);
        EXPECT_EQ(lock.error().description(), c.description);
        EXPECT_EQ(describeError(lock.error()), "Quillet.BreakCoverLockError " + std::to_string(c.systemError));
    }
    // The failed take() must not have replaced or removed the folder in its way.
    EXPECT_TRUE(fs::is_directory(lockIn("folder")));
}

} // namespace
} // namespace quillet
