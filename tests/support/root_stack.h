// The stacking and the focus an X server reports now, asked over a connection
// of the test's own (to the display in DISPLAY), not the toolkit's.
#pragma once

#include <xcb/xcb.h>

#include <vector>

namespace quillet::testing {

// The root's children, bottom to top.
std::vector<xcb_window_t> rootStack();

// The window with the input focus; XCB_NONE when the server says nothing.
xcb_window_t inputFocus();

} // namespace quillet::testing
