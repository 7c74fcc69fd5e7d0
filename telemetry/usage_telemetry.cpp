/*
 * Queues usage events and daily counts while collecting is allowed, saves them after each change
 * and drains the queue to the sender. An event or count first closes a day that has ended, then
 * changes state_ and saves it. flush() opens a run; nextBatch() and sent() then hand it back and
 * forth, with wait() between retries, until the queue is empty or the run gives up. activate()
 * makes the install id, without which nothing is counted, and erase() raises generation_, so
 * replies and waits from before it do nothing.
 */
#include "telemetry/usage_telemetry.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>

#include "core/usage_report.h"
#include "platform/log.h"
#include "telemetry/usage_keys.h"

namespace quillet {

namespace {

const QString key(const char* name) { return QString::fromLatin1(name); }

constexpr Duration kFirstWake = Duration::seconds(20);
constexpr Duration kPeriod = Duration::seconds(10'800);
constexpr Duration kSoon = Duration::seconds(8);
constexpr Duration kMaxBackoff = Duration::seconds(60);
constexpr double kEscWindow = 3.0;

} // namespace

UsageTelemetry::UsageTelemetry(Parts parts, QObject* parent)
    : QObject(parent)
    , parts_(std::move(parts))
{
    // Idempotent; makes the secure random source ready.
    if (sodium_init() < 0)
        qCWarning(Log::app()).noquote() << QStringLiteral("The random source could not be started");
    if (!parts_.calendar)
        parts_.calendar = [] { return DayCalendar {}; };
    if (parts_.file)
        file_.emplace(*parts_.file);
    isOn_ = sharingSetting(*parts_.defaults);
    if (file_) {
        // A kill between turning sharing off and the erase must not leave the
        // old identity's records to be sent under a new one.
        if (isOn_)
            state_ = file_->load(parts_.calendar());
        else if (std::filesystem::exists(std::filesystem::symlink_status(file_->url)))
            file_->remove();
    }
    if (parts_.wake)
        parts_.wake->onFire = [this] { periodic(); };
}

UsageTelemetry::~UsageTelemetry()
{
    *alive_ = false;
    if (parts_.wake) {
        parts_.wake->onFire = nullptr;
        parts_.wake->cancel();
    }
    if (parts_.sender)
        parts_.sender->cancel();
}

bool UsageTelemetry::sharingSetting(const QSettings& defaults)
{
    const QVariant value = defaults.value(key(UsageKeys::kSharing));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The settings file gives back a stored Bool as its text.
    return !(value.typeId() == QMetaType::QString && value.toString() == QLatin1String("false"));
}

bool UsageTelemetry::canCollect() const
{
    return isOn_ && parts_.defaults->value(key(UsageKeys::kNoticeShown)).toBool() && !parts_.key.empty();
}

bool UsageTelemetry::hasInstallId() const
{
    return !parts_.defaults->value(key(UsageKeys::kInstallId)).toString().isEmpty();
}

std::array<std::uint8_t, 16> UsageTelemetry::randomBytes() const
{
    if (parts_.random)
        return parts_.random();
    std::array<std::uint8_t, 16> out {};
    randombytes_buf(out.data(), out.size());
    return out;
}

double UsageTelemetry::jitter() const
{
    if (parts_.jitter)
        return parts_.jitter();
    // The draw is 0 to 1,000,000, so the factor runs from 0.75 to 1.25 with both ends included;
    // 500,000 gives 1.0.
    return 0.75 + 0.5 * double(randombytes_uniform(1'000'001)) / 1'000'000.0;
}

void UsageTelemetry::start()
{
    // The origin must be settled first, because activate() reads it for the first-launch record.
    settleOrigin();
    activate();
    if (started_ || !parts_.wake)
        return;
    started_ = true;
    parts_.wake->arm(parts_.wake->now() + kFirstWake, Duration::zero());
}

void UsageTelemetry::periodic()
{
    // Each firing arms the next. This comes before the check, so the timer keeps running while
    // collecting is off and finds it on again later.
    parts_.wake->arm(parts_.wake->now() + kPeriod, Duration::zero());
    if (!mayCount())
        return;
    rollOverDay();
    refreshToday();
    save();
    flush();
}

void UsageTelemetry::settleOrigin()
{
    if (parts_.defaults->contains(key(UsageKeys::kOrigin)))
        return;
    const bool earlier = parts_.cameFromEarlierVersion && parts_.cameFromEarlierVersion();
    parts_.defaults->setValue(key(UsageKeys::kOrigin), earlier ? QStringLiteral("update") : QStringLiteral("new"));
}

void UsageTelemetry::activate()
{
    if (!canCollect())
        return;
    if (!hasInstallId())
        parts_.defaults->setValue(key(UsageKeys::kInstallId), QString::fromStdString(makeRandomUuid(randomBytes(), true)));
    // The flag is set before the record is queued, so the record is queued at most once. erase()
    // leaves the flag, so a new install id brings no second first launch.
    if (!parts_.defaults->value(key(UsageKeys::kFirstLaunchSent)).toBool()) {
        parts_.defaults->setValue(key(UsageKeys::kFirstLaunchSent), true);
        const bool update = parts_.defaults->value(key(UsageKeys::kOrigin)).toString() == QLatin1String("update");
        appendRecord(UsageEvent::firstLaunch(update ? UsageOrigin::update : UsageOrigin::isNew));
    }
    rollOverDay();
    refreshToday();
    save();
    sendSoon();
}

void UsageTelemetry::setIsOn(bool on)
{
    if (on == isOn_)
        return;
    // Changed before the signal, so a listener that asks isOn() gets the new value.
    isOn_ = on;
    emit changed();
    parts_.defaults->setValue(key(UsageKeys::kSharing), on);
    if (on)
        activate();
    else
        erase();
}

void UsageTelemetry::record(const UsageEvent& event)
{
    if (!mayCount())
        return;
    rollOverDay();
    appendRecord(event);
    save();
    sendSoon();
}

void UsageTelemetry::appendRecord(const UsageEvent& event, std::optional<WallDate> time)
{
    state_.queue.push_back(UsageRecord::make(event, time.value_or(parts_.now()), parts_.context(), randomBytes()));
    if (state_.queue.size() > kQueueCap)
        state_.queue.erase(state_.queue.begin(), state_.queue.end() - std::ptrdiff_t(kQueueCap));
}

// Closes the running day once now falls in another one and leaves today empty for refreshToday().
// Callers run this before they touch today, or new counts would land in the old day.
void UsageTelemetry::rollOverDay()
{
    if (!state_.today)
        return;
    const DayCalendar calendar = parts_.calendar();
    const WallDate now = parts_.now();
    const auto day = calendar.day(state_.today->began);
    if (!day) {
        // A day no calendar can place has nothing to close; start afresh.
        state_.today.reset();
        return;
    }
    if (calendar.startOfDay(now) == day->start)
        return;
    // A day whose end is not after its start is taken as 86,400 seconds long. The summary is
    // stamped inside its own day: one begun on Monday and closed on Wednesday at 09:00 gets
    // Monday's last second, and with the clock set back to Sunday it gets Monday's start.
    const WallDate end = day->end > day->start ? day->end : day->start.plusSeconds(86'400);
    // A clock set back across midnight must not stamp a day before it began.
    const WallDate stamp = std::max(day->start, std::min(now, end.plusSeconds(-1)));
    appendRecord(UsageEvent::dailySummary(*state_.today), stamp);
    state_.today.reset();
}

void UsageTelemetry::refreshToday()
{
    if (!state_.today) {
        DailyCounts fresh;
        fresh.began = parts_.now();
        state_.today = fresh;
    }
    // Taken afresh each time, so the summary carries the settings as last seen on that day, while
    // began stays at the first use.
    state_.today->settings = parts_.settings();
}

void UsageTelemetry::count(const std::function<void(DailyCounts&)>& add)
{
    if (!mayCount())
        return;
    rollOverDay();
    refreshToday();
    add(*state_.today);
    save();
}

void UsageTelemetry::countBreakEnd(bool skipped)
{
    // An Esc at 100.0 s makes a skip at 102.9 s count as breaksEsc, one at 103.0 s as
    // breaksSkipped. A negative gap, from a clock set back, is no match, and a finished break
    // ignores escAt.
    const double since = escAt ? parts_.now().secondsSince(*escAt) : -1;
    const bool escRecent = escAt && since >= 0 && since < kEscWindow;
    count([&](DailyCounts& c) {
        std::int64_t& counter = !skipped ? c.breaksFinished : (escRecent ? c.breaksEsc : c.breaksSkipped);
        counter = saturatingIncrement(counter);
    });
}

void UsageTelemetry::countFocusRound()
{
    count([](DailyCounts& c) { c.focusRounds = saturatingIncrement(c.focusRounds); });
}

void UsageTelemetry::countEffect(ScreenEffect effect)
{
    count([&](DailyCounts& c) {
        std::int64_t& played = c.effects[std::string(toString(effect))];
        played = saturatingIncrement(played);
    });
}

void UsageTelemetry::countFallback()
{
    count([](DailyCounts& c) { c.effectFallbacks = saturatingIncrement(c.effectFallbacks); });
}

void UsageTelemetry::erase()
{
    ++generation_;
    soon_.cancel();
    pause_.cancel();
    // A send already uploading stops now, not when its reply comes.
    if (parts_.sender)
        parts_.sender->cancel();
    stopFlush();
    // The file goes first: a kill after this leaves nothing of the old identity.
    if (file_)
        file_->remove();
    parts_.defaults->remove(key(UsageKeys::kInstallId));
    state_ = UsageState {};
    emit changed();
}

void UsageTelemetry::save()
{
    if (file_)
        file_->save(state_);
}

void UsageTelemetry::sendSoon()
{
    // Calls within the 8 s join the flush already due and do not push it back.
    if (soon_.pending())
        return;
    soon_ = Task::start(parts_.schedule, kSoon, Duration::zero(), [this] { flush(); });
}

void UsageTelemetry::removeSent(const std::set<std::string>& uuids)
{
    // Matched by uuid and not by position, because records may be added, or trimmed at the cap,
    // while a batch is uploading.
    std::erase_if(state_.queue, [&](const UsageRecord& r) { return uuids.contains(r.uuid); });
    save();
}

void UsageTelemetry::flush()
{
    // A run under way, even one waiting to retry, is left alone; it picks up records queued
    // meanwhile.
    if (!mayCount() || run_)
        return;
    const std::int64_t cutoff = std::int64_t(std::trunc(parts_.now().unixTime() - double(kExpirySeconds)));
    std::erase_if(state_.queue, [&](const UsageRecord& r) { return r.time < cutoff; });
    if (state_.queue.empty())
        return;
    run_.emplace();
    run_->generation = generation_;
    nextBatch();
}

// Sends one batch of the run and returns; sent() calls back in for the next. The conditions are
// checked each time because sharing may be turned off between batches. Where it calls itself,
// pending has been cleared or records removed, so the recursion ends.
void UsageTelemetry::nextBatch()
{
    if (!run_)
        return;
    if (!mayCount() || generation_ != run_->generation || state_.queue.empty()) {
        stopFlush();
        return;
    }
    std::vector<UsageRecord> batch;
    Pending attempt;
    // A retry is rebuilt from the queue, since some of its records may have been trimmed
    // meanwhile. It keeps the request id and raises the attempt, while a new batch gets a fresh id
    // and attempt 1.
    if (run_->pending) {
        for (const UsageRecord& r : state_.queue)
            if (run_->pending->ids.contains(r.uuid))
                batch.push_back(r);
        if (batch.empty()) {
            run_->pending.reset();
            nextBatch();
            return;
        }
        attempt = {run_->pending->requestId, run_->pending->attempt + 1, {}};
    } else {
        const auto n = std::min(kBatchSize, state_.queue.size());
        batch.assign(state_.queue.begin(), state_.queue.begin() + std::ptrdiff_t(n));
        attempt = {makeRandomUuid(randomBytes(), false), 1, {}};
    }

    const std::string installId = parts_.defaults->value(key(UsageKeys::kInstallId)).toString().toStdString();
    auto body = UsageReport::makeBody(batch, installId, parts_.now());
    // A batch that gives no body is dropped; left in the queue it would be picked again at once,
    // without end.
    if (!body) {
        std::set<std::string> ids;
        for (const auto& r : batch)
            ids.insert(r.uuid);
        removeSent(ids);
        run_->pending.reset();
        nextBatch();
        return;
    }
    // The reply comes later, so the callback tests the weak pointer before it touches a member.
    // The generation turns away a reply from before an erase.
    std::weak_ptr<bool> alive = alive_;
    const std::uint64_t generation = run_->generation;
    parts_.sender->send(std::move(*body), attempt.requestId, attempt.attempt,
        [this, alive, generation, batch = std::move(batch), attempt](UsageSendResult result) {
            if (alive.expired() || !run_ || generation_ != generation)
                return;
            sent(batch, attempt, result);
        });
}

void UsageTelemetry::sent(const std::vector<UsageRecord>& batch, const Pending& attempt, const UsageSendResult& result)
{
    FlushRun& run = *run_;
    switch (result.kind) {
    case UsageSendResult::Kind::accepted: {
        // Records not named in retryIds count as taken: of 100 with 3 named, 97 leave the queue
        // and 3 wait for the retry.
        std::vector<UsageRecord> taken;
        std::set<std::string> takenIds;
        for (const UsageRecord& r : batch)
            if (!result.retryIds.contains(r.uuid)) {
                taken.push_back(r);
                takenIds.insert(r.uuid);
            }
        if (!taken.empty()) {
            // Set before removeSent(), whose save() then writes them together with the shortened
            // queue.
            state_.lastSent = taken;
            state_.lastSentAt = parts_.now();
            removeSent(takenIds);
            qCInfo(Log::app()).noquote() << QStringLiteral("Usage: sent %1 reports").arg(taken.size());
            emit changed();
        }
        if (result.retryIds.empty()) {
            run.failures = 0;
            run.backoff = Duration::seconds(2);
            run.pending.reset();
            nextBatch();
        } else if (run.failures + 1 < 3) {
            std::set<std::string> again;
            for (const UsageRecord& r : batch)
                if (result.retryIds.contains(r.uuid))
                    again.insert(r.uuid);
            // With the first back-off of 2 s the wait is 1.5 to 2.5 s, and with the doubled one 3
            // to 5 s.
            const Duration delay = run.backoff * jitter();
            run.failures += 1;
            run.backoff = std::min(run.backoff * std::int64_t(2), kMaxBackoff);
            run.pending = Pending {attempt.requestId, attempt.attempt, std::move(again)};
            wait(delay);
        } else {
            stopFlush();
        }
        return;
    }
    case UsageSendResult::Kind::retryLater: {
        // Stops after two retries, or at once if asked to wait over 60 s; exactly 60 is still
        // waited out. The records stay queued for a later flush().
        if (run.failures + 1 > 2 || (result.retryAfter && *result.retryAfter > 60)) {
            stopFlush();
            return;
        }
        std::set<std::string> ids;
        for (const UsageRecord& r : batch)
            ids.insert(r.uuid);
        // The longer wait wins: a back-off of at most 2.5 s against a retryAfter of 30 gives 30 s.
        const Duration delay
            = std::max(run.backoff * jitter(), Duration::fromSeconds(result.retryAfter.value_or(0)));
        run.failures += 1;
        run.backoff = std::min(run.backoff * std::int64_t(2), kMaxBackoff);
        run.pending = Pending {attempt.requestId, attempt.attempt, std::move(ids)};
        wait(delay);
        return;
    }
    case UsageSendResult::Kind::refused: {
        std::set<std::string> ids;
        for (const UsageRecord& r : batch)
            ids.insert(r.uuid);
        removeSent(ids);
        qCInfo(Log::app()).noquote() << QStringLiteral("Usage: %1 reports refused and dropped").arg(batch.size());
        run.pending.reset();
        nextBatch();
        return;
    }
    }
}

void UsageTelemetry::wait(Duration delay)
{
    const std::uint64_t generation = generation_;
    pause_ = Task::start(parts_.schedule, delay, Duration::zero(), [this, generation] {
        if (generation_ == generation)
            nextBatch();
    });
}

} // namespace quillet
