// The stats store: every finished focus round, kept across launches. It
// answers five requests on one connection and is used from one thread at a
// time (the stats worker). Each change is its own committed transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/day_calendar.h"
#include "core/expected.h"
#include "core/session_record.h"
#include "core/stats_summary.h"
#include "core/wall_date.h"
#include "timer/sqlite_connection.h"
#include "timer/stats_round.h"
#include "timer/stats_store_error.h"

namespace quillet {

// A read: the summary window's totals and the count of every stored round.
struct StatsRead {
    StatsSummary summary;
    std::int64_t storedRounds = 0;
    bool operator==(const StatsRead&) const = default;
};

class StatsStore {
public:
    // An empty connection makes a store whose every request fails.
    explicit StatsStore(SqliteConnection connection);

    bool hasStore() const { return bool(db_); }

    // Stores the record as a new round; the same record twice is two rounds.
    Expected<Done, StatsStoreError> add(const SessionRecord& record);
    // Stores the record unless a round that started and ended within 1 ms of
    // it is stored already (a launch that stores a round the last run may
    // have stored before it died); false then.
    Expected<bool, StatsStoreError> addUnlessStored(const SessionRecord& record);
    // Sets the note of the latest-ending round that started within 1 ms of
    // `startedAt`; false when there is none.
    Expected<bool, StatsStoreError> setNote(const std::string& note, WallDate startedAt);
    Expected<StatsRead, StatsStoreError> read(WallDate now, const DayCalendar& calendar);
    // Deletes the rounds that ended before two calendar years before today.
    Expected<Done, StatsStoreError> prune(WallDate now, const DayCalendar& calendar);
    Expected<Done, StatsStoreError> deleteAll();

    // Every stored round in insertion order, for checks of the file.
    Expected<std::vector<StatsRound>, StatsStoreError> allRounds();

    const SqliteConnection& connection() const { return db_; }

private:
    Expected<Done, StatsStoreError> run(const char* sql, double value);
    StatsStoreError noStore() const;

    SqliteConnection db_;
};

} // namespace quillet
