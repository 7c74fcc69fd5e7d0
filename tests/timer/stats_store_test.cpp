#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/day_calendar.h"
#include "platform/fake/log_capture.h"
#include "tests/support/odd_files.h"
#include "tests/support/test_environment.h"
#include "timer/stats_store.h"
#include "timer/stats_store_file.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Location = StatsStoreFile::Location;

// Berlin has no daylight saving in January; a fixed +1 h keeps these tests
// about the store, not about zones.
const DayCalendar kBerlinWinter = DayCalendar::fixed(3600);
// Thursday 15 January 2026, 12:00 local.
const WallDate kNow = WallDate::fromUnix(1768474800.0);

SessionRecord roundEnding(WallDate endedAt, PhaseEnding ending = PhaseEnding::completed, int focusedMinutes = 25)
{
    return {1, endedAt.plusSeconds(-1500), endedAt, Duration::minutes(25), Duration::minutes(focusedMinutes), ending,
        std::nullopt};
}

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A second connection, as another tool or process would have.
struct Raw {
    explicit Raw(const fs::path& path) { sqlite3_open(path.c_str(), &db); }
    ~Raw() { sqlite3_close(db); }
    int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    std::string text(const std::string& sql, int column = 0)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, column))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        sqlite3_finalize(s);
        return out;
    }
    sqlite3* db = nullptr;
};

class StatsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testing::throwawayHome() / ("store-" + std::to_string(counter++));
        url = folder / "Quillet" / "Stats.store";
    }
    StatsStore open(std::chrono::milliseconds busy = std::chrono::milliseconds(50))
    {
        return StatsStore(StatsStoreFile::open(Location::file(url), busy));
    }
    fs::path aside(const char* suffix = "") const { return StatsStoreFile::companion(folder / "Quillet" / "Stats.bad.store", suffix); }

    // Stats lines as plain text, so failures print readably.
    std::vector<std::string> statsLines() const
    {
        std::vector<std::string> out;
        for (const auto& m : log.messages("stats"))
            out.push_back(m.toStdString());
        return out;
    }

    static inline int counter = 0;
    fs::path folder;
    fs::path url;
    LogCapture log;
};

TEST_F(StatsStoreTest, FirstLaunchMakesTheFolderAndAnEmptyStoreOfVersionOne)
{
    StatsStore store = open();
    ASSERT_TRUE(store.hasStore());
    auto read = store.read(kNow, kBerlinWinter);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (StatsRead {StatsSummary::zero, 0}));
    ASSERT_TRUE(store.add(roundEnding(kNow.plusSeconds(-60))));
    EXPECT_TRUE(fs::exists(url));
    EXPECT_TRUE(fs::exists(StatsStoreFile::companion(url, "-wal")));

    Raw raw(url);
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.text("PRAGMA user_version"), "1");
    EXPECT_EQ(raw.text("SELECT schemaVersion FROM StatsMeta"), "1.0.0");
    EXPECT_EQ(raw.text("SELECT count(*) FROM StatsRound"), "1");
    EXPECT_EQ(raw.text("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'StatsRound'"),
        "StatsRound_endedAt");
    EXPECT_THAT(raw.text("EXPLAIN QUERY PLAN SELECT * FROM StatsRound WHERE endedAt >= 1", 3),
        HasSubstr("StatsRound_endedAt"));
    EXPECT_TRUE(log.messages("stats").empty());
}

TEST_F(StatsStoreTest, RoundsKeepTheirFieldsExactly)
{
    {
        StatsStore store = open();
        SessionRecord r {3, WallDate {800000000.25}, WallDate {800001500.75}, Duration::milliseconds(1500500),
            Duration::milliseconds(1200250), PhaseEnding::away, std::string("write the \"report\"'); DROP TABLE x;--")};
        ASSERT_TRUE(store.add(r));
        r.note.reset();
        r.ending = PhaseEnding::skipped;
        ASSERT_TRUE(store.add(r));
        ASSERT_TRUE(store.add(r)); // the same record twice is two rounds
    }
    StatsStore reopened = open();
    auto rows = reopened.allRounds();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    const SessionRecord back = (*rows)[0].record();
    EXPECT_EQ((*rows)[0].goalSeconds, 1500.5);
    EXPECT_EQ(back.goal, Duration::milliseconds(1500500));
    EXPECT_EQ(back.focused, Duration::milliseconds(1200250));
    EXPECT_EQ(back.startedAt, WallDate {800000000.25});
    EXPECT_EQ(back.endedAt, WallDate {800001500.75});
    EXPECT_EQ(back.round, 3);
    EXPECT_EQ(back.ending, PhaseEnding::away);
    EXPECT_EQ(back.note, std::optional<std::string>("write the \"report\"'); DROP TABLE x;--"));
    EXPECT_EQ((*rows)[1].record().note, std::nullopt);
    EXPECT_NE((*rows)[1], (*rows)[2]);
}

