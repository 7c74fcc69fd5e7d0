// The two writes at a focus's end, in the whole model on fakes: the round's
// row waits for the timer's snapshot that holds the round, the snapshot lets
// go of it once the row is committed, and a launch after a crash at any point
// between them finds the round stored exactly once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using namespace quillet::testing;
using K = AppCommand::Kind;
using P = FocusPhase;

// The timer's file: every snapshot that reached it, in order; saves can be
// held back as a slow disk would.
class DiskStore final : public TimerStateStore {
public:
    std::optional<TimerSnapshot> load() override { return inner.load(); }
    // Blocks its caller while the store is held, so it has to run on another thread than the one
    // that calls open(). Only saves that succeeded are recorded, as the encoded text the inner
    // store now has.
    Expected<Done, std::string> save(const TimerSnapshot& snapshot) override
    {
        std::unique_lock lock(mutex_);
        // The wait gives up the mutex, so open() and the readers below get through while a save is
        // held.
        opened_.wait(lock, [&] { return open_; });
        auto saved = inner.save(snapshot);
        if (saved)
            written_.push_back(*inner.data());
        return saved;
    }
    // A save already writing keeps the mutex, so this returns after it is done; later saves stop
    // at the wait. Without a matching open() they stay there.
    void hold()
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    // Decodes the stored text instead of keeping the objects passed in, so tests see what a launch
    // would read.
    std::vector<TimerSnapshot> written() const
    {
        std::lock_guard lock(mutex_);
        std::vector<TimerSnapshot> out;
        for (const auto& data : written_)
            out.push_back(*TimerSnapshot::decoded(data));
        return out;
    }
    // Same order and indexes as written(): the crash test finds a position there and takes the raw
    // text here.
    std::vector<std::string> writtenData() const
    {
        std::lock_guard lock(mutex_);
        return written_;
    }

private:
    InMemoryTimerStateStore inner;
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
    std::vector<std::string> written_;
};

// Reads through a store of its own, so it sees what is in the file and not what the app has in
// memory. A failed read also gives 0.
std::size_t rowsIn(const fs::path& file)
{
    auto rows = StatsStore(StatsStoreFile::open(StatsStoreFile::Location::file(file))).allRounds();
    return rows ? rows->size() : 0;
}

TEST(RoundOrder, TheRowWaitsForTheSnapshotHoldingTheRoundWhichLetsGoOnceItIsCommitted)
{
    const fs::path stats = freshFolder("order") / "Stats.store";
    auto disk = std::make_shared<DiskStore>();
    AppHarness::Options options;
    options.stats = StatsStoreFile::Location::file(stats);
    options.timerStore = disk;
    AppHarness app(options);
    app.perform(K::start);
    // The running focus has to be on disk before the hold, as the checks below expect it to be the
    // last snapshot written.
    app.model->waitForTimerSaves();

    disk->hold();
    app.finishPhase();
    ASSERT_TRUE(app.isDone());
    EXPECT_TRUE(app.log.contains(QStringLiteral("stats"), QStringLiteral("Storing round 1 (completed, 25 min)")));
    ASSERT_EQ(app.model->timer().pendingRounds().size(), 1u);
    // A copy, since the pending list is emptied before this is compared with the snapshot.
    const SessionRecord round = app.model->timer().pendingRounds().front();
    // The snapshot that leaves the focus is not on disk: neither is the row.
    QThread::msleep(50);
    // Queued work gets its turn here, so a row written too early would show in the next check.
    drainEvents();
    EXPECT_EQ(rowsIn(stats), 0u);
    EXPECT_EQ(disk->written().back().phase, P::focus);
    // The phase alone would not tell: a focus that has ended is still in phase focus, with status
    // done.
    EXPECT_FALSE(disk->written().back().status == TimerSnapshot::Status::done);

    disk->open();
    // Opening the disk sets off the chain: the holding snapshot is saved, the row is committed,
    // then the model drops the round.
    ASSERT_TRUE(eventually([&] { return app.model->timer().pendingRounds().empty(); }));
    // Letting go is a snapshot too, and it has to arrive before the list is read.
    app.model->waitForTimerSaves();
    EXPECT_EQ(rowsIn(stats), 1u);
    const auto written = disk->written();
    const auto holding = std::find_if(written.begin(), written.end(), [](const TimerSnapshot& s) {
        return !s.pendingRounds.empty();
    });
    ASSERT_NE(holding, written.end());
    // Leaving the focus and taking up the round share one write. Were they two, a crash between
    // them would lose the round.
    EXPECT_EQ(holding->status, TimerSnapshot::Status::done) << "the first snapshot of the held focus holds the round";
    EXPECT_EQ(holding->pendingRounds, std::vector<SessionRecord> {round});
    EXPECT_TRUE(written.back().pendingRounds.empty());
    EXPECT_EQ(written.back().status, TimerSnapshot::Status::done);
}

