#include "timer/stats_schema_v1.h"

#include <set>
#include <string>

namespace quillet {

namespace {

// The file format: never change a column here, add a schema version instead.
constexpr const char* kCreate = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE StatsRound (
    id INTEGER PRIMARY KEY,
    startedAt REAL NOT NULL DEFAULT -63114076800.0,
    endedAt REAL NOT NULL DEFAULT -63114076800.0,
    round INTEGER NOT NULL DEFAULT 1,
    goalSeconds REAL NOT NULL DEFAULT 0,
    focusedSeconds REAL NOT NULL DEFAULT 0,
    ending TEXT NOT NULL DEFAULT 'completed',
    note TEXT
);
CREATE INDEX StatsRound_endedAt ON StatsRound (endedAt);
CREATE TABLE StatsMeta (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    schemaVersion TEXT NOT NULL
);
INSERT INTO StatsMeta (id, schemaVersion) VALUES (1, '1.0.0');
PRAGMA user_version = 1;
COMMIT;
)sql";

const std::set<std::string> kColumns = {
    "id", "startedAt", "endedAt", "round", "goalSeconds", "focusedSeconds", "ending", "note"};

} // namespace

Expected<Done, StatsStoreError> StatsSchemaV1::create(const SqliteConnection& db)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db.get(), kCreate, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        StatsStoreError error = db.error(rc);
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return unexpected(error);
    }
    return Done {};
}

Expected<Done, StatsStoreError> StatsSchemaV1::check(const SqliteConnection& db)
{
    std::set<std::string> columns;
    {
        SqliteStatement info(db, "SELECT name FROM pragma_table_info('StatsRound')");
        int rc;
        while ((rc = info.step()) == SQLITE_ROW)
            columns.insert(info.text(0));
        if (rc != SQLITE_DONE)
            return unexpected(db.error(rc));
    }
    if (columns != kColumns)
        return unexpected(StatsStoreError::own(StatsStoreError::incompatibleLayout, "the rounds table is not ours"));

    auto version = db.firstText("SELECT schemaVersion FROM StatsMeta WHERE id = 1");
    if (!version) {
        // A missing meta table is a layout of someone else's.
        if ((version.error().code & 0xff) == SQLITE_ERROR)
            return unexpected(StatsStoreError::own(StatsStoreError::incompatibleLayout, "no schema version"));
        return unexpected(version.error());
    }
    if (!version.value() || *version.value() != kVersion)
        return unexpected(StatsStoreError::own(StatsStoreError::unknownVersion,
            "unknown schema version " + version.value().value_or("(none)")));

    // Reads select by endedAt; an index lost to some tool is only slow, so
    // it is made again rather than the store given up.
    return db.exec("CREATE INDEX IF NOT EXISTS StatsRound_endedAt ON StatsRound (endedAt)");
}

} // namespace quillet
