// What the sound server tells of the programs that take sound from input
// devices (microphones), for the microphone signal. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/duration.h"

namespace quillet {

struct AudioInputClient {
    // The ids the program is known by, best first; empty when it has none.
    std::vector<std::string> ids;
    // It takes sound from an input device now; none when that cannot be read.
    std::optional<bool> takesInput;

    bool operator==(const AudioInputClient&) const = default;
};

struct AudioInputState {
    // Some input device is running.
    bool inputDeviceRuns = false;
    // Every program of the sound server but this one, in the server's order.
    std::vector<AudioInputClient> others;

    bool operator==(const AudioInputState&) const = default;
};

class AudioInputs {
public:
    virtual ~AudioInputs() = default;
    // Follows the server: `changed` is called on the main thread, never from
    // inside a call of ours, after the state changed. A second start replaces
    // `changed`.
    virtual void start(std::function<void()> changed) = 0;
    virtual void stop() = 0;
    // The last known state.
    virtual AudioInputState state() const = 0;
    // Reads the state again, waiting at most `limit` for the answer; a late
    // answer leaves the last known state (and arrives through `changed`).
    virtual void reread(Duration limit) = 0;
};

} // namespace quillet
