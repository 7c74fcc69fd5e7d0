// What the break cover's windows need of the window system beyond the
// toolkit: the keyboard taken by force, clicks let through or caught, and a
// place above every other window that other programs' windows cannot take.
// Window ids are the toolkit's native ids (X window ids on X11). Main thread
// only; callbacks run on the main thread.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace quillet {

// Why the keyboard could not be taken. `alreadyGrabbed` and `frozen`: another
// program holds it (an open menu, a screen locker); then no window of ours
// hears a key, and neither does a global hot key.
enum class KeyboardGrabError { alreadyGrabbed, frozen, notViewable, invalidTime, unavailable };

inline std::string_view describe(KeyboardGrabError error)
{
    switch (error) {
    case KeyboardGrabError::alreadyGrabbed: return "another program holds the keyboard";
    case KeyboardGrabError::frozen: return "the keyboard is frozen by another program's grab";
    case KeyboardGrabError::notViewable: return "the window is not on screen";
    case KeyboardGrabError::invalidTime: return "the grab came too late";
    case KeyboardGrabError::unavailable: return "the window system cannot grab the keyboard";
    }
    return "unknown keyboard grab error";
}

class CoverWindowSystem {
public:
    class Watch {
    public:
        virtual ~Watch() = default;
    };
    using WatchPtr = std::unique_ptr<Watch>;

    virtual ~CoverWindowSystem() = default;

    // A key that went down while a window of ours held the keyboard.
    struct KeyPress {
        bool escape = false;
        bool control = false;
        // The key's character without Shift, lower-case; 0 for a key without one.
        char32_t character = 0;
    };

    // Sends every key to the window until released, the window unmaps or the
    // keyboard is taken again for another window. The window must be on
    // screen. `onKey` hears each key press (modifier keys alone are none)
    // straight from the window system, whichever window the toolkit thinks
    // has the focus.
    virtual Expected<Done, KeyboardGrabError> grabKeyboard(
        quintptr windowId, std::function<void(const KeyPress&)> onKey) = 0;
    // Gives the keyboard back when this window holds it.
    virtual void releaseKeyboard(quintptr windowId) = 0;
    // Whether the window holds our keyboard grab now.
    virtual bool holdsKeyboard(quintptr windowId) const = 0;

    // Clicks pass through the window (empty input region) or land on it.
    virtual void setTakesInput(quintptr windowId, bool takes) = 0;
    // Puts the window above all its siblings.
    virtual void raise(quintptr windowId) = 0;

    // Calls `onCovered` when another top-level window was mapped or
    // restacked above one of `ours` (read at each change: the windows on
    // screen now); the caller raises its own windows again. The watch ends
    // with its handle; none when the system cannot watch.
    virtual WatchPtr watchStacking(
        std::function<std::vector<quintptr>()> ours, std::function<void()> onCovered) = 0;
};

} // namespace quillet
