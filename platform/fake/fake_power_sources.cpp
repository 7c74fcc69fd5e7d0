#include "platform/fake/fake_power_sources.h"

namespace quillet {

void FakePowerSources::switchLowPowerMode(std::optional<bool> on)
{
    lowPower = on;
    if (onChange_)
        onChange_();
}

} // namespace quillet
