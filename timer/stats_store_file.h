// Where the stats store lives and how it is opened: "Stats.store" with its
// "-wal" and "-shm" companions, or memory only. Opening never fails for the
// caller: a file proven damaged is set aside under ".bad" names and made
// afresh, as is anything but a regular file in the place of one of the three
// (never handed to SQLite, which would block on a FIFO); a file that is only
// unavailable (locked, read-only, full disk, no permission) is left as it is
// and the run keeps its stats in memory.
#pragma once

#include <chrono>
#include <filesystem>

#include "core/expected.h"
#include "timer/sqlite_connection.h"
#include "timer/stats_store_error.h"

namespace quillet {

class StatsStoreFile {
public:
    struct Location {
        enum class Kind { file, memory };
        Kind kind = Kind::memory;
        std::filesystem::path url; // the store file, for `file`

        static Location file(std::filesystem::path url) { return {Kind::file, std::move(url)}; }
        static Location memory() { return {Kind::memory, {}}; }
        bool operator==(const Location&) const = default;
    };

    // How long an operation waits for another connection's lock.
    static constexpr std::chrono::milliseconds kBusyTimeout {1000};

    // An empty connection only when even memory failed (logged).
    static SqliteConnection open(const Location& location, std::chrono::milliseconds busyTimeout = kBusyTimeout);
    // Opens and checks the file, creating it and its folder when missing.
    static Expected<SqliteConnection, StatsStoreError> makeFileContainer(
        const std::filesystem::path& url, std::chrono::milliseconds busyTimeout = kBusyTimeout);
    static Expected<SqliteConnection, StatsStoreError> makeMemoryContainer();

    // Moves "Stats.store", "-wal" and "-shm" to "Stats.bad.store", ...,
    // replacing an older set-aside generation.
    static void setAside(const std::filesystem::path& url);
    // Deletes the set-aside copies of a file location; nothing for memory.
    static void removeSetAside(const Location& location);

    // "Stats.bad.store" beside "Stats.store".
    static std::filesystem::path setAsideUrl(const std::filesystem::path& url);
    static std::filesystem::path companion(const std::filesystem::path& url, const char* suffix);
};

} // namespace quillet
