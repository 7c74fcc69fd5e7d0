/*
 * Keeps the shown totals on the model's thread while store work runs as jobs on the worker's.
 * Recording and deleting queue their jobs first and a read after them, so the read sees their
 * effect. A read's result returns through the Bridge, which queues apply() on the model's thread,
 * and apply() emits changed() only when something differs. Read numbers, raised by each refresh(),
 * keep an older result from replacing a newer one. The static text methods at the end format
 * counts and durations and touch none of this state.
 */
#include "timer/stats.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/stats_calendar.h"
#include "platform/log.h"
#include "timer/system_calendar.h"

namespace quillet {

namespace {

constexpr const char* kZoneFile = "/etc/localtime";

// Fills in callables left empty, since calling an empty std::function throws.
Stats::Options withDefaults(Stats::Options options)
{
    if (!options.now)
        options.now = SystemCalendar::now;
    if (!options.calendar)
        options.calendar = SystemCalendar::current;
    return options;
}

// Truncates, so 24 min 59 s is logged as 24, whereas hoursAndMinutes() rounds it to 25.
std::int64_t wholeMinutes(Duration d) { return std::int64_t(d.attoseconds() / (Duration::kAttoPerSecond * 60)); }

// Whole minutes, rounded, split into hours and minutes.
std::pair<std::int64_t, std::int64_t> hoursAndMinutes(Duration d)
{
    // Negative durations count as zero. 4,490 s is 74.83 minutes, rounded to 75 and split into 1
    // and 15; rounding before the split keeps the minutes from ever reading 60.
    const auto minutes = std::int64_t(std::llround(std::max(0.0, d.toSeconds()) / 60.0));
    return {minutes / 60, minutes % 60};
}

} // namespace

// Carries read results from the store's thread to the model, for as long as
// the model exists.
struct Stats::Bridge {
    std::mutex mutex;
    Stats* owner = nullptr;

    // Queued on the model's thread; dropped by Qt if the model goes first.
    void deliver(std::function<void(Stats&)> work)
    {
        // Held until the call is queued: the model's destructor needs the same lock to clear
        // owner, so target can't vanish in between.
        std::lock_guard lock(mutex);
        if (!owner)
            return;
        Stats* target = owner;
        QMetaObject::invokeMethod(
            target, [target, work = std::move(work)] { work(*target); }, Qt::QueuedConnection);
    }

