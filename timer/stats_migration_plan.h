// The versions of the stats store's layout and the steps between them. There
// is one version so far and no step; a file of any other version is not one
// we can read.
#pragma once

#include "core/expected.h"
#include "timer/sqlite_connection.h"

namespace quillet {

struct StatsMigrationPlan {
    // Brings a freshly opened database to the current layout: creates it in
    // an empty file, checks it in a file of ours, refuses anything else as
    // damaged.
    static Expected<Done, StatsStoreError> prepare(const SqliteConnection& db);
};

} // namespace quillet
