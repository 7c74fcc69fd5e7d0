// Whether sound is going out of the default output device now, kept up to
// date by the sound server's own change reports. Main thread only.
#pragma once

#include <functional>

namespace quillet {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual bool defaultOutputIsRunning() const = 0;
    // Called on the main thread when the answer changes.
    virtual void setOnOutputChange(std::function<void(bool running)> onChange) = 0;
};

} // namespace quillet
