#include "timer/stats_store_file.h"

#include <limits>
#include <system_error>

#include "platform/log.h"
#include "platform/stored_file.h"
#include "timer/stats_migration_plan.h"

namespace quillet {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSuffixes[] = {"", "-wal", "-shm"};

QString text(const std::string& s) { return QString::fromStdString(s); }

Expected<SqliteConnection, StatsStoreError> openConnection(const char* path, int flags, std::chrono::milliseconds busy)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path, &raw, flags, nullptr);
    SqliteConnection db(raw);
    if (rc != SQLITE_OK)
        return unexpected(db.error(rc));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), int(busy.count()));
    return db;
}

Expected<Done, StatsStoreError> probe(const SqliteConnection& db)
{
    // Opening succeeds on any bytes; these are the first reads of the file,
    // and nothing is written to it before it has proved to be ours.
    auto check = db.firstText("PRAGMA quick_check");
    if (!check)
        return unexpected(check.error());
    if (check.value() != std::optional<std::string>("ok"))
        return unexpected(StatsStoreError::own(StatsStoreError::failedCheck, "the file failed its check"));
    if (auto prepared = StatsMigrationPlan::prepare(db); !prepared)
        return prepared;
    // Opened read-only because the file or folder is write-protected.
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return unexpected(StatsStoreError::sqlite(SQLITE_READONLY, "the store can only be read"));
    // A write-ahead log keeps every commit whole through a crash.
    auto journal = db.firstText("PRAGMA journal_mode = WAL");
    if (!journal)
        return unexpected(journal.error());
    // A round is a fraction of a second of work every 25 minutes; syncing
    // every commit keeps it through a power cut as well as a crash.
    if (auto synced = db.exec("PRAGMA synchronous = FULL"); !synced)
        return unexpected(synced.error());
    return Done {};
}

// SQLite opens what it is given: it would wait for ever on a FIFO, and a
// folder would keep the stats in memory on every run. A refusal of the system
// itself is left to SQLite, which tells damage from unavailability.
bool isNotAFile(const fs::path& file)
{
    const auto look = StoredFile::look(file, std::numeric_limits<std::uintmax_t>::max());
    return look.state == StoredFile::State::unreadable && look.error == 0;
}

Expected<Done, StatsStoreError> onlyRegularFiles(const fs::path& url)
{
    auto notAFile = [](const fs::path& file) {
        return unexpected(
            StatsStoreError::own(StatsStoreError::notAFile, file.filename().string() + " is not a regular file"));
    };
    if (isNotAFile(url))
        return notAFile(url);
    // Such a companion holds nothing of the store's, so the rounds stay where
    // they are and SQLite makes the companion afresh.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path file = StatsStoreFile::companion(url, suffix);
        if (!isNotAFile(file))
            continue;
        std::error_code error;
        fs::remove(file, error);
        if (error)
            return notAFile(file);
        qCWarning(Log::stats()).noquote()
            << QStringLiteral("%1 was not a regular file; removed").arg(text(file.filename().string()));
    }
    return Done {};
}

void removeQuietly(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

} // namespace

fs::path StatsStoreFile::setAsideUrl(const fs::path& url) { return StoredFile::setAsideUrl(url); }

fs::path StatsStoreFile::companion(const fs::path& url, const char* suffix)
{
    fs::path out = url;
    out += suffix;
    return out;
}

Expected<SqliteConnection, StatsStoreError> StatsStoreFile::makeFileContainer(
    const fs::path& url, std::chrono::milliseconds busyTimeout)
{
    std::error_code folderError;
    fs::create_directories(url.parent_path(), folderError);
    if (folderError)
        return unexpected(StatsStoreError::system(folderError));
    if (auto files = onlyRegularFiles(url); !files)
        return unexpected(files.error());
    auto db = openConnection(url.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, busyTimeout);
    if (!db)
        return db;
    if (auto probed = probe(*db); !probed)
        return unexpected(probed.error());
    return db;
}

Expected<SqliteConnection, StatsStoreError> StatsStoreFile::makeMemoryContainer()
{
    auto db = openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, {});
    if (!db)
        return db;
    if (auto prepared = StatsMigrationPlan::prepare(*db); !prepared)
        return unexpected(prepared.error());
    return db;
}

SqliteConnection StatsStoreFile::open(const Location& location, std::chrono::milliseconds busyTimeout)
{
    auto inMemory = [] {
        auto memory = makeMemoryContainer();
        if (memory)
            return std::move(memory).value();
        qCCritical(Log::stats()).noquote()
            << QStringLiteral("The stats model can't make an in-memory store: %1").arg(text(memory.error().message));
        return SqliteConnection();
    };
    if (location.kind == Location::Kind::memory)
        return inMemory();

    auto first = makeFileContainer(location.url, busyTimeout);
    if (first)
        return std::move(first).value();
    const StatsStoreError& error = first.error();
    if (error.kind != StatsStoreError::Kind::damaged) {
        // The file may be perfectly good (another process holds it, the disk
        // is full or read-only): moving it aside would lose every round.
        qCWarning(Log::stats()).noquote()
            << QStringLiteral("Stats store could not be opened (%1: %2); left in place, stats are kept in memory this run")
                   .arg(text(error.describe()), Log::kPrivate);
        return inMemory();
    }
    qCWarning(Log::stats()).noquote()
        << QStringLiteral("Stats store could not be opened (%1: %2); set aside, starting fresh")
               .arg(text(error.describe()), Log::kPrivate);
    setAside(location.url);
    auto fresh = makeFileContainer(location.url, busyTimeout);
    if (fresh)
        return std::move(fresh).value();
    qCCritical(Log::stats()).noquote()
        << QStringLiteral("A fresh stats store could not be made either (%1: %2); stats are kept in memory this run")
               .arg(text(fresh.error().describe()), Log::kPrivate);
    return inMemory();
}

void StatsStoreFile::setAside(const fs::path& url)
{
    const fs::path aside = setAsideUrl(url);
    for (const char* suffix : kSuffixes) {
        const fs::path file = companion(url, suffix);
        const fs::path target = companion(aside, suffix);
        // A missing file reports an error too; only whether it exists counts.
        std::error_code probe;
        if (fs::exists(fs::symlink_status(file, probe))) {
            if (const std::error_code error = StoredFile::moveAside(file, target)) {
                qCWarning(Log::stats()).noquote() << QStringLiteral("Could not set %1 aside: %2")
                                                         .arg(text(file.filename().string()), text(error.message()));
                // A fresh store must never start beside half of an old one.
                removeQuietly(file);
            }
        } else {
            // So an older copy's companion never sits beside a newer copy.
            removeQuietly(target);
        }
    }
}

void StatsStoreFile::removeSetAside(const Location& location)
{
    if (location.kind != Location::Kind::file)
        return;
    const fs::path aside = setAsideUrl(location.url);
    for (const char* suffix : kSuffixes)
        removeQuietly(companion(aside, suffix));
}

} // namespace quillet
