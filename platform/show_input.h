// What a running screen effect hears of the user and the desktop beyond its
// own windows: mouse buttons and key presses anywhere, and changes of the
// current desktop. Each watch lasts as long as its handle; callbacks run on
// the main thread. A watch the system refuses comes back empty.
#pragma once

#include <functional>
#include <memory>

namespace quillet {

class ShowInput {
public:
    // A mouse button went down; `scroll` for a wheel notch. The pointer's
    // place, read when the press came in, in y-up global coordinates.
    struct Press {
        bool scroll = false;
        double x = 0;
        double y = 0;
    };

    class Watch {
    public:
        virtual ~Watch() = default;
    };
    using WatchPtr = std::unique_ptr<Watch>;

    virtual ~ShowInput() = default;

    virtual WatchPtr watchPresses(std::function<void(const Press&)> onPress) = 0;
    // Every key that goes down, in any program; a modifier key (Shift,
    // Control, Alt, Super, a lock) pressed alone is no key press.
    virtual WatchPtr watchKeys(std::function<void()> onKey) = 0;
    virtual WatchPtr watchDesktop(std::function<void()> onChange) = 0;
};

} // namespace quillet