    void post(const StatsRead& result, std::int64_t readNumber)
    {
        deliver([result, readNumber](Stats& stats) { stats.apply(result, readNumber); });
    }
};

Stats::Stats(StatsStoreFile::Location location, QObject* parent) : Stats(std::move(location), Options {}, parent) {}

Stats::Stats(StatsStoreFile::Location location, Options options, QObject* parent)
    : QObject(parent), location_(std::move(location)), options_(withDefaults(std::move(options))),
      bridge_(std::make_shared<Bridge>())
{
    // Set before any job is queued, as a result that finds no owner is dropped.
    bridge_->owner = this;
    const auto busy = options_.busyTimeout;
    // The factory captures copies, not the model, so opening the store never reads members that
    // belong to another thread.
    worker_ = std::make_unique<StatsWorker>(
        [location = location_, busy] { return StatsStore(StatsStoreFile::open(location, busy)); }, options_.quitWait);

    auto now = options_.now;
    auto calendar = options_.calendar;
    // Queued ahead of the first read, so that read sees what the prune leaves.
    runJob("prune", [now, calendar](StatsStore& store) { return store.prune(now(), calendar()); });
    refresh();

    if (options_.followCalendar) {
        // Single-shot, because refresh() arms it again for the next day, whose length may differ.
        dayChange_.setSingleShot(true);
        // A coarse timer may be off by 5 %, which is 72 minutes on a 24-hour wait.
        dayChange_.setTimerType(Qt::PreciseTimer);
        connect(&dayChange_, &QTimer::timeout, this, [this] { refresh(); });
        armDayChange();
        watchTimeZone();
    }
}

Stats::~Stats()
{
    {
        // The lock is released before the worker is torn down, because a job waiting for it in
        // deliver() could not finish otherwise.
        std::lock_guard lock(bridge_->mutex);
        bridge_->owner = nullptr;
    }
    worker_.reset();
}

// The name completes the log sentence, as in "Stats could not prune". A failure ends here as a
// warning; the caller is not told.
void Stats::runJob(const char* name, Operation operation)
{
    anyJob_ = true;
    worker_->post([name, operation = std::move(operation)](StatsStore& store) {
        auto done = operation(store);
        if (!done)
            qCWarning(Log::stats()).noquote() << QStringLiteral("Stats could not %1: %2 %3")
                                                     .arg(QString::fromLatin1(name),
                                                         QString::fromStdString(done.error().describe()), Log::kPrivate);
    });
}

void Stats::refresh()
{
    // Numbers start at 1, so the first result to arrive beats the initial 0 of readShown_.
    const std::int64_t number = ++readsSent_;
    auto now = options_.now;
    auto calendar = options_.calendar;
    // Weak, so a job that outlasts the model doesn't keep the bridge alive; its result is then
    // dropped.
    std::weak_ptr<Bridge> bridge = bridge_;
    runJob("read", [now, calendar, bridge, number](StatsStore& store) -> Expected<Done, StatsStoreError> {
        auto result = store.read(now(), calendar());
        if (!result)
            return unexpected(result.error());
        if (auto target = bridge.lock())
            target->post(*result, number);
        return Done {};
    });
    // A wake or a changed clock alters the time left until midnight, so each read sets the timer
    // afresh.
    if (options_.followCalendar)
        armDayChange();
}

void Stats::apply(const StatsRead& result, std::int64_t readNumber)
{
    // With read 3 shown, a late read 2 is dropped, since 3 >= 2.
    if (readShown_ >= readNumber)
        return;
    readShown_ = readNumber;
    // The first result counts as a change even when all its totals are zero, because isLoaded()
    // turns true with it.
    const bool differs = summary_ != result.summary || storedRounds_ != result.storedRounds || !isLoaded_;
    summary_ = result.summary;
    storedRounds_ = result.storedRounds;
    isLoaded_ = true;
    if (differs)
        emit changed();
}

namespace {

std::vector<SessionRecord> recordsOf(const FocusEvents& events)
{
    std::vector<SessionRecord> records;
    for (const FocusEvent& event : events)
        if (event.kind == FocusEvent::Kind::sessionRecorded && event.record)
            records.push_back(*event.record);
    return records;
}

} // namespace

void Stats::record(const FocusEvents& events, const Handoff& handoff)
{
    storeRounds(recordsOf(events), false, handoff);
}

void Stats::recordOnce(const FocusEvents& events, const Handoff& handoff)
{
    storeRounds(recordsOf(events), true, handoff);
}

void Stats::recordOnce(const std::vector<SessionRecord>& records, const Handoff& handoff)
{
    storeRounds(records, true, handoff);
}

// Queues one job per record, so a failure ends only that round's job, then a single read for the
// whole batch. An empty batch queues nothing.
void Stats::storeRounds(const std::vector<SessionRecord>& records, bool once, const Handoff& handoff)
{
    std::weak_ptr<Bridge> bridge = bridge_;
    for (const SessionRecord& record : records) {
        // Logged before the job is queued: the worker may fail it at once.
        qCInfo(Log::stats()).noquote() << QStringLiteral("Storing round %1 (%2, %3 min)")
                                              .arg(record.round)
                                              .arg(Log::qstr(toString(record.ending)))
                                              .arg(wholeMinutes(record.focused));
        // The record and handoff are copied, as the caller's references may be gone when the job
        // runs.
        runJob("store a round", [record, once, handoff, bridge](StatsStore& store) -> Expected<Done, StatsStoreError> {
            if (handoff.before)
                handoff.before();
            if (once) {
                auto added = store.addUnlessStored(record);
                if (!added)
                    return unexpected(added.error());
                // A round found already stored is no failure: the job goes on to handoff.stored,
                // as it does for a new row.
                if (!*added)
                    qCInfo(Log::stats()).noquote() << QStringLiteral("Round %1 is stored already").arg(record.round);
            } else if (auto added = store.add(record); !added) {
                return added;
            }
            // A failed write has returned by now, so no unstored round is reported. The read is
            // queued after these jobs, so this callback reaches the model's thread before the
            // totals that include the round.
            if (handoff.stored)
                if (auto target = bridge.lock())
                    target->deliver([stored = handoff.stored, record](Stats&) { stored(record); });
            return Done {};
        });
    }
    if (!records.empty())
        refresh();
}

// The round is looked up by its start time alone, and a start that matches no row is logged, not
// treated as an error. No read follows.
void Stats::saveNote(const SessionRecord& record)
{
    if (!record.note)
        return;
    // The note's text stays in the job; only our own words reach the log.
    runJob("save a note",
        [note = *record.note, startedAt = record.startedAt](StatsStore& store) -> Expected<Done, StatsStoreError> {
            auto found = store.setNote(note, startedAt);
            if (!found)
                return unexpected(found.error());
            if (!*found)
                qCInfo(Log::stats()).noquote()
                    << QStringLiteral("Note not stored: its round isn't in the stats (a test session or deleted)");
            return Done {};
        });
}

void Stats::deleteAll()
{
    runJob("delete all", [location = location_](StatsStore& store) -> Expected<Done, StatsStoreError> {
        auto deleted = store.deleteAll();
        if (!deleted)
            return deleted;
        // Reached only once the rows are deleted; if that fails, the set-aside copies stay too.
        StatsStoreFile::removeSetAside(location);
        return Done {};
    });
    qCInfo(Log::stats()).noquote() << QStringLiteral("All stats deleted");
    refresh();
}

void Stats::finishWrites()
{
    if (!anyJob_)
        return;
    // Blocks the calling thread. Jobs can still finish meanwhile, because deliver() only queues
    // its call and doesn't wait for this thread's event loop.
    if (!worker_->waitUntilIdle(options_.quitWait))
        qCWarning(Log::stats()).noquote() << QStringLiteral("Stats were still being written at quit");
}

void Stats::armDayChange()
{
    // At 23:00 before an ordinary midnight, 3,600 s remain and the timer gets 3,600,050 ms. The
    // clamp turns an end already past into 1 s and caps the wait at 86,400,000 ms, which fits an
    // int. On a 25-hour day the timer can fire early; refresh() then arms it for the rest.
    const WallDate now = options_.now();
    const WallDate end = StatsCalendar::day(now, options_.calendar()).end;
    // A little past the boundary, so the read's "now" is surely in the new day.
    const double ms = std::clamp(end.secondsSince(now) * 1000.0 + 50.0, 1000.0, double(24 * 3600 * 1000));
    dayChange_.start(int(ms));
}

void Stats::watchTimeZone()
{
    // Without the file, a new zone shows only at the next refresh() from elsewhere.
    if (!QFileInfo::exists(QString::fromLatin1(kZoneFile)))
        return;
    zoneWatch_.addPath(QString::fromLatin1(kZoneFile));
    connect(&zoneWatch_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        // Setting the zone replaces the link, which ends the watch on it.
        if (!zoneWatch_.files().contains(path) && QFileInfo::exists(path))
            zoneWatch_.addPath(path);
        // This also re-arms the day timer, as midnight moves with the zone.
        refresh();
    });
}

