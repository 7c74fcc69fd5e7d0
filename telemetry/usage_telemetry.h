// Anonymous usage counts. Collecting is not built yet: canCollect() is false,
// so every count does nothing and nothing is stored or sent.
#pragma once

#include <memory>
#include <optional>

#include "core/wall_date.h"
#include "telemetry/usage_reporter.h"

namespace quillet {

class Preferences;

class UsageTelemetry final : public UsageReporter {
public:
    explicit UsageTelemetry(Preferences& preferences);

    // The live telemetry over the program's settings.
    static std::unique_ptr<UsageTelemetry> makeLive(Preferences& preferences);

    bool canCollect() const override { return false; }
    void start() override;
    void activate() override;
    void erase() override;
    void countFocusRound() override;
    void countBreakEnd(bool skipped) override;
    void countEffect(ScreenEffect effect) override;
    void countFallback() override;
    void rollOverDay();
    void refreshToday();

    // When the last Esc ended a break: a skip soon after counts as an Esc.
    std::optional<WallDate> escAt;

private:
    Preferences& preferences_;
    bool started_ = false;
};

} // namespace quillet