TEST_F(StatsStoreTest, MissingAndUnknownValuesReadAsTheirDefaults)
{
    ASSERT_TRUE(open().hasStore());
    {
        Raw raw(url);
        ASSERT_EQ(raw.exec("INSERT INTO StatsRound DEFAULT VALUES"), SQLITE_OK);
        ASSERT_EQ(raw.exec("INSERT INTO StatsRound (ending) VALUES ('')"), SQLITE_OK);
        ASSERT_EQ(raw.exec("INSERT INTO StatsRound (ending) VALUES ('Completed')"), SQLITE_OK);
    }
    auto rows = open().allRounds();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    const StatsRound& defaults = (*rows)[0];
    EXPECT_EQ(defaults.startedAt, WallDate {StatsRound::kDistantPast});
    EXPECT_EQ(defaults.endedAt, WallDate {StatsRound::kDistantPast});
    EXPECT_EQ(defaults.round, 1);
    EXPECT_EQ(defaults.goalSeconds, 0);
    EXPECT_EQ(defaults.record().ending, PhaseEnding::completed);
    EXPECT_EQ(defaults.note, std::nullopt);
    EXPECT_EQ((*rows)[1].record().ending, PhaseEnding::stopped);
    EXPECT_EQ((*rows)[2].record().ending, PhaseEnding::stopped);
}

TEST_F(StatsStoreTest, NotesGoToTheLatestEndingRoundWithinAMillisecondOfTheStart)
{
    StatsStore store = open();
    const WallDate start {800000000.0};
    SessionRecord earlier {1, start, start.plusSeconds(600), Duration::minutes(25), Duration::minutes(10),
        PhaseEnding::skipped, std::nullopt};
    SessionRecord later = earlier;
    later.endedAt = start.plusSeconds(1500);
    ASSERT_TRUE(store.add(later));
    ASSERT_TRUE(store.add(earlier));

    struct Case {
        double offset;
        bool found;
    };
    for (const Case& c : {Case {0.001, true}, Case {-0.001, true}, Case {0.002, false}, Case {-0.002, false}, Case {0, true}}) {
        auto set = store.setNote("note " + std::to_string(c.offset), start.plusSeconds(c.offset));
        ASSERT_TRUE(set);
        EXPECT_EQ(*set, c.found) << c.offset;
    }
    auto rows = store.allRounds();
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0].note, std::optional<std::string>("note " + std::to_string(0.0)));
    EXPECT_EQ((*rows)[1].note, std::nullopt);
    EXPECT_EQ(*store.setNote("x", WallDate {1.0}), false);
}

TEST_F(StatsStoreTest, ReadSumsTheWeekAndCountsEveryStoredRound)
{
    StatsStore store = open();
    ASSERT_TRUE(store.add(roundEnding(kNow.plusSeconds(-3600))));                           // today
    ASSERT_TRUE(store.add(roundEnding(kNow.plusSeconds(-86400))));                          // Wednesday
    ASSERT_TRUE(store.add(roundEnding(kNow.plusSeconds(-600), PhaseEnding::missed)));       // not counted
    ASSERT_TRUE(store.add(roundEnding(kNow.plusSeconds(-600), PhaseEnding::stopped, 10)));  // time only
    ASSERT_TRUE(store.add(roundEnding(kNow.plusSeconds(-8 * 86400))));                      // last week
    auto read = store.read(kNow, kBerlinWinter);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->summary.today, (StatsTotals {1, Duration::minutes(35)}));
    EXPECT_EQ(read->summary.week, (StatsTotals {2, Duration::minutes(60)}));
    EXPECT_EQ(read->storedRounds, 5);
}

