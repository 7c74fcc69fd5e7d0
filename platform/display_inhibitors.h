// Whether another program keeps the display awake (an idle inhibitor, the way
// video players keep the screen on). Answers come from a cache that
// asynchronous reads and the system's change reports keep fresh; nothing
// here waits. Main thread only.
#pragma once

namespace quillet {

class DisplayInhibitors {
public:
    virtual ~DisplayInhibitors() = default;
    // The answer of the last completed read.
    virtual bool othersKeepDisplayAwake() const = 0;
    // Starts a read; its answer replaces the cached one when it arrives.
    virtual void reread() = 0;
};

} // namespace quillet
