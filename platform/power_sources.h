// The desktop's view of power: the power-saver profile and whether the
// machine runs on battery.
#pragma once

#include <functional>
#include <optional>

namespace quillet {

class PowerSources {
public:
    virtual ~PowerSources() = default;

    // The power-saver profile is active; none when no profile service answers.
    virtual std::optional<bool> lowPowerMode() = 0;
    // Running on battery; none when nothing reports the power source.
    virtual std::optional<bool> onBattery() = 0;
    // Called on the main thread when the power profile changed. One listener;
    // an empty function removes it.
    virtual void setOnPowerStateChange(std::function<void()> onChange) = 0;
    // Called on the main thread when the power source changed (plugged in or
    // unplugged). One listener; an empty function removes it.
    virtual void setOnPowerSourceChange(std::function<void()> onChange) = 0;
};

} // namespace quillet