TEST_F(StatsStoreTest, PruneDeletesRoundsEndedBeforeTwoYearsAgoAndKeepsTheCutoff)
{
    StatsStore store = open();
    // The start of 15 January 2024 in the calendar's zone.
    const WallDate cutoff = WallDate::fromUnix(1705273200.0);
    ASSERT_TRUE(store.add(roundEnding(cutoff.plusSeconds(-86400))));
    ASSERT_TRUE(store.add(roundEnding(cutoff.plusSeconds(-0.5))));
    ASSERT_TRUE(store.add(roundEnding(cutoff)));
    ASSERT_TRUE(store.add(roundEnding(kNow)));
    ASSERT_TRUE(store.prune(kNow, kBerlinWinter));
    auto rows = store.allRounds();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].endedAt, cutoff);
    EXPECT_EQ((*rows)[1].endedAt, kNow);
}

TEST_F(StatsStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable)
{
    StatsStore store = open();
    ASSERT_TRUE(store.add(roundEnding(kNow)));
    ASSERT_TRUE(store.deleteAll());
    EXPECT_EQ(store.read(kNow, kBerlinWinter)->storedRounds, 0);
    ASSERT_TRUE(store.add(roundEnding(kNow)));
    EXPECT_EQ(store.read(kNow, kBerlinWinter)->storedRounds, 1);

    writeBytes(aside(), "old");
    writeBytes(aside("-wal"), "old");
    StatsStoreFile::removeSetAside(Location::file(url));
    EXPECT_FALSE(fs::exists(aside()));
    EXPECT_FALSE(fs::exists(aside("-wal")));
    EXPECT_TRUE(fs::exists(url));
}

TEST_F(StatsStoreTest, AGarbageFileIsSetAsideAndAFreshStoreOpens)
{
    const std::string garbage(4096, '\x5a');
    writeBytes(url, garbage);
    writeBytes(aside(), "older copy");    // replaced by the newer one
    writeBytes(aside("-wal"), "older");   // belongs to the older copy: deleted

    StatsStore store = open();
    ASSERT_TRUE(store.hasStore());
    EXPECT_TRUE(bytesOf(aside()) == garbage);
    EXPECT_FALSE(fs::exists(aside("-wal")));
    auto read = store.read(kNow, kBerlinWinter);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->storedRounds, 0);
    ASSERT_TRUE(store.add(roundEnding(kNow)));
    EXPECT_EQ(Raw(url).text("PRAGMA user_version"), "1"); // the fresh store is the file, not memory

    const auto lines = log.messages("stats");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Stats store could not be opened (sqlite 26: <private>); set aside, starting fresh");
    EXPECT_EQ(log.lines()[0].type, QtWarningMsg);
}

// Files that are not a store of ours, made by hand.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* describe;
};

void makeDatabase(const fs::path& path, const std::string& sql)
{
    fs::create_directories(path.parent_path());
    Raw raw(path);
    ASSERT_EQ(raw.exec(sql), SQLITE_OK) << sql;
}

void makeOursThenCorruptIt(const fs::path& path)
{
    {
        StatsStore store(StatsStoreFile::open(Location::file(path)));
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(store.add(roundEnding(WallDate {800000000.0 + i * 1800})));
    }
    // Keep the header, scramble the pages of the table and index.
    std::string bytes = bytesOf(path);
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t i = 4096 + 200; i < bytes.size(); i += 7)
        bytes[i] = char(bytes[i] ^ 0xa5);
    writeBytes(path, bytes);
}

TEST_F(StatsStoreTest, OnlyPositiveDamageSetsTheFileAside)
{
    const Damage cases[] = {
        {"someone else's database", [](const fs::path& p) { makeDatabase(p, "CREATE TABLE notes (x TEXT);"); },
            "quillet.stats 2"},
        {"a newer schema", [](const fs::path& p) { makeDatabase(p, "CREATE TABLE t (x); PRAGMA user_version = 2;"); },
            "quillet.stats 1"},
        {"another meta version",
            [](const fs::path& p) {
                StatsStore(StatsStoreFile::open(Location::file(p)));
                makeDatabase(p, "UPDATE StatsMeta SET schemaVersion = '1.1.0';");
            },
            "quillet.stats 1"},
        {"a column missing",
            [](const fs::path& p) {
                StatsStore(StatsStoreFile::open(Location::file(p)));
                makeDatabase(p, "ALTER TABLE StatsRound DROP COLUMN note;");
            },
            "quillet.stats 2"},
        {"corrupt pages", makeOursThenCorruptIt, nullptr},
    };
    for (const auto& c : cases) {
        SetUp();
        c.make(url);
        log.clear();
        const std::string before = bytesOf(url);
        StatsStore store = open();
        EXPECT_TRUE(store.add(roundEnding(kNow))) << c.name;
        EXPECT_TRUE(bytesOf(aside()) == before) << c.name;
        EXPECT_EQ(open().allRounds()->size(), 1u) << c.name;
        const auto lines = log.messages("stats");
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_THAT(lines[0].toStdString(), HasSubstr("); set aside, starting fresh")) << c.name;
        if (c.describe) {
            EXPECT_THAT(lines[0].toStdString(), HasSubstr(std::string("(") + c.describe + ": <private>)")) << c.name;
        }
    }
}

