// Small xcb helpers shared by our X11 readers and writers.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace quillet::Xcb {

// The atom of `name`, made when missing; XCB_ATOM_NONE when the server fails.
xcb_atom_t intern(xcb_connection_t* c, const char* name);
// A 32-bit property of `type` as its values (at most `maxValues`); empty when
// absent, of another type or format, or when `property` is none.
std::vector<std::uint32_t> values32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
    std::uint32_t maxValues = 4096);

} // namespace quillet::Xcb
