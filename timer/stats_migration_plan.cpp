/*
 * Reads the database's user_version and, depending on it, creates the layout, checks it or refuses
 * the file.
 */
#include "timer/stats_migration_plan.h"

#include <string>

#include "timer/stats_schema_v1.h"

namespace quillet {

Expected<Done, StatsStoreError> StatsMigrationPlan::prepare(const SqliteConnection& db)
{
    auto version = db.firstInteger("PRAGMA user_version");
    if (!version)
        return unexpected(version.error());
    switch (*version) {
    case 0: {
        // Version 0 is SQLite's default, so it marks a new file but also another program's that
        // never set one. Only an empty schema may be filled.
        auto tables = db.firstInteger("SELECT count(*) FROM sqlite_schema");
        if (!tables)
            return unexpected(tables.error());
        if (*tables != 0)
            return unexpected(StatsStoreError::own(StatsStoreError::incompatibleLayout, "a database that is not ours"));
        return StatsSchemaV1::create(db);
    }
    case StatsSchemaV1::kUserVersion:
        return StatsSchemaV1::check(db);
    default:
        return unexpected(StatsStoreError::own(
            StatsStoreError::unknownVersion, "unknown schema version " + std::to_string(*version)));
    }
}

} // namespace quillet
