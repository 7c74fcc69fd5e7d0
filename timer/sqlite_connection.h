// An owned SQLite connection and the statements run on it. Every value goes
// in through a bound parameter; no SQL is ever built from data.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "timer/stats_store_error.h"

namespace quillet {

class SqliteConnection {
public:
    SqliteConnection() = default;
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

    // The connection's last error with the given result code.
    StatsStoreError error(int rc) const;
    // Runs SQL without parameters, ignoring any rows.
    Expected<Done, StatsStoreError> exec(const char* sql) const;
    // The first column of the first row as text (a pragma's answer).
    Expected<std::optional<std::string>, StatsStoreError> firstText(const char* sql) const;
    Expected<std::int64_t, StatsStoreError> firstInteger(const char* sql) const;

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(const SqliteConnection& connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // The result of preparing; anything but SQLITE_OK makes every step fail.
    int prepared() const { return prepared_; }

    void bind(int index, double value);
    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view text);
    void bindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();

    bool isNull(int column) const;
    double real(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepared_ = SQLITE_MISUSE;
};

} // namespace quillet
