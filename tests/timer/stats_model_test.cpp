#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "platform/fake/log_capture.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "timer/data_folder.h"
#include "timer/stats.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using Location = StatsStoreFile::Location;
using ::testing::HasSubstr;

// Wednesday 14 January 2026, 12:00 local, in a zone an hour ahead of UTC.
const WallDate kNoon = WallDate::fromUnix(1768388400.0);

SessionRecord roundEnding(WallDate endedAt, PhaseEnding ending = PhaseEnding::completed, int round = 1)
{
    return {round, endedAt.plusSeconds(-1500), endedAt, Duration::minutes(25), Duration::minutes(25), ending,
        std::nullopt};
}

class StatsModelTest : public ::testing::Test {
protected:
    void SetUp() override { url = testing::throwawayHome() / ("model-" + std::to_string(counter++)) / "Stats.store"; }

    Stats::Options options(std::chrono::milliseconds quitWait = std::chrono::seconds(2))
    {
        Stats::Options o;
        auto clock = now;
        o.now = [clock] { return WallDate {clock->load()}; };
        o.calendar = [] { return DayCalendar::fixed(3600); };
        o.busyTimeout = std::chrono::milliseconds(3000);
        o.quitWait = quitWait;
        o.followCalendar = false;
        return o;
    }
    std::unique_ptr<Stats> make(Location location, Stats::Options o)
    {
        return std::make_unique<Stats>(std::move(location), std::move(o));
    }
    std::unique_ptr<Stats> make() { return make(Location::file(url), options()); }

    // Lets every queued job finish and their results reach the model.
    static void settle(Stats& stats)
    {
        stats.finishWrites();
        QCoreApplication::processEvents();
    }

    static std::vector<std::string> statsLines(const LogCapture& log)
    {
        std::vector<std::string> out;
        for (const auto& m : log.messages("stats"))
            out.push_back(m.toStdString());
        return out;
    }

    // How often `changed` was emitted.
    static std::shared_ptr<int> countChanges(Stats& stats)
    {
        auto count = std::make_shared<int>(0);
        QObject::connect(&stats, &Stats::changed, [count] { ++*count; });
        return count;
    }

    static inline int counter = 0;
    std::shared_ptr<std::atomic<double>> now = std::make_shared<std::atomic<double>>(kNoon.sinceReference);
    fs::path url;
    LogCapture log;
};

