// Anonymous usage counts: a first launch, the end of the intro and one
// summary per day of use, queued in "usage-state.json" and sent in batches.
// Nothing is counted, stored or sent unless sharing is on, the usage notice
// has been shown and the build has a project key. Main thread only; no
// thread of its own.
#pragma once

#include <QObject>
#include <QSettings>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/day_calendar.h"
#include "core/task.h"
#include "core/usage_state.h"
#include "core/wall_date.h"
#include "platform/wake_timer.h"
#include "telemetry/usage_reporter.h"
#include "telemetry/usage_sending.h"
#include "telemetry/usage_state_file.h"

namespace quillet {

class UsageTelemetry final : public QObject, public UsageReporter {
    Q_OBJECT
public:
    static constexpr std::size_t kQueueCap = 500;
    static constexpr std::size_t kBatchSize = 100;
    static constexpr std::int64_t kExpirySeconds = 604'800;

    struct Parts {
        QSettings* defaults = nullptr;
        // None keeps the state in memory only.
        std::optional<std::filesystem::path> file;
        std::unique_ptr<UsageSending> sender;
        // The project key; empty turns collecting off.
        std::string key;
        std::function<DayCalendar()> calendar;
        std::function<WallDate()> now;
        std::function<UsageContext()> context;
        std::function<UsageSettings()> settings;
        std::function<bool()> cameFromEarlierVersion;
        // The 8 s wait and the back-offs.
        Schedule schedule;
        // The 20 s and 3 h waits, which must count time asleep.
        std::unique_ptr<WakeTimer> wake;
        // Sixteen bytes from the secure source; libsodium's when empty.
        std::function<std::array<std::uint8_t, 16>()> random;
        // A factor in [0.75, 1.25]; libsodium's when empty.
        std::function<double()> jitter;
    };

    explicit UsageTelemetry(Parts parts, QObject* parent = nullptr);
    ~UsageTelemetry() override;

    bool canCollect() const override;
    void start() override;
    void activate() override;
    void erase() override;
    bool isOn() const override { return isOn_; }
    void setIsOn(bool on) override;
    void record(const UsageEvent& event) override;
    UsageSettings settings() const override { return parts_.settings(); }
    void countFocusRound() override;
    void countBreakEnd(bool skipped) override;
    void countEffect(ScreenEffect effect) override;
    void countFallback() override;

    // Sends the queue in batches; at most one at a time.
    void flush();
    void rollOverDay();
    void refreshToday();

    const std::vector<UsageRecord>& lastReport() const { return state_.lastSent; }
    std::optional<WallDate> lastReportAt() const { return state_.lastSentAt; }
    const UsageState& state() const { return state_; }
    bool isSending() const { return bool(run_); }

    // When the last Esc ended a break: a skip soon after counts as an Esc.
    std::optional<WallDate> escAt;

    // "usageSharing" as stored: only a stored false turns sharing off.
    static bool sharingSetting(const QSettings& defaults);

signals:
    void changed();

private:
    struct Pending {
        std::string requestId;
        int attempt = 1;
        std::set<std::string> ids;
    };
    struct FlushRun {
        std::uint64_t generation = 0;
        int failures = 0;
        Duration backoff = Duration::seconds(2);
        std::optional<Pending> pending;
    };

    bool hasInstallId() const;
    bool mayCount() const { return canCollect() && hasInstallId(); }
    void settleOrigin();
    void appendRecord(const UsageEvent& event, std::optional<WallDate> time = std::nullopt);
    void count(const std::function<void(DailyCounts&)>& add);
    void sendSoon();
    void save();
    void removeSent(const std::set<std::string>& uuids);
    void periodic();
    void nextBatch();
    void sent(const std::vector<UsageRecord>& batch, const Pending& attempt, const UsageSendResult& result);
    void wait(Duration delay);
    void stopFlush() { run_.reset(); }
    std::array<std::uint8_t, 16> randomBytes() const;
    double jitter() const;

    Parts parts_;
    std::optional<UsageStateFile> file_;
    bool isOn_ = true;
    UsageState state_;
    std::uint64_t generation_ = 0;
    bool started_ = false;
    Task soon_;
    Task pause_;
    std::optional<FlushRun> run_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quillet