QString Stats::roundsText(std::int64_t rounds)
{
    // A numerus key: a translation gives the forms its language's plural
    // rules need. Qt counts in int; no one finishes two billion rounds.
    static constexpr const char* kKey = QT_TRANSLATE_N_NOOP("Stats", "%Ln rounds");
    const int n = int(std::clamp<std::int64_t>(rounds, 0, std::numeric_limits<int>::max()));
    const QString text = QCoreApplication::translate("Stats", kKey, "Stats: focus rounds that reached their goal", n);
    // Untranslated, Qt hands the key back filled in, and English needs its singular.
    const QString count = QLocale().toString(n);
    // Untranslated, 1 comes back as "1 rounds", which equals the filled-in key and is replaced by
    // "1 round". A translation that differs from the key is kept.
    if (n == 1 && text == QString::fromLatin1(kKey).replace(QLatin1String("%Ln"), count))
        return QCoreApplication::translate("Stats", "%1 round").arg(count);
    return text;
}

QString Stats::focusTimeText(Duration focused, const QLocale& locale)
{
    const auto [hours, minutes] = hoursAndMinutes(focused);
    QStringList parts;
    if (hours > 0)
        parts << QCoreApplication::translate("Stats", "%1h").arg(locale.toString(qlonglong(hours)));
    // A zero part is left out unless both are zero: 3,600 s gives "1h", 900 s "15m" and 0 s "0m".
    if (minutes > 0 || hours == 0)
        parts << QCoreApplication::translate("Stats", "%1m").arg(locale.toString(qlonglong(minutes)));
    return parts.join(QLatin1Char(' '));
}

QString Stats::totalsText(const StatsTotals& totals, const QLocale& locale)
{
    const auto [hours, minutes] = hoursAndMinutes(totals.focused);
    QStringList parts;
    // Singular and plural are separate keys chosen by a test for 1, so 3,660 s gives "1 hour, 1
    // minute".
    if (hours > 0)
        parts << (hours == 1 ? QCoreApplication::translate("Stats", "%1 hour") : QCoreApplication::translate("Stats", "%1 hours"))
                     .arg(locale.toString(qlonglong(hours)));
    if (minutes > 0 || hours == 0)
        parts << (minutes == 1 ? QCoreApplication::translate("Stats", "%1 minute")
                               : QCoreApplication::translate("Stats", "%1 minutes"))
                     .arg(locale.toString(qlonglong(minutes)));
    return roundsText(totals.rounds) + QStringLiteral(", ") + parts.join(QStringLiteral(", "));
}

} // namespace quillet
