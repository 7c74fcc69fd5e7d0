// Whether a device is in use for a call. Main thread only.
#pragma once

#include <functional>

namespace quillet {

class InUseSignal {
public:
    virtual ~InUseSignal() = default;
    virtual bool isInUse() const = 0;
    // Held by speech services only (dictation); always false for the camera.
    virtual bool isSpeechOnly() const = 0;
    // Keeps `onChange`, starts listening and reads the state at once (may call
    // onChange before returning). A second start while started does nothing.
    virtual void start(std::function<void(bool inUse)> onChange) = 0;
    // Stops listening, drops onChange, clears the state. Nothing when stopped.
    virtual void stop() = 0;
    // Reads the state again now (nothing for the camera).
    virtual void refresh() = 0;
};

} // namespace quillet
