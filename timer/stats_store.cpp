/*
 * Stores finished focus rounds as rows of StatsRound and answers reads from them over one SQLite
 * connection. Requests from outside first test db_ and return the noStore error when it is empty;
 * the private run() leaves that test to its caller. Each statement is prepared for one call,
 * bound, stepped and judged by its last result code, which db_.error turns into the error handed
 * back. Dates are stored and compared as plain seconds, so a round is matched by a small range
 * around its dates, not by equality.
 */
#include "timer/stats_store.h"

#include "core/stats_calendar.h"
#include "core/stats_rules.h"

namespace quillet {

namespace {

// Dates are doubles: a start 1 ms away must still match after rounding.
constexpr double kNoteTolerance = 0.001 + 1e-6;
// A round ended again from a restored snapshot gets its dates recomputed
// from the saved ones: equal to well within a millisecond, not to the bit.
constexpr double kSameRoundTolerance = 0.001 + 1e-6;

// The order is a contract with rowOf, which reads these columns by position: a column added or
// moved here must change there too.
constexpr const char* kColumns = "id, startedAt, endedAt, round, goalSeconds, focusedSeconds, ending, note";

// Needs a statement that selected kColumns and whose last step gave SQLITE_ROW.
StatsRound rowOf(const SqliteStatement& s)
{
    StatsRound row;
    row.id = s.integer(0);
    row.startedAt = WallDate {s.real(1)};
    row.endedAt = WallDate {s.real(2)};
    row.round = s.integer(3);
    row.goalSeconds = s.real(4);
    row.focusedSeconds = s.real(5);
    row.ending = s.text(6);
    // A NULL note leaves row.note unset, so "no note" stays distinct from an empty one, as add()
    // wrote it.
    if (!s.isNull(7))
        row.note = s.text(7);
    return row;
}

} // namespace

StatsStore::StatsStore(SqliteConnection connection) : db_(std::move(connection)) {}

StatsStoreError StatsStore::noStore() const
{
    return StatsStoreError::own(StatsStoreError::noStore, "there is no stats store this run");
}

Expected<Done, StatsStoreError> StatsStore::add(const SessionRecord& record)
{
    if (!db_)
        return unexpected(noStore());
    const StatsRound row = StatsRound::from(record);
    SqliteStatement insert(db_,
        "INSERT INTO StatsRound (startedAt, endedAt, round, goalSeconds, focusedSeconds, ending, note) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, row.startedAt.sinceReference);
    insert.bind(2, row.endedAt.sinceReference);
    insert.bind(3, row.round);
    insert.bind(4, row.goalSeconds);
    insert.bind(5, row.focusedSeconds);
    insert.bind(6, std::string_view(row.ending));
    if (row.note)
        insert.bind(7, std::string_view(*row.note));
    else
        insert.bindNull(7);
    const int rc = insert.step();
    // An INSERT yields no rows, so anything but SQLITE_DONE is a failure.
    if (rc != SQLITE_DONE)
        return unexpected(db_.error(rc));
    return Done {};
}

Expected<bool, StatsStoreError> StatsStore::addUnlessStored(const SessionRecord& record)
{
    if (!db_)
        return unexpected(noStore());
    const StatsRound row = StatsRound::from(record);
    {
        // Both dates must match. A new start of 100.0005 searches 99.999499 to 100.001501 and so
        // finds a stored 100.0; the same start with an end two seconds later is a different round.
        SqliteStatement find(db_,
            "SELECT COUNT(*) FROM StatsRound WHERE startedAt BETWEEN ?1 AND ?2 AND endedAt BETWEEN ?3 AND ?4");
        find.bind(1, row.startedAt.sinceReference - kSameRoundTolerance);
        find.bind(2, row.startedAt.sinceReference + kSameRoundTolerance);
        find.bind(3, row.endedAt.sinceReference - kSameRoundTolerance);
        find.bind(4, row.endedAt.sinceReference + kSameRoundTolerance);
        const int rc = find.step();
        // COUNT(*) gives one row even for an empty table, so a missing row means an error, not
        // "none found".
        if (rc != SQLITE_ROW)
            return unexpected(db_.error(rc));
        if (find.integer(0) > 0)
            return false;
    }
    auto added = add(record);
    if (!added)
        return unexpected(added.error());
    return true;
}

Expected<bool, StatsStoreError> StatsStore::setNote(const std::string& note, WallDate startedAt)
{
    if (!db_)
        return unexpected(noStore());
    // Of two rounds matching the start, ended at 500 and 900, the second gets the note; equal ends
    // go to the higher id. With no match the subquery is NULL, which equals no id, and nothing is
    // updated.
    SqliteStatement update(db_,
        "UPDATE StatsRound SET note = ?1 WHERE id = ("
        "SELECT id FROM StatsRound WHERE startedAt BETWEEN ?2 AND ?3 ORDER BY endedAt DESC, id DESC LIMIT 1)");
    update.bind(1, std::string_view(note));
    update.bind(2, startedAt.sinceReference - kNoteTolerance);
    update.bind(3, startedAt.sinceReference + kNoteTolerance);
    const int rc = update.step();
    if (rc != SQLITE_DONE)
        return unexpected(db_.error(rc));
    // SQLite counts a matched row even when the note's text was the same already, so true means
    // "found", not "altered".
    return sqlite3_changes(db_.get()) > 0;
}

Expected<StatsRead, StatsStoreError> StatsStore::read(WallDate now, const DayCalendar& calendar)
{
    if (!db_)
        return unexpected(noStore());
    // One snapshot, so the count and the totals agree with each other.
    if (auto begun = db_.exec("BEGIN"); !begun)
        return unexpected(begun.error());
    // Exits after BEGIN go through here, since a transaction left open would make the next BEGIN
    // fail. The result is built before COMMIT runs, so an error's text is taken while it still
    // belongs to the failed step.
    auto finish = [&](auto result) {
        db_.exec("COMMIT");
        return result;
    };

    StatsRules::Tally tally(now, calendar);
    {
        SqliteStatement select(
            db_, "SELECT endedAt, goalSeconds, focusedSeconds, ending FROM StatsRound WHERE endedAt >= ?1");
        // Older rounds stay out of the tally but still count in storedRounds below.
        select.bind(1, StatsCalendar::summaryStart(now, calendar).sinceReference);
        int rc;
        while ((rc = select.step()) == SQLITE_ROW)
            tally.add(WallDate {select.real(0)}, Duration::fromSeconds(select.real(1)),
                Duration::fromSeconds(select.real(2)), StatsRound::endingFrom(select.text(3)));
        if (rc != SQLITE_DONE)
            return finish(Expected<StatsRead, StatsStoreError>(unexpected(db_.error(rc))));
    }
    auto count = db_.firstInteger("SELECT count(*) FROM StatsRound");
    if (!count)
        return finish(Expected<StatsRead, StatsStoreError>(unexpected(count.error())));
    return finish(Expected<StatsRead, StatsStoreError>(StatsRead {tally.summary(), *count}));
}

Expected<Done, StatsStoreError> StatsStore::run(const char* sql, double value)
{
    SqliteStatement statement(db_, sql);
    statement.bind(1, value);
    const int rc = statement.step();
    if (rc != SQLITE_DONE)
        return unexpected(db_.error(rc));
    return Done {};
}

Expected<Done, StatsStoreError> StatsStore::prune(WallDate now, const DayCalendar& calendar)
{
    if (!db_)
        return unexpected(noStore());
    // The comparison is strict: a round that ended exactly at the cutoff is kept.
    return run("DELETE FROM StatsRound WHERE endedAt < ?1", StatsRules::pruneCutoff(now, calendar).sinceReference);
}

Expected<Done, StatsStoreError> StatsStore::deleteAll()
{
    if (!db_)
        return unexpected(noStore());
    return db_.exec("DELETE FROM StatsRound");
}

Expected<std::vector<StatsRound>, StatsStoreError> StatsStore::allRounds()
{
    if (!db_)
        return unexpected(noStore());
    SqliteStatement select(db_, std::string("SELECT ") + kColumns + " FROM StatsRound ORDER BY id");
    std::vector<StatsRound> rows;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW)
        rows.push_back(rowOf(select));
    // A failure midway drops the rows gathered so far, so a partial list is never taken for the
    // whole.
    if (rc != SQLITE_DONE)
        return unexpected(db_.error(rc));
    return rows;
}

} // namespace quillet