TEST_F(StatsStoreTest, AFileHeldByAnotherConnectionIsLeftAloneAndTheRunUsesMemory)
{
    {
        StatsStore first = open();
        ASSERT_TRUE(first.add(roundEnding(kNow)));
    }
    Raw holder(url);
    ASSERT_EQ(holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM StatsRound;"), SQLITE_OK);

    StatsStore store = open(std::chrono::milliseconds(20));
    ASSERT_TRUE(store.hasStore());
    ASSERT_TRUE(store.add(roundEnding(kNow)));
    EXPECT_EQ(store.read(kNow, kBerlinWinter)->storedRounds, 1); // this run's round, in memory
    EXPECT_FALSE(fs::exists(aside()));
    EXPECT_EQ(log.messages("stats"),
        std::vector<QString> {"Stats store could not be opened (sqlite 5: <private>); left in place, stats are kept in memory this run"});

    holder.exec("COMMIT");
    sqlite3_close(holder.db);
    holder.db = nullptr;
    EXPECT_EQ(open().allRounds()->size(), 1u); // the file's own round is still there
}

TEST_F(StatsStoreTest, AFolderThatCannotBeMadeKeepsStatsInMemoryAndSetsNothingAside)
{
    writeBytes(folder / "Quillet", "a file where the folder goes");
    StatsStore store = open();
    ASSERT_TRUE(store.hasStore());
    ASSERT_TRUE(store.add(roundEnding(kNow)));
    EXPECT_EQ(bytesOf(folder / "Quillet"), "a file where the folder goes");
    const auto lines = log.messages("stats");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].toStdString(), HasSubstr("; left in place, stats are kept in memory this run"));
    EXPECT_THAT(lines[0].toStdString(), HasSubstr("(generic "));
}

TEST_F(StatsStoreTest, AFailingWriteLeavesTheFileAloneAndTheRunUsesMemory)
{
    // A file size limit makes the writes fail, as a full disk does, even for
    // root (a full disk itself is "sqlite 13", of the same kind).
    fs::create_directories(url.parent_path());
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    StatsStore store = open();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(store.hasStore());
    ASSERT_TRUE(store.add(roundEnding(kNow)));
    EXPECT_TRUE(fs::exists(url));
    EXPECT_FALSE(fs::exists(aside()));
    const auto lines = log.messages("stats");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].toStdString(), HasSubstr("; left in place, stats are kept in memory this run"));
    EXPECT_THAT(lines[0].toStdString(), HasSubstr("(sqlite 778: <private>)"));
}

TEST_F(StatsStoreTest, AOddFileInPlaceOfTheStoreIsSetAsideAndNeverOpened)
{
    using testing::OddKind;
    for (const auto& odd : testing::oddFiles()) {
        SetUp();
        testing::makeOddFile(odd.kind, url);
        log.clear();
        {
            testing::Watchdog watchdog(std::string("opening the stats store on ") + odd.name);
            StatsStore store = open();
            ASSERT_TRUE(store.hasStore()) << odd.name;
            EXPECT_EQ(store.read(kNow, kBerlinWinter)->storedRounds, 0) << odd.name;
            ASSERT_TRUE(store.add(roundEnding(kNow))) << odd.name;
        }
        EXPECT_EQ(open().allRounds()->size(), 1u) << odd.name << ": the fresh store is the file";
        if (odd.kind == OddKind::emptyFile) {
            // SQLite's own way to begin a database.
            EXPECT_TRUE(log.messages("stats").empty()) << odd.name;
            EXPECT_FALSE(fs::exists(aside())) << odd.name;
            continue;
        }
        EXPECT_EQ(statsLines(), std::vector<std::string> {
                                    "Stats store could not be opened (quillet.stats 5: <private>); set aside, starting fresh"})
            << odd.name;
        EXPECT_EQ(testing::kindAt(aside()), odd.kind) << odd.name;
    }
}

