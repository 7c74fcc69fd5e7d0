// System events sent by hand from a test.
#pragma once

#include "platform/system_events.h"

namespace quillet {

// Passes each sent event on at once, in the caller's thread. Sleep, wake and screen events run
// their own callback first and then go through tell(); session events use only tell(), and a clock
// change uses only its callback. Starting just sets a flag that sending doesn't check, so events
// go out before it too.
class FakeSystemEvents final : public SystemEvents {
public:
    void start() override { started_ = true; }
    bool started() const { return started_; }

    void sendWillSleep()
    {
        call(onWillSleep);
        tell(Event::willSleep);
    }
    void sendDidWake()
    {
        call(onDidWake);
        tell(Event::didWake);
    }
    void sendScreensSlept()
    {
        call(onScreensSlept);
        tell(Event::screensSlept);
    }
    void sendScreensWoke()
    {
        call(onScreensWoke);
        tell(Event::screensWoke);
    }
    void sendSessionResigned() { tell(Event::sessionResigned); }
    void sendSessionActive() { tell(Event::sessionActive); }
    void sendSessionLocked() { tell(Event::sessionLocked); }
    void sendSessionUnlocked() { tell(Event::sessionUnlocked); }
    void sendClockChanged() { call(onClockChanged); }

private:
    // Skips an unset callback, since calling an empty std::function throws.
    static void call(const std::function<void()>& f)
    {
        if (f)
            f();
    }
    bool started_ = false;
};

} // namespace quillet
