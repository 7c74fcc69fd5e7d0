// The round history as the rest of the program sees it: today's and this
// week's totals, the number of stored rounds and whether the first read is
// in. Lives on the main thread; every request becomes a named job for the
// stats store, run in order on the store's own thread. Reads come back to
// the main thread, and a read overtaken by a newer one is dropped.
#pragma once

#include <QFileSystemWatcher>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/day_calendar.h"
#include "core/duration.h"
#include "core/expected.h"
#include "core/focus_event.h"
#include "core/session_record.h"
#include "core/stats_summary.h"
#include "core/stats_totals.h"
#include "core/wall_date.h"
#include "timer/stats_store.h"
#include "timer/stats_store_file.h"
#include "timer/stats_worker.h"

namespace quillet {

class Stats : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Both are asked when a job runs, on the store's thread; the defaults
        // are the system clock and the user's calendar at that moment.
        std::function<WallDate()> now;
        std::function<DayCalendar()> calendar;
        std::chrono::milliseconds busyTimeout = StatsStoreFile::kBusyTimeout;
        // How long quit waits for the last job.
        std::chrono::milliseconds quitWait = std::chrono::seconds(2);
        // Re-read at local midnight and when the system time zone changes.
        bool followCalendar = true;
    };

    // Starts opening the store, a prune and the first read.
    explicit Stats(StatsStoreFile::Location location, QObject* parent = nullptr);
    Stats(StatsStoreFile::Location location, Options options, QObject* parent = nullptr);
    ~Stats() override;

    // Observable; `changed` tells of any of them changing.
    const StatsSummary& summary() const { return summary_; }
    std::int64_t storedRounds() const { return storedRounds_; }
    bool isLoaded() const { return isLoaded_; }

    const StatsStoreFile::Location& location() const { return location_; }

    // How a round's row is ordered with what else holds the round.
    struct Handoff {
        // Runs on the store's thread just before the row is written; the
        // timer's snapshot that holds the round waits here to be on disk.
        std::function<void()> before;
        // On the main thread once the row is committed, or was stored already.
        std::function<void(const SessionRecord&)> stored;
    };

    // Stores the record of every sessionRecorded event, then re-reads once.
    void record(const FocusEvents& events, const Handoff& handoff = {});
    // The same, skipping a round already stored with the same start and end.
    void recordOnce(const FocusEvents& events, const Handoff& handoff = {});
    void recordOnce(const std::vector<SessionRecord>& records, const Handoff& handoff = {});
    // Stores the record's note on its stored round; nothing without a note.
    void saveNote(const SessionRecord& record);
    // Queues a read. The composition root calls it on a wake and when the
    // wall clock was changed.
    void refresh();
    // Deletes every stored round and the set-aside copies, then re-reads.
    void deleteAll();
    // At quit: waits up to the quit wait (2 s) for the last queued job.
    void finishWrites();

    // Applies the result of read number `readNumber` unless a newer one is
    // already shown.
    void apply(const StatsRead& result, std::int64_t readNumber);

    // "3 rounds"
    static QString roundsText(std::int64_t rounds);
    // "1h 15m"
    static QString focusTimeText(Duration focused, const QLocale& locale);
    // "3 rounds, 1 hour, 15 minutes"
    static QString totalsText(const StatsTotals& totals, const QLocale& locale);

signals:
    void changed();

private:
    using Operation = std::function<Expected<Done, StatsStoreError>(StatsStore&)>;
    struct Bridge;

    void runJob(const char* name, Operation operation);
    void storeRounds(const std::vector<SessionRecord>& records, bool once, const Handoff& handoff);
    void armDayChange();
    void watchTimeZone();

    StatsSummary summary_ = StatsSummary::zero;
    std::int64_t storedRounds_ = 0;
    bool isLoaded_ = false;
    StatsStoreFile::Location location_;
    Options options_;
    bool anyJob_ = false;
    std::int64_t readsSent_ = 0;
    std::int64_t readShown_ = 0;
    std::shared_ptr<Bridge> bridge_;
    std::unique_ptr<StatsWorker> worker_;
    QTimer dayChange_;
    QFileSystemWatcher zoneWatch_;
};

} // namespace quillet