TEST_F(StatsModelTest, AFreshInstallIsLoadedWithZeroTotalsAfterTheFirstRead)
{
    auto stats = make();
    auto changed = countChanges(*stats);
    EXPECT_FALSE(stats->isLoaded());
    EXPECT_EQ(stats->summary(), StatsSummary::zero);
    settle(*stats);
    EXPECT_TRUE(stats->isLoaded());
    EXPECT_EQ(stats->summary(), StatsSummary::zero);
    EXPECT_EQ(stats->storedRounds(), 0);
    EXPECT_EQ(*changed, 1);
    stats->refresh();
    settle(*stats);
    EXPECT_EQ(*changed, 1); // an unchanged re-read tells no one
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StatsModelTest, ABatchStoresEveryRecordedRoundThenReadsOnce)
{
    auto stats = make();
    settle(*stats);
    SessionRecord done = roundEnding(kNoon.plusSeconds(-60), PhaseEnding::completed, 2);
    done.focused = Duration::seconds(25 * 60 + 59);
    done.goal = Duration::minutes(25);
    stats->record({FocusEvent::phaseEnded(FocusPhase::focus, PhaseEnding::completed), FocusEvent::sessionRecorded(done),
        FocusEvent::sessionRecorded(roundEnding(kNoon.plusSeconds(-30), PhaseEnding::missed, 3)),
        FocusEvent::phaseStarted(FocusPhase::shortBreak)});
    EXPECT_EQ(statsLines(log),
        (std::vector<std::string> {"Storing round 2 (completed, 25 min)", "Storing round 3 (missed, 25 min)"}));
    settle(*stats);
    const StatsTotals expected {1, Duration::seconds(25 * 60 + 59)};
    EXPECT_EQ(stats->summary(), (StatsSummary {expected, expected})); // the missed round adds nothing
    EXPECT_EQ(stats->storedRounds(), 2);                              // but is stored

    auto changed = countChanges(*stats);
    log.clear();
    stats->record({FocusEvent::phaseStarted(FocusPhase::focus), FocusEvent::paused(FocusPhase::focus)});
    settle(*stats);
    EXPECT_EQ(*changed, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StatsModelTest, AnOlderReadArrivingLateNeverReplacesANewerOne)
{
    auto stats = make();
    settle(*stats);
    const StatsRead six {{{6, Duration::minutes(6)}, {6, Duration::minutes(6)}}, 6};
    const StatsRead five {{{5, Duration::minutes(5)}, {5, Duration::minutes(5)}}, 5};
    stats->apply(six, 6);
    stats->apply(five, 5);
    EXPECT_EQ(stats->summary(), six.summary);
    EXPECT_EQ(stats->storedRounds(), 6);
    stats->apply(five, 6);
    EXPECT_EQ(stats->storedRounds(), 6);
}

TEST_F(StatsModelTest, AFailedJobIsLoggedAndTheNextJobStillRuns)
{
    auto stats = make();
    settle(*stats);
    {
        sqlite3* raw = nullptr;
        sqlite3_open(url.c_str(), &raw);
        ASSERT_EQ(sqlite3_exec(raw,
                      "INSERT INTO StatsRound (endedAt) VALUES (0);"
                      "CREATE TRIGGER refuse BEFORE INSERT ON StatsRound BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    log.clear();
    stats->record({FocusEvent::sessionRecorded(roundEnding(kNoon))});
    settle(*stats);
    EXPECT_EQ(statsLines(log), (std::vector<std::string> {"Storing round 1 (completed, 25 min)",
                                   "Stats could not store a round: sqlite 1811 <private>"}));
    EXPECT_EQ(log.lines()[1].type, QtWarningMsg);
    EXPECT_EQ(stats->storedRounds(), 1); // the read after it ran and saw the other row
}

TEST_F(StatsModelTest, ARoundIsWrittenOnlyAfterWhatItWaitsForAndIsReportedOnceCommitted)
{
    auto stats = make();
    settle(*stats);
    std::promise<void> snapshotOnDisk;
    std::shared_future<void> written = snapshotOnDisk.get_future().share();
    std::atomic<bool> waited {false};
    std::vector<SessionRecord> reported;
    Stats::Handoff handoff;
    handoff.before = [written, &waited] {
        waited = true;
        written.wait();
    };
    handoff.stored = [&reported](const SessionRecord& r) { reported.push_back(r); };
    const SessionRecord r = roundEnding(kNoon, PhaseEnding::completed, 3);
    stats->record({FocusEvent::sessionRecorded(r)}, handoff);
    EXPECT_EQ(statsLines(log), (std::vector<std::string> {"Storing round 3 (completed, 25 min)"}));

    // The store's thread is held before the write: the file has no row.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!waited && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(waited);
    auto outside = StatsStore(StatsStoreFile::open(Location::file(url)));
    EXPECT_TRUE(outside.allRounds()->empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(reported.empty());

    snapshotOnDisk.set_value();
    settle(*stats);
    EXPECT_EQ(reported, std::vector<SessionRecord> {r}) << "reported on the main thread once committed";
    EXPECT_EQ(outside.allRounds()->size(), 1u);
    EXPECT_EQ(stats->storedRounds(), 1);
}

TEST_F(StatsModelTest, AReplayedRoundIsStoredOnceWhateverTheLastRunManaged)
{
    auto stats = make();
    const SessionRecord stored = roundEnding(kNoon);
    stats->record({FocusEvent::sessionRecorded(stored)});
    settle(*stats);
    log.clear();

    // Restored dates come back a hair off the first run's; another round
    // that shares the start (a focus stopped then started in the same
    // millisecond) is not the same round.
    SessionRecord recomputed = stored;
    recomputed.startedAt = stored.startedAt.plusSeconds(0.0004);
    recomputed.endedAt = stored.endedAt.plusSeconds(-0.0007);
    SessionRecord later = stored;
    later.endedAt = stored.endedAt.plusSeconds(0.002);
    SessionRecord fresh = roundEnding(kNoon.plusSeconds(1800), PhaseEnding::skipped, 2);
    std::vector<SessionRecord> reported;
    Stats::Handoff handoff;
    handoff.stored = [&reported](const SessionRecord& r) { reported.push_back(r); };
    stats->recordOnce({stored, recomputed, later, fresh}, handoff);
    settle(*stats);
    EXPECT_EQ(stats->storedRounds(), 3);
    // The worker's lines may come between the queued ones.
    const auto lines = statsLines(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Storing round 1 (completed, 25 min)"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Storing round 2 (skipped, 25 min)"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Round 1 is stored already"), 2);
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(reported, (std::vector<SessionRecord> {stored, recomputed, later, fresh}))
        << "found stored counts as stored";
}

TEST_F(StatsModelTest, ARoundThatCouldNotBeWrittenIsNeverReportedStored)
{
    auto stats = make();
    settle(*stats);
    {
        sqlite3* raw = nullptr;
        sqlite3_open(url.c_str(), &raw);
        ASSERT_EQ(sqlite3_exec(raw,
                      "CREATE TRIGGER refuse BEFORE INSERT ON StatsRound BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    int reported = 0;
    Stats::Handoff handoff;
    handoff.stored = [&reported](const SessionRecord&) { ++reported; };
    stats->record({FocusEvent::sessionRecorded(roundEnding(kNoon))}, handoff);
    stats->recordOnce(std::vector<SessionRecord> {roundEnding(kNoon.plusSeconds(-3600))}, handoff);
    settle(*stats);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(stats->storedRounds(), 0);
}

TEST_F(StatsModelTest, NotesAreStoredOnTheirRoundAndNeverLogged)
{
    auto stats = make();
    SessionRecord r = roundEnding(kNoon);
    stats->record({FocusEvent::sessionRecorded(r)});
    r.note = std::string("the secret plan");
    stats->saveNote(r);
    r.note.reset();
    stats->saveNote(r); // no note: no job
    settle(*stats);
    auto rows = StatsStore(StatsStoreFile::open(Location::file(url))).allRounds();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].note, std::optional<std::string>("the secret plan"));
    for (const auto& line : log.lines())
        EXPECT_THAT(line.message.toStdString(), ::testing::Not(HasSubstr("secret")));
    EXPECT_EQ(statsLines(log), (std::vector<std::string> {"Storing round 1 (completed, 25 min)"}));
}

TEST_F(StatsModelTest, DeletingRunsAfterQueuedRoundsAndANoteForADeletedRoundIsOnlyLogged)
{
    auto stats = make();
    fs::create_directories(url.parent_path());
    std::ofstream(url.parent_path() / "Stats.bad.store") << "old damaged copy";
    std::ofstream(url.parent_path() / "Stats.bad.store-shm") << "old";
    SessionRecord r = roundEnding(kNoon);
    stats->record({FocusEvent::sessionRecorded(r)});
    stats->deleteAll();
    r.note = std::string("for the deleted round");
    stats->saveNote(r);
    settle(*stats);
    EXPECT_EQ(stats->storedRounds(), 0);
    EXPECT_EQ(stats->summary(), StatsSummary::zero);
    EXPECT_FALSE(fs::exists(url.parent_path() / "Stats.bad.store"));
    EXPECT_FALSE(fs::exists(url.parent_path() / "Stats.bad.store-shm"));
    EXPECT_EQ(statsLines(log), (std::vector<std::string> {"Storing round 1 (completed, 25 min)", "All stats deleted",
                                   "Note not stored: its round isn't in the stats (a test session or deleted)"}));
    for (const auto& line : log.lines())
        EXPECT_EQ(line.type, QtInfoMsg);
}

TEST_F(StatsModelTest, AReadAfterMidnightStartsTodayAfresh)
{
    auto stats = make();
    now->store(kNoon.plusSeconds(11 * 3600 + 59 * 60).sinceReference); // 23:59 local
    stats->record({FocusEvent::sessionRecorded(roundEnding(kNoon.plusSeconds(11 * 3600 + 50 * 60)))});
    settle(*stats);
    const StatsTotals one {1, Duration::minutes(25)};
    EXPECT_EQ(stats->summary(), (StatsSummary {one, one}));

    now->store(kNoon.plusSeconds(12 * 3600 + 30).sinceReference); // Thursday 00:00:30
    stats->refresh();
    settle(*stats);
    EXPECT_EQ(stats->summary(), (StatsSummary {StatsTotals::zero, one}));

    now->store(kNoon.plusSeconds(5 * 86400).sinceReference); // next Monday
    stats->refresh();
    settle(*stats);
    EXPECT_EQ(stats->summary(), StatsSummary::zero);
    EXPECT_EQ(stats->storedRounds(), 1);
}

TEST_F(StatsModelTest, QuitWaitsAShortWhileForTheLastJob)
{
    {
        auto stats = make();
        settle(*stats);
        log.clear();
        stats->finishWrites(); // nothing left: returns at once
        EXPECT_TRUE(log.lines().empty());
    }
    // Another process holds the write lock, so the round's write must wait.
    sqlite3* holder = nullptr;
    sqlite3_open(url.c_str(), &holder);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto stats = make(Location::file(url), options(std::chrono::milliseconds(100)));
    stats->record({FocusEvent::sessionRecorded(roundEnding(kNoon))});
    stats->finishWrites();
    EXPECT_EQ(statsLines(log).back(), "Stats were still being written at quit");
    EXPECT_EQ(log.lines().back().type, QtWarningMsg);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Quit gave up waiting, not the write: the store's thread, left to end
    // with the process, still stores the round once the lock is free.
    stats.reset();
    EXPECT_TRUE(testing::becomes(
        [&] { return StatsStore(StatsStoreFile::open(Location::file(url))).allRounds()->size() == 1u; }));
}

TEST_F(StatsModelTest, AGarbageStoreInTheDataFolderIsSetAsideAndStatsStartFresh)
{
    const fs::path file = DataFolder::statsStoreFile();
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(3000, '\x01');
    auto stats = make(Location::file(file), options());
    stats->record({FocusEvent::sessionRecorded(roundEnding(kNoon))});
    settle(*stats);
    EXPECT_EQ(stats->storedRounds(), 1);
    EXPECT_EQ(fs::file_size(file.parent_path() / "Stats.bad.store"), 3000u);
    // The store opens on its own thread, so its line may follow "Storing round".
    int errors = 0;
    for (const auto& line : log.lines()) {
        if (line.type != QtWarningMsg)
            continue;
        ++errors;
        EXPECT_EQ(line.category.toStdString(), "com.quillet.app.stats");
        EXPECT_EQ(line.message.toStdString(), "Stats store could not be opened (sqlite 26: <private>); set aside, starting fresh");
    }
    EXPECT_EQ(errors, 1);
    stats.reset();
    EXPECT_EQ(StatsStore(StatsStoreFile::open(Location::file(file))).allRounds()->size(), 1u);
}

TEST_F(StatsModelTest, MemoryStoresWorkTheSame)
{
    auto stats = make(Location::memory(), options());
    stats->record({FocusEvent::sessionRecorded(roundEnding(kNoon))});
    settle(*stats);
    EXPECT_EQ(stats->storedRounds(), 1);
    stats->deleteAll();
    settle(*stats);
    EXPECT_EQ(stats->storedRounds(), 0);
}

TEST_F(StatsModelTest, TheCalendarIsTheOneInForceWhenTheReadRuns)
{
    auto offset = std::make_shared<std::atomic<std::int64_t>>(3600);
    Stats::Options o = options();
    o.calendar = [offset] { return DayCalendar::fixed(offset->load()); };
    auto stats = make(Location::file(url), o);
    // 23:30 UTC: 00:30 on Thursday an hour east, still Wednesday in UTC.
    now->store(kNoon.plusSeconds(12.5 * 3600).sinceReference);
    stats->record({FocusEvent::sessionRecorded(roundEnding(kNoon.plusSeconds(11 * 3600)))});
    settle(*stats);
    const StatsTotals one {1, Duration::minutes(25)};
    EXPECT_EQ(stats->summary(), (StatsSummary {StatsTotals::zero, one}));
    offset->store(0); // the user moved west; no new round
    stats->refresh();
    settle(*stats);
    EXPECT_EQ(stats->summary(), (StatsSummary {one, one}));
}

TEST_F(StatsModelTest, TheSystemClockAndCalendarServeByDefault)
{
    Stats stats(Location::memory());
    SessionRecord r = roundEnding(WallDate::fromUnix(double(std::time(nullptr))));
    stats.record({FocusEvent::sessionRecorded(r)});
    settle(stats);
    EXPECT_TRUE(stats.isLoaded());
    EXPECT_EQ(stats.storedRounds(), 1);
    EXPECT_EQ(stats.summary().today.rounds, 1);
}

TEST(StatsTexts, TotalsReadAsRoundsAndHoursAndMinutes)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(Stats::totalsText({3, Duration::minutes(75)}, english), "3 rounds, 1 hour, 15 minutes");
    EXPECT_EQ(Stats::totalsText({0, Duration::zero()}, english), "0 rounds, 0 minutes");
    EXPECT_EQ(Stats::totalsText({2, Duration::minutes(121)}, english), "2 rounds, 2 hours, 1 minute");
    EXPECT_EQ(Stats::focusTimeText(Duration::minutes(75), english), "1h 15m");
    EXPECT_EQ(Stats::focusTimeText(Duration::minutes(120), english), "2h");
    EXPECT_EQ(Stats::focusTimeText(Duration::seconds(20), english), "0m");
    EXPECT_EQ(Stats::roundsText(3), "3 rounds");
    EXPECT_EQ(Stats::totalsText({1, Duration::minutes(1)}, english), "1 round, 1 minute");
}

TEST(StatsTexts, OneRoundIsARound)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 rounds"},
        {1, "1 round"},
        {2, "2 rounds"},
        {11, "11 rounds"},
        {21, "21 rounds"},
    };
    for (const auto& [rounds, text] : cases) {
        SCOPED_TRACE(rounds);
        EXPECT_EQ(Stats::roundsText(rounds).toStdString(), text);
    }
}

TEST(StatsTexts, ATranslationGivesItsOwnPluralForms)
{
    // As a German catalogue does with its numerus forms.
    class German final : public QTranslator {
    public:
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* key, const char*, int n) const override
        {
            if (QLatin1String(context) != QLatin1String("Stats") || QLatin1String(key) != QLatin1String("%Ln rounds"))
                return {};
            return n == 1 ? QStringLiteral("%Ln Runde") : QStringLiteral("%Ln Runden");
        }
    } german;
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(Stats::roundsText(1).toStdString(), "1 Runde");
    EXPECT_EQ(Stats::roundsText(4).toStdString(), "4 Runden");
    QCoreApplication::removeTranslator(&german);
}

} // namespace
} // namespace quillet
