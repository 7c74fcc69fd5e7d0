// System events sent by hand from a test.
#pragma once

#include "platform/system_events.h"

namespace quillet {

class FakeSystemEvents final : public SystemEvents {
public:
    void start() override { started_ = true; }
    bool started() const { return started_; }

    void sendWillSleep() { call(onWillSleep); }
    void sendDidWake() { call(onDidWake); }
    void sendScreensSlept() { call(onScreensSlept); }
    void sendScreensWoke() { call(onScreensWoke); }
    void sendClockChanged() { call(onClockChanged); }

private:
    static void call(const std::function<void()>& f)
    {
        if (f)
            f();
    }
    bool started_ = false;
};

} // namespace quillet
