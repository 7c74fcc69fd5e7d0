/*
 * Works on the toolkit's X connection, which is looked up on each call. The two stacking methods
 * queue configure requests and flush them without waiting for an answer, while the focus question
 * blocks for the server's replies and answers false whenever it can't tell.
 */
#include "platform/linux/x11_window_stacking.h"
#include "platform/linux/xcb_properties.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace quillet {

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void restack(xcb_connection_t* c, quintptr window, std::uint32_t mode)
{
    // With no sibling named, the mode applies to the whole stack: ABOVE means its top, BELOW its
    // bottom.
    const std::uint32_t values[] = {mode};
    xcb_configure_window(c, xcb_window_t(window), XCB_CONFIG_WINDOW_STACK_MODE, values);
}

} // namespace

void X11WindowStacking::raiseInOrder(const std::vector<quintptr>& bottomToTop)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // Each window goes to the very top in turn, so the last one ends highest: for A, B, C the
    // stack finishes with C over B over A. Reversing the loop would reverse the result.
    for (const quintptr window : bottomToTop)
        if (window != 0)
            restack(c, window, XCB_STACK_MODE_ABOVE);
    xcb_flush(c);
}

void X11WindowStacking::lower(quintptr windowId)
{
    xcb_connection_t* c = connection();
    if (!c || windowId == 0)
        return;
    restack(c, windowId, XCB_STACK_MODE_BELOW);
    xcb_flush(c);
}

bool X11WindowStacking::otherProgramHasFocus(const std::vector<quintptr>& ours) const
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!reply)
        return false;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    // None and PointerRoot: nobody in particular has the keyboard.
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_atom_t check = Xcb::intern(c, "_NET_SUPPORTING_WM_CHECK");
    for (auto it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it)) {
        // Focus on any screen's root is treated like no focus at all.
        if (it.data->root == focus)
            return false;
        // A window manager parks the keyboard on a window of its own when no window has it.
        if (check != XCB_ATOM_NONE) {
            const auto manager = Xcb::values32(c, it.data->root, check, XCB_ATOM_WINDOW, 1);
            if (!manager.empty() && manager.front() == focus)
                return false;
        }
    }
    // Ids are compared exactly, so `ours` has to hold the window ids as the server knows them.
    return std::find(ours.begin(), ours.end(), quintptr(focus)) == ours.end();
}

} // namespace quillet
