// Mouse buttons and keys that go down anywhere on the desktop, whichever
// program has the focus and whatever grabs are held, heard without taking
// anything from the program that gets them. Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace quillet {

class PressWatch {
public:
    // A mouse button (the wheel is none) or a key.
    enum class Press { button, key };

    class Watch {
    public:
        virtual ~Watch() = default;
    };
    using WatchPtr = std::unique_ptr<Watch>;

    virtual ~PressWatch() = default;

    // Calls `onPress` on the main thread, from a later turn of the event
    // loop, for every press from now on until the watch ends. A key held
    // down since before the watch began counts only once it was let go and
    // pressed again. None when the system cannot tell.
    virtual WatchPtr watchPresses(std::function<void(Press)> onPress) = 0;
};

} // namespace quillet
