// The core keyboard of an X connection through xkbcommon: XKB set up on the
// connection, the keymap and state in force read from the server, and the
// events that say the keymap changed.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace quillet {

struct XkbKeymapUnref {
    void operator()(xkb_keymap* keymap) const;
};
struct XkbStateUnref {
    void operator()(xkb_state* state) const;
};
using XkbKeymapPtr = std::unique_ptr<xkb_keymap, XkbKeymapUnref>;
using XkbStatePtr = std::unique_ptr<xkb_state, XkbStateUnref>;

class XkbKeyboard {
public:
    // None when the server has no XKB. The connection must outlive the object.
    static std::unique_ptr<XkbKeyboard> open(xcb_connection_t* connection);
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    // Null when the server's keymap cannot be read.
    XkbKeymapPtr readKeymap() const;
    XkbStatePtr readState(xkb_keymap* keymap) const;

    // Asks the server for the events `isKeymapChange` knows: a new keyboard
    // or a changed key map. Without this XKB keeps them from the connection.
    void watchKeymap();
    bool isKeymapChange(const xcb_generic_event_t* event) const;

private:
    XkbKeyboard(xcb_connection_t* connection, std::int32_t device, std::uint8_t firstEvent, xkb_context* context);

    xcb_connection_t* connection_;
    std::int32_t device_;
    std::uint8_t firstEvent_;
    xkb_context* context_;
};

} // namespace quillet
