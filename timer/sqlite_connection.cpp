/*
 * Ties SQLite handles to object lifetime and turns result codes into StatsStoreError values.
 * exec() and the two first-value helpers each build a temporary statement, step it and report a
 * failure through error(). A failed prepare is kept in the statement and comes back from step(),
 * so one check covers both.
 */
#include "timer/sqlite_connection.h"

namespace quillet {

SqliteConnection::~SqliteConnection()
{
    if (db_)
        sqlite3_close_v2(db_);
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept
{
    // Without this test a self-move would close the handle and then lose it.
    if (this != &other) {
        if (db_)
            sqlite3_close_v2(db_);
        db_ = other.db_;
        other.db_ = nullptr;
    }
    return *this;
}

StatsStoreError SqliteConnection::error(int rc) const
{
    if (!db_)
        return StatsStoreError::sqlite(rc, sqlite3_errstr(rc));
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, which
    // matches SQLITE_BUSY, so the more specific 517 is kept.
    const int extended = sqlite3_extended_errcode(db_);
    // The connection's code is only ours when it matches the failing call.
    const int code = (extended & 0xff) == (rc & 0xff) ? extended : rc;
    return StatsStoreError::sqlite(code, sqlite3_errmsg(db_));
}

Expected<Done, StatsStoreError> SqliteConnection::exec(const char* sql) const
{
    SqliteStatement statement(*this, sql);
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return unexpected(error(rc));
    return Done {};
}

Expected<std::optional<std::string>, StatsStoreError> SqliteConnection::firstText(const char* sql) const
{
    SqliteStatement statement(*this, sql);
    const int rc = statement.step();
    if (rc == SQLITE_DONE)
        return std::optional<std::string> {};
    if (rc != SQLITE_ROW)
        return unexpected(error(rc));
    // A NULL column gives an empty string here; nullopt is kept for no row at all.
    std::optional<std::string> text = statement.text(0);
    while (statement.step() == SQLITE_ROW) {
    }
    return text;
}

Expected<std::int64_t, StatsStoreError> SqliteConnection::firstInteger(const char* sql) const
{
    SqliteStatement statement(*this, sql);
    const int rc = statement.step();
    // An empty result has no integer to give, so SQLITE_DONE is turned into an error code.
    if (rc != SQLITE_ROW)
        return unexpected(error(rc == SQLITE_DONE ? SQLITE_ERROR : rc));
    return statement.integer(0);
}

SqliteStatement::SqliteStatement(const SqliteConnection& connection, std::string_view sql)
{
    // prepared_ stays SQLITE_MISUSE, which step() then returns.
    if (!connection)
        return;
    prepared_ = sqlite3_prepare_v2(connection.get(), sql.data(), int(sql.size()), &statement_, nullptr);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

// Parameters are numbered from 1, while the columns read below count from 0.
void SqliteStatement::bind(int index, double value) { sqlite3_bind_double(statement_, index, value); }
void SqliteStatement::bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
void SqliteStatement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may die before the step.
    sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}
void SqliteStatement::bindNull(int index) { sqlite3_bind_null(statement_, index); }

int SqliteStatement::step()
{
    if (prepared_ != SQLITE_OK)
        return prepared_;
    return sqlite3_step(statement_);
}

// Bound values survive a reset.
void SqliteStatement::reset() { sqlite3_reset(statement_); }

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
double SqliteStatement::real(int column) const { return sqlite3_column_double(statement_, column); }
std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }
std::string SqliteStatement::text(int column) const
{
    // The text call comes first because it may convert the value; the byte count then belongs to
    // the UTF-8 form.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes ? std::string(bytes, std::size_t(sqlite3_column_bytes(statement_, column))) : std::string();
}

} // namespace quillet
