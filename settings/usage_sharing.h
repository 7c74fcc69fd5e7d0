// What the Telemetry pane needs of the usage telemetry: whether sharing is
// on, turning it on or off, and forgetting what was kept.
#pragma once

#include <functional>

namespace quillet {

struct UsageSharing {
    std::function<bool()> isOn;
    std::function<void(bool)> setOn;
    // Drops the install ID, the queued reports and the state file.
    std::function<void()> erase;
};

} // namespace quillet
