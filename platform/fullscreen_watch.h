// Which displays show a full-screen window right now, and word when that may
// have changed. The reading takes the shape of a list of displays, one entry
// per display:
//   [{"Display Identifier": "<display name>" | "Main",
//     "Current Space": {"type": 4}}, ...]
// where type 4 means a full-screen window fills the display and 0 that it
// does not. "Main" stands for the main display. Main thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace quillet {

class FullScreenWatch {
public:
    enum class Change {
        desktop,      // the current workspace changed
        activeWindow, // another window was activated
        windowState,  // the active window's state changed (for example full screen on or off)
    };
    static constexpr int kFullScreenType = 4;
    static constexpr int kOrdinaryType = 0;

    virtual ~FullScreenWatch() = default;

    // Whether the system can tell at all. Decided on the first call and kept
    // for the life of the watch.
    virtual bool isAvailable() = 0;
    // The list read now; none when it could not be read.
    virtual std::optional<nlohmann::json> displaySpaces() = 0;
    // Called on the main thread after each change.
    virtual void setOnChange(std::function<void(Change)> onChange) = 0;
};

} // namespace quillet
