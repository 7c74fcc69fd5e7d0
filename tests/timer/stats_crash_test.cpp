#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include <sqlite3.h>

#include "tests/support/test_environment.h"
#include "timer/stats_store.h"
#include "timer/stats_store_file.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using Location = StatsStoreFile::Location;

SessionRecord roundNumbered(std::int64_t n)
{
    const WallDate end {800000000.0 + double(n) * 1800};
    return {int(n), end.plusSeconds(-1500), end, Duration::minutes(25), Duration::seconds(1500 - n % 1000),
        PhaseEnding::completed, n % 3 == 0 ? std::optional<std::string>("note " + std::to_string(n)) : std::nullopt};
}

// The child writes rounds from `first` on, reporting each number through the
// pipe once its commit has returned, until it is killed.
[[noreturn]] void writeForever(const fs::path& url, std::int64_t first, int report)
{
    StatsStore store(StatsStoreFile::open(Location::file(url)));
    for (std::int64_t n = first;; ++n) {
        if (!store.add(roundNumbered(n)))
            _exit(3);
        if (n % 5 == 0 && !store.setNote("later " + std::to_string(n), roundNumbered(n).startedAt))
            _exit(4);
        if (write(report, &n, sizeof n) != sizeof n)
            _exit(5);
    }
}

TEST(StatsCrash, AKillDuringWritesLosesAtMostTheRoundBeingWritten)
{
    const fs::path url = testing::throwawayHome() / "crash" / "Stats.store";
    std::mt19937 random(20260101);
    std::set<std::int64_t> committed;
    std::int64_t next = 1;
    for (int attempt = 0; attempt < 12; ++attempt) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeForever(url, next, fds[1]);
        }
        close(fds[1]);
        // Let it commit a random number of rounds, then kill it at once:
        // often in the middle of the next write.
        const int rounds = std::uniform_int_distribution<int>(1, 40)(random);
        std::int64_t n = 0;
        for (int i = 0; i < rounds; ++i) {
            ASSERT_EQ(read(fds[0], &n, sizeof n), ssize_t(sizeof n)) << "the writer stopped";
            committed.insert(n);
        }
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 3000)(random)));
        kill(child, SIGKILL);
        // Rounds reported before the kill landed are committed too.
        while (read(fds[0], &n, sizeof n) == ssize_t(sizeof n))
            committed.insert(n);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed with " << WEXITSTATUS(status);

        // The store opens as it is (nothing set aside) and holds every
        // committed round whole; at most the one in flight is extra.
        StatsStore store(StatsStoreFile::open(Location::file(url)));
        EXPECT_FALSE(fs::exists(StatsStoreFile::setAsideUrl(url)));
        auto rows = store.allRounds();
        ASSERT_TRUE(rows);
        std::set<std::int64_t> stored;
        for (const StatsRound& row : *rows) {
            const SessionRecord back = row.record();
            SessionRecord expected = roundNumbered(row.round);
            const std::string later = "later " + std::to_string(row.round);
            // A reported fifth round has its later note; one killed in flight may.
            if (row.round % 5 == 0 && (committed.count(row.round) || back.note == later))
                expected.note = later;
            EXPECT_EQ(back, expected) << "round " << row.round;
            stored.insert(row.round);
        }
        for (std::int64_t c : committed)
            EXPECT_TRUE(stored.count(c)) << "committed round " << c << " lost";
        // Each kill may leave the one round it interrupted (never reported).
        EXPECT_LE(stored.size(), committed.size() + std::size_t(attempt) + 1);
        EXPECT_EQ(stored.size(), rows->size());
        sqlite3* raw = store.connection().get();
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        // The next writer goes on after the highest stored number.
        next = (stored.empty() ? 0 : *stored.rbegin()) + 1;
    }
    EXPECT_GT(committed.size(), 12u);
}

} // namespace
} // namespace quillet