TEST_F(StatsStoreTest, AnOddCompanionIsRemovedAndTheRoundsStay)
{
    using testing::OddKind;
    for (const char* suffix : {"-wal", "-shm"}) {
        for (const auto& odd : testing::oddFiles()) {
            if (odd.kind == OddKind::emptyFile)
                continue; // an empty companion is SQLite's own
            SetUp();
            ASSERT_TRUE(open().add(roundEnding(kNow)));
            testing::makeOddFile(odd.kind, StatsStoreFile::companion(url, suffix));
            log.clear();
            const std::string what = std::string(odd.name) + " as " + suffix;
            {
                testing::Watchdog watchdog("opening the stats store with " + what);
                StatsStore store = open();
                EXPECT_EQ(store.allRounds()->size(), 1u) << what;
                ASSERT_TRUE(store.add(roundEnding(kNow.plusSeconds(60)))) << what;
            }
            EXPECT_EQ(statsLines(),
                std::vector<std::string> {"Stats.store" + std::string(suffix) + " was not a regular file; removed"})
                << what;
            EXPECT_FALSE(fs::exists(aside())) << what;
            EXPECT_EQ(open().allRounds()->size(), 2u) << what;
        }
    }
}

TEST_F(StatsStoreTest, AnUnreadableFileIsLeftAlone)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(open().add(roundEnding(kNow)));
    fs::permissions(url, fs::perms::none);
    StatsStore store = open();
    ASSERT_TRUE(store.add(roundEnding(kNow)));
    fs::permissions(url, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(aside()));
    EXPECT_EQ(open().allRounds()->size(), 1u);
}

TEST(StatsStoreError, OnlyNotADatabaseAndCorruptionCountAsDamage)
{
    struct Case {
        int code;
        bool damaged;
    };
    const Case cases[] = {
        {SQLITE_NOTADB, true}, {SQLITE_CORRUPT, true}, {SQLITE_CORRUPT_INDEX, true}, {SQLITE_BUSY, false},
        {SQLITE_LOCKED, false}, {SQLITE_READONLY, false}, {SQLITE_READONLY_DBMOVED, false}, {SQLITE_FULL, false},
        {SQLITE_CANTOPEN, false}, {SQLITE_PERM, false}, {SQLITE_IOERR_WRITE, false}, {SQLITE_NOMEM, false},
    };
    for (const auto& c : cases) {
        const auto error = StatsStoreError::sqlite(c.code, "x");
        EXPECT_EQ(error.kind == StatsStoreError::Kind::damaged, c.damaged) << c.code;
        EXPECT_EQ(error.describe(), "sqlite " + std::to_string(c.code));
    }
}

TEST(StatsStoreFile, SetAsideNamesPutBadBeforeTheExtension)
{
    EXPECT_EQ(StatsStoreFile::setAsideUrl("/d/Stats.store"), fs::path("/d/Stats.bad.store"));
    EXPECT_EQ(StatsStoreFile::companion(StatsStoreFile::setAsideUrl("/d/Stats.store"), "-shm"),
        fs::path("/d/Stats.bad.store-shm"));
}

TEST(StatsStoreFile, MemoryNeverTouchesTheDisk)
{
    const fs::path data = testing::throwawayHome() / ".local/share";
    const auto before = std::distance(fs::recursive_directory_iterator(data), {});
    {
        StatsStore store(StatsStoreFile::open(Location::memory()));
        ASSERT_TRUE(store.add(roundEnding(kNow)));
        EXPECT_EQ(store.read(kNow, kBerlinWinter)->storedRounds, 1);
    }
    StatsStoreFile::removeSetAside(Location::memory());
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(data), {}), before);
}

TEST(StatsStore, WithoutAnyStoreEveryRequestFails)
{
    StatsStore none {SqliteConnection()};
    EXPECT_FALSE(none.hasStore());
    EXPECT_FALSE(none.add(roundEnding(kNow)));
    EXPECT_EQ(none.read(kNow, kBerlinWinter).error().describe(), "quillet.stats 4");
    EXPECT_FALSE(none.setNote("n", kNow));
    EXPECT_FALSE(none.prune(kNow, kBerlinWinter));
    EXPECT_FALSE(none.deleteAll());
}

} // namespace
} // namespace quillet
