// What the system tells us about sleep, screens and the wall clock. Every
// callback runs on the main thread; a source the machine does not have stays
// silent.
#pragma once

#include <functional>

namespace quillet {

class SystemEvents {
public:
    virtual ~SystemEvents() = default;

    // Connects to the sources; callbacks set before this are the ones called.
    virtual void start() = 0;

    std::function<void()> onWillSleep;
    std::function<void()> onDidWake;
    std::function<void()> onScreensSlept;
    std::function<void()> onScreensWoke;
    // The wall clock was set (by hand, NTP step, time zone of the RTC).
    std::function<void()> onClockChanged;
};

} // namespace quillet
