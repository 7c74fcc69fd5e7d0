// A usage telemetry on hand-driven parts: a scripted sender, a manual
// schedule, a fake wake and a settable wall clock.
#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <deque>
#include <memory>

#include "platform/fake/fake_wake_timer.h"
#include "platform/fake/manual_schedule.h"
#include "telemetry/usage_telemetry.h"

namespace quillet {

struct SentBatch {
    std::string body;
    std::string requestId;
    int attempt = 0;
    std::function<void(UsageSendResult)> done;
};

class ScriptedSender final : public UsageSending {
public:
    void send(std::string body, std::string requestId, int attempt, std::function<void(UsageSendResult)> done) override
    {
        calls->push_back({std::move(body), std::move(requestId), attempt, std::move(done)});
    }
    void cancel() override { ++*cancels; }

    std::shared_ptr<std::vector<SentBatch>> calls = std::make_shared<std::vector<SentBatch>>();
    std::shared_ptr<int> cancels = std::make_shared<int>(0);
};

struct TelemetryRig {
    struct Options {
        bool noticeShown = true;
        std::string key = "phc_test";
        bool welcomeSeen = false;
    };

    TelemetryRig() : TelemetryRig(Options {}) {}
    explicit TelemetryRig(Options options);

    // A new telemetry over the same settings and file, as after a relaunch.
    void relaunch();
    // The records ids of a call's body.
    std::vector<std::string> idsOf(const SentBatch& call) const;
    UsageState onDisk() const;
    void answer(std::size_t call, UsageSendResult result);
    void record(int count);

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::filesystem::path file;
    ManualSchedule schedule;
    WallDate now = WallDate::fromUnix(1767258000); // Thursday 2026-01-01 09:00 UTC
    DayCalendar calendar = DayCalendar::fixed(0);
    FakeWakeTimer* wake = nullptr;
    std::shared_ptr<std::vector<SentBatch>> calls;
    std::shared_ptr<int> cancels;
    std::vector<double> jitters;
    std::string key;
    bool welcomeSeen = false;
    std::unique_ptr<UsageTelemetry> usage;
};

} // namespace quillet
