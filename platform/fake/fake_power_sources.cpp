/*
 * Stores the new reading before calling its listener, so a listener that asks back gets the new
 * value.
 */
#include "platform/fake/fake_power_sources.h"

namespace quillet {

void FakePowerSources::switchLowPowerMode(std::optional<bool> on)
{
    lowPower = on;
    if (onChange_)
        onChange_();
}

void FakePowerSources::switchBattery(std::optional<bool> on)
{
    battery = on;
    if (onSourceChange_)
        onSourceChange_();
}

} // namespace quillet
