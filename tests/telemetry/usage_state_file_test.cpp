/*
 * Exercises UsageStateFile on real files, with a new folder for each path. Damaged and missing
 * files, permissions, a save that fails and a process killed while saving each have a test, and
 * LogCapture shows what was logged on the way. The folders lie under the throwaway home, so that
 * has to be set up before the tests run.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "platform/fake/log_capture.h"
#include "telemetry/usage_state_file.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;

const DayCalendar utc = DayCalendar::fixed(0);

// The counter gives usage-1, usage-2 and so on, so neither another test nor the next pass of a
// loop meets a file left by an earlier call.
fs::path freshFolder()
{
    static int n = 0;
    const fs::path folder = testing::throwawayHome() / ("usage-" + std::to_string(++n));
    fs::create_directories(folder);
    return folder;
}

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The content depends on the count alone: two calls with the same number compare equal, and 301
// records are the 300 with one more at the end.
UsageState stateWith(int records)
{
    UsageState state;
    for (int i = 0; i < records; ++i)
        state.queue.push_back({"Intro Finished", 1767256200 + i, "id-" + std::to_string(i), {{"n", usageWhole(i)}}});
    return state;
}

TEST(UsageStateFile, ADamagedFileGivesAFreshStateAndStaysUntilTheNextSave)
{
    const std::string counters
        = R"("breaksFinished":0,"breaksEsc":0,"breaksSkipped":0,"focusRounds":0,"effectFallbacks":0)";
    // The kinds of damage, in order: another version number, a day without its effects, a text cut
    // short, an array in place of an object, no bytes, a time far out of range, and 5 MiB of
    // blanks.
    const std::string damaged[] = {
        R"({"version":2,"queue":[],"lastSent":[]})",
        R"({"version":1,"queue":[],"lastSent":[],"today":{"began":0,)" + counters + "}}",
        R"({"version":1,"queue":[)",
        "[]",
        "",
        R"({"version":1,"queue":[],"lastSent":[],"today":{"began":1e300,)" + counters + R"(,"effects":{}}})",
        std::string(5 << 20, ' '),
    };
    for (const std::string& bytes : damaged) {
        // Cut to 60 characters, which keeps the 5 MiB of blanks out of a failure message.
        SCOPED_TRACE(bytes.substr(0, 60));
        const fs::path path = freshFolder() / "usage-state.json";
        write(path, bytes);
        LogCapture log;
        const UsageStateFile file(path);
        EXPECT_EQ(file.load(utc), UsageState {});
        EXPECT_EQ(log.messages("persistence").size(), 1u);
        EXPECT_EQ(read(path), bytes);
        ASSERT_TRUE(file.save(stateWith(1)));
        EXPECT_EQ(file.load(utc), stateWith(1));
    }
}

TEST(UsageStateFile, AMissingFileIsAQuietFreshStart)
{
    LogCapture log;
    EXPECT_EQ(UsageStateFile(freshFolder() / "usage-state.json").load(utc), UsageState {});
    EXPECT_TRUE(log.lines().empty());
}

TEST(UsageStateFile, IsPrivateAndMakesItsFolderPrivate)
{
    // Neither "new" nor "Quillet" exists yet, so the save has to create both levels; the mode is
    // checked on the inner one.
    const fs::path path = freshFolder() / "new" / "Quillet" / "usage-state.json";
    ASSERT_TRUE(UsageStateFile(path).save(stateWith(2)));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type, which st_mode holds beside the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(path.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    UsageStateFile(path).remove();
    EXPECT_FALSE(fs::exists(path));
}

TEST(UsageStateFile, ASaveIntoAFileInsteadOfAFolderIsLogged)
{
    // A plain file in the folder's place makes the save fail even for root, whom missing
    // permissions would not stop.
    const fs::path blocker = freshFolder() / "Quillet";
    write(blocker, "not a folder");
    LogCapture log;
    EXPECT_FALSE(UsageStateFile(blocker / "usage-state.json").save(stateWith(1)));
    const auto lines = log.messages("persistence");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].startsWith("The usage counts could not be saved: ")) << lines[0].toStdString();
}

TEST(UsageStateFile, AKillAtAnyMomentLeavesTheOldOrTheNewState)
{
    const fs::path path = freshFolder() / "usage-state.json";
    const UsageState older = stateWith(300);
    const UsageState newer = stateWith(301);
    const UsageStateFile file(path);
    ASSERT_TRUE(file.save(older));
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(11);
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves newer on even and older on odd passes until it is killed, so it
            // never returns into the test framework.
            for (int i = 0;; ++i)
                file.save(i % 2 ? older : newer);
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // Read only after waitpid, when the child can no longer write.
        const UsageState loaded = file.load(utc);
        ASSERT_TRUE(loaded == older || loaded == newer) << "kill " << kill;
        // A temporary file left behind by an interrupted save would fail here as a second name in
        // the folder.
        for (const auto& entry : fs::directory_iterator(path.parent_path()))
            ASSERT_EQ(entry.path().filename(), "usage-state.json") << "kill " << kill;
    }
}

} // namespace
} // namespace quillet
