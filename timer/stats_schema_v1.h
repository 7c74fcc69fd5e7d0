// Version 1 of the stats store's layout: one table "StatsRound" whose columns
// are the round's fields (dates as seconds since 2001-01-01 UTC), an index on
// "endedAt", and a one-row table "StatsMeta" naming the schema version.
// PRAGMA user_version holds the same version as a number.
#pragma once

#include "core/expected.h"
#include "timer/sqlite_connection.h"

namespace quillet {

struct StatsSchemaV1 {
    static constexpr const char* kVersion = "1.0.0";
    static constexpr int kUserVersion = 1;

    // Creates the tables in an empty database, in one transaction.
    static Expected<Done, StatsStoreError> create(const SqliteConnection& db);
    // Checks that the database holds this layout; recreates a lost index.
    static Expected<Done, StatsStoreError> check(const SqliteConnection& db);
};

} // namespace quillet
