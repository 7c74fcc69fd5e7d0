/*
 * Takes a lock file in a temporary folder repeatedly, from this process and from forked children,
 * and compares the states that come back. Locks taken through the fixture stay in a list until
 * teardown, so later takes meet a held file; a test gives one up early by closing its descriptor.
 * Children report their state through an exit status or a pipe, since they share no memory with
 * the test.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/file_lock.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using State = FileLock::State;

// A folder other users can reach, for the takes made as another user.
class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quillet-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // mkdtemp leaves the folder to its owner alone; a child under another user id needs read
        // and search rights to reach the lock path.
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
        folder = root / "Quillet";
        lockFile = folder / "instance.lock";
    }
    void TearDown() override
    {
        for (const FileLock& held : kept)
            if (held.fd >= 0)
                ::close(held.fd);
        std::error_code ignored;
        // A test may have left these read-only, and nothing can be removed from a folder without
        // write permission. The folder may also be missing, hence the ignored error.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }

    // Taken and kept until the test ends.
    State take()
    {
        kept.push_back(FileLock::take(lockFile));
        return kept.back().state;
    }

    // Taken in a child process that has no right to write here (root's
    // rights would write anywhere): the state it found.
    State takeAsAnotherUser() const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            // Groups go first and the user id last, because after setuid the process may no longer
            // change its groups. Started without root, the child keeps its user, and the read-only
            // mode of the folder is what stops it.
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(100);
            ::_exit(int(FileLock::take(lockFile).state));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        // 100 is kept for a failed change of user, so that it does not pass for a state.
        EXPECT_NE(WEXITSTATUS(status), 100) << "could not become another user";
        return State(WEXITSTATUS(status));
    }

    void makeReadOnly(const fs::path& path) const
    {
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }

    fs::path root;
    fs::path folder;
    fs::path lockFile;
    std::vector<FileLock> kept;
};

TEST_F(FileLockTest, TheFirstTakeMakesAndHoldsTheFileAndASecondFindsItHeld)
{
    EXPECT_EQ(take(), State::held);
    EXPECT_TRUE(fs::is_regular_file(lockFile));
    EXPECT_EQ(fs::status(lockFile).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // The same process is refused too, so the lock goes with the open file and not with the
    // process.
    EXPECT_EQ(take(), State::heldElsewhere);
    // Let go, it is there for the next copy.
    ::close(kept.front().fd);
    // The next take can get the same descriptor number, which teardown would then close twice.
    kept.front().fd = -1;
    EXPECT_TRUE(fs::exists(lockFile));
    EXPECT_EQ(take(), State::held);
}

TEST_F(FileLockTest, ACopyKilledWhileHoldingItLeavesNothingThatKeepsTheNextOut)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const FileLock lock = FileLock::take(lockFile);
        const char state = char(lock.state);
        [[maybe_unused]] const auto written = ::write(ready[1], &state, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char state = -1;
    // Blocks until the child has tried the lock. With the parent's write end closed, a child that
    // dies early gives 0 bytes here instead of a hang.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(State(state), State::held);
    EXPECT_EQ(take(), State::heldElsewhere);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // waitpid has returned, so the kernel has closed the child's descriptors and the lock went
    // with them.
    EXPECT_EQ(take(), State::held);
}

TEST_F(FileLockTest, AProgramWeStartNeverInheritsIt)
{
    ASSERT_EQ(take(), State::held);
    // What the relaunch does: a process that outlives the lock's holder.
    QProcess sleeper;
    sleeper.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted(5000));
    ::close(kept.front().fd);
    kept.front().fd = -1;
    // A copy of the descriptor in the sleeping program would keep the lock alive after the close
    // above, and this take would find it held elsewhere.
    EXPECT_EQ(take(), State::held);
    sleeper.kill();
    sleeper.waitForFinished(5000);
}

TEST_F(FileLockTest, AnythingButAFileInItsPlaceFails)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(lockFile); }, "is a directory"},
        // Opened without blocking, so the start never hangs on it.
        {"a FIFO", [&] { fs::create_directories(folder); ASSERT_EQ(::mkfifo(lockFile.c_str(), 0644), 0); },
            "not a regular file"},
        {"a file in place of the data folder", [&] { std::ofstream(folder.string()) << "x"; }, "not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Clears what the case before left behind; in the first round there is nothing to remove.
        fs::remove_all(folder, ignored);
        c.make();
        const FileLock lock = FileLock::take(lockFile);
        EXPECT_EQ(lock.state, State::failed);
        EXPECT_EQ(lock.fd, -1);
        EXPECT_EQ(lock.reason(), c.reason);
    }
}

TEST_F(FileLockTest, AReadOnlyDataFolderStillLocksAFileThatIsThere)
{
    fs::create_directories(folder);
    std::ofstream(lockFile.string()).flush();
    fs::permissions(lockFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
            | fs::perms::others_read);
    makeReadOnly(folder);

    // The child's exit ends its lock, so the take below can succeed. When the test runs as root,
    // the child may only read the file, and that has to be enough for locking.
    EXPECT_EQ(takeAsAnotherUser(), State::held);
    ASSERT_EQ(take(), State::held);
    EXPECT_EQ(takeAsAnotherUser(), State::heldElsewhere);
}

TEST_F(FileLockTest, AReadOnlyPlaceWithoutTheFileIsToldApartFromAFailure)
{
    // The data folder is there but read-only, or missing and cannot be made.
    fs::create_directories(folder);
    makeReadOnly(folder);
    EXPECT_EQ(takeAsAnotherUser(), State::readOnly);

    fs::permissions(folder, fs::perms::owner_all);
    fs::remove(folder);
    // Comes after the removal, which needs write permission on the root.
    makeReadOnly(root);
    EXPECT_EQ(takeAsAnotherUser(), State::readOnly);
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace
} // namespace quillet
