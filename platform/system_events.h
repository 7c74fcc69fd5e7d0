// What the system tells us about sleep, screens and the wall clock. Every
// callback runs on the main thread; a source the machine does not have stays
// silent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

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

    // What further listeners hear, beside the callbacks above.
    enum class Event {
        willSleep,
        didWake,
        screensSlept,
        screensWoke,
        // Another user took the console, and ours came back.
        sessionResigned,
        sessionActive,
        // A locker took the screens, including lockers that leave the X
        // screen saver alone; and the session was unlocked.
        sessionLocked,
        sessionUnlocked,
    };
    using Listener = std::function<void(Event)>;
    // A second listener (the break cover) beside the owner of the callbacks;
    // the key is for `stopListening`.
    std::uint64_t listen(Listener listener)
    {
        listeners_.emplace(++lastKey_, std::move(listener));
        return lastKey_;
    }
    void stopListening(std::uint64_t key) { listeners_.erase(key); }

protected:
    // A listener may stop listening, its own or another's, while told.
    void tell(Event event)
    {
        const auto listeners = listeners_;
        for (const auto& [key, listener] : listeners)
            if (listeners_.count(key) && listener)
                listener(event);
    }

private:
    std::map<std::uint64_t, Listener> listeners_;
    std::uint64_t lastKey_ = 0;
};

} // namespace quillet
