/*
 * Asks the X server for the root's children and for the focused window; both calls share one
 * connection, opened by the first of them and kept for the rest of the process.
 */
#include "tests/support/root_stack.h"

#include <cstdlib>

namespace quillet::testing {

namespace {
xcb_connection_t* ownConnection()
{
    static xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    return c;
}
} // namespace

std::vector<xcb_window_t> rootStack()
{
    xcb_connection_t* c = ownConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::vector<xcb_window_t> out;
    if (auto* reply = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(reply);
        // Copied out because the array of children lies inside the reply, which is freed next.
        out.assign(children, children + xcb_query_tree_children_length(reply));
        std::free(reply);
    }
    return out;
}

xcb_window_t inputFocus()
{
    xcb_connection_t* c = ownConnection();
    auto* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    // free accepts null, so a missing reply needs no branch of its own.
    std::free(reply);
    return focus;
}

} // namespace quillet::testing
