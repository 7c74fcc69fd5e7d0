// Another program on an X display, for tests of our key grabs: it holds a key
// first, or asks whether the server would still let it have one.
#pragma once

#include <QByteArray>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>

namespace quillet::testing {

class OtherXClient {
public:
    // An empty name connects to $DISPLAY.
    explicit OtherXClient(const QByteArray& display = {});
    ~OtherXClient();
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    // Grabs the key that types `keysym`, without modifiers, and keeps it
    // until this client goes; true when the server let it.
    bool grab(xcb_keysym_t keysym);
    // True when the server would let this client have the key code (0: every
    // key) with the modifiers; given back at once, and waited for, so a grab
    // of ours that follows never finds it still held.
    bool canGrab(xcb_keycode_t code, std::uint16_t mask);
    // Takes the whole keyboard by an active grab, as an open menu or a screen
    // locker does; true when the server let it.
    bool holdKeyboard();
    void letKeyboardGo();
    // Maps a window of this client at the top of the stack (unmanaged with
    // `overrideRedirect`, as a notification or another program's cover);
    // waited for. Raising it again puts it back on top.
    xcb_window_t mapWindow(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
        bool overrideRedirect = true);
    void raise(xcb_window_t window);
    // The first key code that types `keysym`; 0 when none does.
    xcb_keycode_t keycode(xcb_keysym_t keysym);

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_key_symbols_t* symbols_ = nullptr;
};

} // namespace quillet::testing
