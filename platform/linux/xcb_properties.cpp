/*
 * Both helpers wait for the server's reply, so a call costs a round trip, except values32()
 * without a property.
 */
#include "platform/linux/xcb_properties.h"

#include <cstdlib>
#include <cstring>

namespace quillet::Xcb {

xcb_atom_t intern(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::vector<std::uint32_t> values32(
    xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t maxValues)
{
    std::vector<std::uint32_t> out;
    if (property == XCB_ATOM_NONE)
        return out;
    // The length is counted in 32-bit units, so maxValues goes in unscaled; values beyond it are
    // left out.
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, maxValues), nullptr);
    if (reply && reply->format == 32 && reply->type == type) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes: 12 bytes make 3 values. They are copied out before the
        // reply is freed.
        out.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return out;
}

} // namespace quillet::Xcb
