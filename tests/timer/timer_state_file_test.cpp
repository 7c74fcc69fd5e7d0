/*
 * Checks saving and loading of the timer state against real files, reading back bytes, folder
 * contents and captured log lines. Loading gives a snapshot or nothing; damaged or odd entries are
 * moved to a second name beside the file with a warning, and the next save starts afresh. Saving
 * must leave either the old or the new content whole, which is tried with a file size limit and
 * with killed writers. Fixture tests work in a folder named after the test, and the last tests
 * cover where the data folder lies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/timer_snapshot.h"
#include "platform/fake/log_capture.h"
#include "tests/support/odd_files.h"
#include "tests/support/test_environment.h"
#include "timer/data_folder.h"
#include "timer/timer_state_file.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with real content fails
// rather than throws.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes on return, so the bytes have reached the file before a following load.
void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sorted because directory iteration has no fixed order. Dot files are listed too, which is how
// leftover temporaries are noticed.
std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The times fit together: started 600 s before the save and ending 900 s after it makes the 1500 s
// length. Two calls with different times give snapshots that differ in their dates alone.
TimerSnapshot runningFocus(double savedAt)
{
    TimerSnapshot s;
    s.savedAt = WallDate {savedAt};
    s.phase = FocusPhase::focus;
    s.round = 2;
    s.status = TimerSnapshot::Status::running;
    s.length = 1500;
    s.endsAt = WallDate {savedAt + 900};
    s.focusStartedAt = WallDate {savedAt - 600};
    s.focusGoal = 1500;
    s.effectLeadSent = false;
    return s;
}

using Lines = std::vector<std::string>;

class TimerStateFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder for each test keeps one test's files out of another's listing.
        folder = testing::throwawayHome() / "state" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder);
    }

    fs::path folder;
    // Worked out on each call, because folder gets its value in SetUp and not at construction.
    fs::path url() const { return folder / "timer-state.json"; }
    fs::path bad() const { return folder / "timer-state.bad.json"; }
    // Persistence lines as plain text, so failures print readably.
    std::vector<std::string> persistence() const
    {
        std::vector<std::string> out;
        for (const auto& m : log.messages("persistence"))
            out.push_back(m.toStdString());
        return out;
    }
    LogCapture log;
};

TEST_F(TimerStateFileTest, NoFileMeansNoneAndNothingLogged)
{
    TimerStateFile file(url());
    EXPECT_EQ(file.load(), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(entries(folder).empty());
}

TEST_F(TimerStateFileTest, SavesWholeAndLoadsAnEqualSnapshot)
{
    TimerStateFile file(url());
    ASSERT_TRUE(file.save(runningFocus(800000000.0)));
    ASSERT_TRUE(file.save(runningFocus(800000005.5)));
    // Compares raw bytes, so nothing may remain of the first save or be added around the encoded
    // text.
    EXPECT_EQ(readFile(url()), runningFocus(800000005.5).encoded());
    // No temporary file is left behind.
    EXPECT_THAT(entries(folder), ::testing::ElementsAre("timer-state.json"));
    EXPECT_EQ(file.load(), runningFocus(800000005.5));
    EXPECT_TRUE(log.lines().empty());
}

// The logged line carries an error number that tells the kinds apart: 2 for text that does not
// parse, 0 for another version, 1 for a running timer without an end.
struct Damage {
    const char* name;
    std::string bytes;
    const char* logged;
};

TEST_F(TimerStateFileTest, DamagedFilesAreSetAsideReplacingAnOlderOne)
{
    TimerSnapshot noEnd = runningFocus(800000000.0);
    // Encoding does not object to the missing end; it is loading that rejects it.
    noEnd.endsAt.reset();
    TimerSnapshot version2 = runningFocus(800000000.0);
    version2.version = 2;
    const Damage cases[] = {
        {"malformed", "{\"version\": 1, \"phase\": ", "Timer state is damaged (Quillet.TimerSnapshotError 2: <private>); set aside, starting fresh"},
        {"version2", version2.encoded(), "Timer state is damaged (Quillet.TimerSnapshotError 0: <private>); set aside, starting fresh"},
        {"runningWithoutEnd", noEnd.encoded(), "Timer state is damaged (Quillet.TimerSnapshotError 1: <private>); set aside, starting fresh"},
    };
    TimerStateFile file(url());
    for (const auto& c : cases) {
        log.clear();
        // An older set-aside file is already there, so the move has to replace it.
        writeFile(bad(), "an older damaged file");
        writeFile(url(), c.bytes);
        EXPECT_EQ(file.load(), std::nullopt) << c.name;
        EXPECT_EQ(persistence(), Lines {c.logged}) << c.name;
        EXPECT_EQ(log.lines().at(0).type, QtWarningMsg);
        EXPECT_FALSE(fs::exists(url())) << c.name;
        EXPECT_EQ(readFile(bad()), c.bytes) << c.name;
        // After setting aside: a fresh start, silently.
        log.clear();
        // The damaged file has left its place, so a second load finds nothing and must not warn
        // again.
        EXPECT_EQ(file.load(), std::nullopt);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(TimerStateFileTest, AnOversizedFileIsDamaged)
{
    // About two million spaces (2 << 20 is 2097152) precede a valid snapshot. Leading blanks are
    // legal JSON, so the size alone makes this file damaged.
    writeFile(url(), std::string(2 << 20, ' ') + runningFocus(800000000.0).encoded());
    TimerStateFile file(url());
    EXPECT_EQ(file.load(), std::nullopt);
    EXPECT_EQ(persistence(), Lines {"Timer state is damaged (Quillet.TimerSnapshotError 2: <private>); set aside, starting fresh"});
    EXPECT_TRUE(fs::exists(bad()));
}

TEST_F(TimerStateFileTest, AOddFileInItsPlaceIsSetAsideWithoutBlocking)
{
    // Looked up with at(), which throws for a missing key, so a new kind in oddFiles() needs its
    // expected line here.
    const std::map<testing::OddKind, std::string> logged {
        {testing::OddKind::fifo, "Timer state could not be read: not a regular file"},
        {testing::OddKind::folder, "Timer state could not be read: not a regular file"},
        {testing::OddKind::danglingLink, "Timer state could not be read: a broken symbolic link"},
        {testing::OddKind::emptyFile,
            "Timer state is damaged (Quillet.TimerSnapshotError 2: <private>); set aside, starting fresh"},
    };
    for (const auto& odd : testing::oddFiles()) {
        // The previous round left an entry of another kind there, perhaps a folder, which a plain
        // remove might not clear.
        fs::remove_all(bad());
        testing::makeOddFile(odd.kind, url());
        log.clear();
        TimerStateFile file(url());
        {
            // Opening a fifo for reading normally blocks until a writer comes, so a load that did
            // this would hang the test run. The inner scope limits the watchdog to the load.
            testing::Watchdog watchdog(std::string("loading the timer state from ") + odd.name);
            EXPECT_EQ(file.load(), std::nullopt) << odd.name;
        }
        EXPECT_EQ(persistence(), Lines {logged.at(odd.kind)}) << odd.name;
        EXPECT_EQ(log.lines().at(0).type, QtWarningMsg);
        // symlink_status looks at the link itself; plain exists() follows it and would call a
        // dangling link absent even if it were still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(url()))) << odd.name;
        EXPECT_EQ(testing::kindAt(bad()), odd.kind) << odd.name;

        // The next save puts a file of ours in its place.
        ASSERT_TRUE(file.save(runningFocus(800000000.0))) << odd.name;
        EXPECT_EQ(file.load(), runningFocus(800000000.0)) << odd.name;
    }
}

TEST_F(TimerStateFileTest, WhenSettingAsideFailsTheDamagedFileIsDeleted)
{
    // An older set-aside entry that cannot be removed.
    fs::create_directories(bad() / "inside");
    writeFile(url(), "not json");
    TimerStateFile file(url());
    EXPECT_EQ(file.load(), std::nullopt);
    EXPECT_EQ(persistence(),
        (Lines {"Timer state is damaged (Quillet.TimerSnapshotError 2: <private>); set aside, starting fresh",
            "Could not set the timer state aside: Directory not empty"}));
    // Deleting is the fallback, so the same damaged file is not met again at the next load.
    EXPECT_FALSE(fs::exists(url()));
    EXPECT_TRUE(fs::exists(bad() / "inside"));
}

// The name with a six-character suffix goes, while the one ending in keep stays, so sharing the
// prefix is not enough to be cleared.
TEST_F(TimerStateFileTest, LoadClearsOnlyLeftoverTemporaries)
{
    writeFile(folder / ".timer-state.json.Ab12Cd", "{\"version\": 1");
    writeFile(folder / ".timer-state.json.keep", "x");
    writeFile(folder / "Stats.store", "x");
    TimerStateFile file(url());
    EXPECT_EQ(file.load(), std::nullopt);
    EXPECT_THAT(entries(folder), ::testing::ElementsAre(".timer-state.json.keep", "Stats.store"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TimerStateFileTest, SetAsideNamesTheBadFileBesideIt)
{
    EXPECT_EQ(TimerStateFile(url()).setAsideUrl(), bad());
}

TEST_F(TimerStateFileTest, SavingIntoAFolderThatCannotExistIsAnError)
{
    // Permission bits do not stop root; a regular file where the folder
    // should be does.
    writeFile(folder / "blocker", "x");
    TimerStateFile file(folder / "blocker" / "Quillet" / "timer-state.json");
    auto saved = file.save(runningFocus(800000000.0));
    ASSERT_FALSE(saved);
    // Just the start is compared, as the rest depends on the cause of the failure.
    EXPECT_THAT(saved.error(), ::testing::StartsWith("cannot create the folder: "));
    EXPECT_EQ(readFile(folder / "blocker"), "x");
}

TEST_F(TimerStateFileTest, AnUnencodableSnapshotIsAnErrorAndKeepsTheFile)
{
    TimerStateFile file(url());
    ASSERT_TRUE(file.save(runningFocus(800000000.0)));
    TimerSnapshot broken = runningFocus(800000000.0);
    // JSON has no way to write NaN, so encoding must fail before the existing file is touched.
    broken.length = std::numeric_limits<double>::quiet_NaN();
    auto saved = file.save(broken);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "cannot encode the timer state: length is not a finite number");
    EXPECT_EQ(file.load(), runningFocus(800000000.0));
}

TEST_F(TimerStateFileTest, AFailedWriteLeavesThePreviousFileIntact)
{
    TimerStateFile file(url());
    ASSERT_TRUE(file.save(runningFocus(800000000.0)));
    const std::string before = readFile(url());

    // A file size limit makes the write itself fail, even for root.
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the limit raises SIGXFSZ, which would end the process by default. Ignored, it lets
    // the write fail with an error instead, so this comes before the limit is set.
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Lowers the soft limit alone; with the hard limit unchanged it can be raised again without
    // privileges.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    auto saved = file.save(runningFocus(800000100.0));
    // Restored before any check, because a failing ASSERT leaves the function at once and the
    // limit would stay on for the rest of the process.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "cannot write the timer state: file too large");
    EXPECT_EQ(readFile(url()), before);
    EXPECT_THAT(entries(folder), ::testing::ElementsAre("timer-state.json"));
}

TEST_F(TimerStateFileTest, AKillDuringSavesLeavesAWholeFile)
{
    TimerStateFile file(url());
    const TimerSnapshot a = runningFocus(800000000.0);
    // Differs from a in two fields, so a mix of both would equal neither.
    TimerSnapshot b = runningFocus(800000000.0);
    b.round = 3;
    b.lastMinuteSent = true;
    ASSERT_TRUE(file.save(a));
    for (int attempt = 0; attempt < 20; ++attempt) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TimerStateFile writer(url());
            for (unsigned i = 0;; ++i)
                if (!writer.save(i % 2 ? a : b))
                    _exit(1);
        }
        // The delay grows from 200 to 3050 microseconds over the 20 attempts, so the kill lands at
        // different points of a save.
        usleep(useconds_t(200 + attempt * 150));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the writer is really gone, so the load below does not race with it.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";
        auto loaded = file.load();
        ASSERT_TRUE(loaded) << "attempt " << attempt;
        EXPECT_TRUE(*loaded == a || *loaded == b);
        // A temporary file the kill left behind is cleared at load.
        EXPECT_THAT(entries(folder), ::testing::ElementsAre("timer-state.json"));
    }
    // No load in any attempt may have found a damaged file, which would have logged a line.
    EXPECT_TRUE(persistence().empty());
}

TEST(DataFolder, LivesUnderTheDataHomeAndIsMadeBySaving)
{
    const fs::path dataHome = testing::throwawayHome() / ".local" / "share";
    EXPECT_EQ(DataFolder::folder(), dataHome / "Quillet");
    EXPECT_EQ(DataFolder::timerStateFile(), dataHome / "Quillet" / "timer-state.json");
    EXPECT_EQ(DataFolder::statsStoreFile().filename(), "Stats.store");
    EXPECT_EQ(DataFolder::usageStateFile().filename(), "usage-state.json");
    // The cover's lock lives beside the timer state.
    EXPECT_EQ(DataFolder::breakCoverLockFile(), dataHome / "Quillet" / "break-cover.lock");
    // Computing a location creates nothing.
    ASSERT_FALSE(fs::exists(DataFolder::folder()));

    TimerStateFile file(DataFolder::timerStateFile());
    ASSERT_TRUE(file.save(TimerSnapshot {}));
    // Exactly mode 0700: the owner has full access and nobody else has any.
    EXPECT_EQ(fs::status(DataFolder::folder()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(file.load(), TimerSnapshot {});
}

TEST(DataFolder, FollowsXdgDataHomeOnlyWhenAbsolute)
{
    // Copied into a string, because the storage getenv points to may change with the setenv calls
    // below.
    const std::string saved = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(DataFolder::timerStateFile(), fs::path("/srv/data/Quillet/timer-state.json"));
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // A relative value is ignored, and the default below the home folder is used instead.
    EXPECT_EQ(DataFolder::folder(), testing::throwawayHome() / ".local" / "share" / "Quillet");
    // The environment belongs to the whole process, so later tests need the old value back.
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
} // namespace quillet
