#include "platform/linux/xkb_keyboard.h"

// The XKB protocol header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace quillet {

void XkbKeymapUnref::operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }

void XkbStateUnref::operator()(xkb_state* state) const { xkb_state_unref(state); }

std::unique_ptr<XkbKeyboard> XkbKeyboard::open(xcb_connection_t* connection)
{
    std::uint8_t firstEvent = 0;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr))
        return nullptr;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return nullptr;
    // The keymap comes from the server, never from files or the environment.
    auto* context = xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context)
        return nullptr;
    return std::unique_ptr<XkbKeyboard>(new XkbKeyboard(connection, device, firstEvent, context));
}

XkbKeyboard::XkbKeyboard(xcb_connection_t* connection, std::int32_t device, std::uint8_t firstEvent, xkb_context* context)
    : connection_(connection), device_(device), firstEvent_(firstEvent), context_(context)
{
}

XkbKeyboard::~XkbKeyboard() { xkb_context_unref(context_); }

XkbKeymapPtr XkbKeyboard::readKeymap() const
{
    return XkbKeymapPtr(xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

XkbStatePtr XkbKeyboard::readState(xkb_keymap* keymap) const
{
    return XkbStatePtr(xkb_x11_state_new_from_device(keymap, connection_, device_));
}

void XkbKeyboard::watchKeymap()
{
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
        | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
        | XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events(connection_, xcb_xkb_device_spec_t(device_), events, 0, events, mapParts, mapParts, nullptr);
    xcb_flush(connection_);
}

bool XkbKeyboard::isKeymapChange(const xcb_generic_event_t* event) const
{
    const auto type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY)
        return reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_KEYBOARD;
    if (type != firstEvent_)
        return false;
    // XKB's events share one code; the second byte tells them apart.
    const auto xkbType = event->pad0;
    return xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY;
}

} // namespace quillet