// Where the last run stopped: the snapshot on disk and whether the row was
// committed.
enum class Point { beforeTheEnd, holding, released };

struct CrashCase {
    const char* name;
    bool skipped; // the focus ended by a skip, not at its deadline
    Point snapshot;
    bool rowCommitted;
    // Rows expected after the next launch. It is 0 just where a skip never reached the disk, as
    // that focus is still running.
    std::size_t rows;
};

TEST(RoundOrder, ALaunchAfterACrashAtAnyPointFindsTheRoundStoredOnce)
{
    const CrashCase cases[] = {
        {"deadline, killed before the end's snapshot", false, Point::beforeTheEnd, false, 1},
        {"deadline, the row of an earlier version without the snapshot", false, Point::beforeTheEnd, true, 1},
        {"deadline, the snapshot holds the round, no row", false, Point::holding, false, 1},
        {"deadline, the snapshot holds the round, row committed", false, Point::holding, true, 1},
        {"deadline, all done", false, Point::released, true, 1},
        {"skip, killed before the skip's snapshot: the focus goes on", true, Point::beforeTheEnd, false, 0},
        {"skip, the snapshot holds the round, no row", true, Point::holding, false, 1},
        {"skip, the snapshot holds the round, row committed", true, Point::holding, true, 1},
        {"skip, all done", true, Point::released, true, 1},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path firstRun = freshFolder("crash-first") / "Stats.store";
        // Both runs share this clock. After finishPhase() the deadline has passed, so a launch
        // from the earlier snapshot ends the focus itself. After a skip only 5 of 25 minutes are
        // gone, so the same launch carries on with it.
        auto clock = std::make_shared<ManualClock>(Duration::seconds(10'000));
        auto disk = std::make_shared<DiskStore>();
        {
            AppHarness::Options options;
            options.stats = StatsStoreFile::Location::file(firstRun);
            options.timerStore = disk;
            options.clock = clock;
            AppHarness app(options);
            app.perform(K::start);
            app.advance(Duration::minutes(5));
            if (c.skipped)
                app.perform(K::skip);
            else
                app.finishPhase();
            // The app ends with this block, while `disk` lives on outside it with the snapshots to
            // choose from.
            ASSERT_TRUE(eventually([&] { return app.model->timer().pendingRounds().empty(); }));
        }
        ASSERT_EQ(rowsIn(firstRun), 1u);
        const auto written = disk->written();
        const auto data = disk->writtenData();
        const auto holding = std::find_if(written.begin(), written.end(), [](const TimerSnapshot& s) {
            return !s.pendingRounds.empty();
        });
        ASSERT_NE(holding, written.end());
        const auto at = std::size_t(holding - written.begin());
        // Guards `at - 1` below: a snapshot of the running focus must come before the one that
        // holds the round.
        ASSERT_GT(at, 0u);
        const std::string& onDisk = c.snapshot == Point::beforeTheEnd ? data[at - 1]
            : c.snapshot == Point::holding                          ? data[at]
                                                                    : data.back();

        // A second folder, so the first run's row is there only if the case copies it.
        const fs::path relaunch = freshFolder("crash-again") / "Stats.store";
        // With a write-ahead log a committed row may still be in the -wal file, so the main file
        // alone could lack it.
        if (c.rowCommitted)
            for (const char* suffix : {"", "-wal", "-shm"})
                if (fs::exists(firstRun.string() + suffix))
                    fs::copy_file(firstRun.string() + suffix, relaunch.string() + suffix);
        AppHarness::Options options;
        options.stats = StatsStoreFile::Location::file(relaunch);
        options.timerState = std::make_shared<InMemoryTimerStateStore>(onDisk);
        options.clock = clock;
        AppHarness again(options);
        EXPECT_EQ(again.storedRounds(), std::int64_t(c.rows));
        // The round must also be let go when its row was there already, or each launch would take
        // it up again.
        EXPECT_TRUE(eventually([&] { return again.model->timer().pendingRounds().empty(); }));
        if (c.rows == 0) {
            EXPECT_TRUE(again.model->timer().engine().isFocusRunning());
        }
    }
}

TEST(RoundOrder, RoundsThatAreNotStoredAreLetGoAtOnce)
{
    // The break reminder keeps no stats: its work stretches leave the
    // snapshot at once, also those a crash left behind.
    auto disk = std::make_shared<DiskStore>();
    AppHarness::Options options;
    options.mode = BreakMode::breakReminder;
    options.intro = BreakModes::Intro::done;
    options.timerStore = disk;
    AppHarness app(options);
    app.model->startReminder();
    ASSERT_EQ(app.phase(), P::focus);
    app.finishPhase();
    // Shows that a round was recorded, so the empty list below means it was let go and not that
    // none came.
    const auto timerLines = app.log.messages(QStringLiteral("timer"));
    EXPECT_TRUE(std::any_of(timerLines.begin(), timerLines.end(),
        [](const QString& line) { return line.startsWith(QStringLiteral("Event: sessionRecorded(")); }));
    EXPECT_TRUE(app.model->timer().pendingRounds().empty());
    app.model->waitForTimerSaves();
    EXPECT_TRUE(disk->written().back().pendingRounds.empty());
    EXPECT_EQ(app.storedRounds(), 0);

    TimerSnapshot left;
    left.savedAt = app.clock->date();
    // The stretch began 1500 s before the save, which is the 25 minutes given as its length.
    left.pendingRounds = {SessionRecord {1, left.savedAt.plusSeconds(-1500), left.savedAt, Duration::minutes(25),
        Duration::minutes(25), PhaseEnding::completed, std::nullopt}};
    AppHarness::Options afterCrash = options;
    // The copied options still carry the first app's disk; it is cleared so that the state
    // prepared here is used.
    afterCrash.timerStore = nullptr;
    afterCrash.timerState = std::make_shared<InMemoryTimerStateStore>(left.encoded());
    AppHarness reminder(afterCrash);
    EXPECT_TRUE(reminder.model->timer().pendingRounds().empty());
    EXPECT_EQ(reminder.storedRounds(), 0);
}

TEST(RoundOrder, DeletingEveryStatLetsGoOfARoundStillWaitingForItsRow)
{
    auto disk = std::make_shared<DiskStore>();
    AppHarness::Options options;
    options.timerStore = disk;
    AppHarness app(options);
    app.perform(K::start);
    app.advance(Duration::minutes(2));
    // Keeps the skip's snapshot off the disk, so the round is still waiting when everything is
    // deleted.
    disk->hold();
    app.perform(K::skip);
    ASSERT_EQ(app.model->timer().pendingRounds().size(), 1u);
    app.perform(K::deleteAllStats);
    // Checked before the disk opens: the deletion drops the round without waiting for a save.
    EXPECT_TRUE(app.model->timer().pendingRounds().empty());
    disk->open();
    // The held save can now go through, and no row may follow it.
    EXPECT_EQ(app.storedRounds(), 0);
    app.model->waitForTimerSaves();
    EXPECT_TRUE(disk->written().back().pendingRounds.empty()) << "no launch stores it again";
}

} // namespace
} // namespace quillet
