// Power profile and power source set by hand.
#pragma once

#include "platform/power_sources.h"

namespace quillet {

class FakePowerSources final : public PowerSources {
public:
    std::optional<bool> lowPowerMode() override { return lowPower; }
    std::optional<bool> onBattery() override { return battery; }
    void setOnPowerStateChange(std::function<void()> onChange) override { onChange_ = std::move(onChange); }
    void setOnPowerSourceChange(std::function<void()> onChange) override { onSourceChange_ = std::move(onChange); }

    // Sets the profile and tells the listener, as the profile service would.
    void switchLowPowerMode(std::optional<bool> on);
    // Sets the power source and tells its listener, as UPower would.
    void switchBattery(std::optional<bool> on);

    std::optional<bool> lowPower;
    std::optional<bool> battery;

private:
    std::function<void()> onChange_;
    std::function<void()> onSourceChange_;
};

} // namespace quillet
