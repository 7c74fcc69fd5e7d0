#include "platform/linux/x11_window_hints.h"
#include "platform/linux/x11_stack_keeper.h"
#include "platform/linux/xcb_properties.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace quillet {

namespace {

using Xcb::intern;

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A dock sits above ordinary windows and is left out of window lists.
void writeDockType(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_atom_t type = intern(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = intern(c, "_NET_WM_WINDOW_TYPE_DOCK");
    if (type != XCB_ATOM_NONE && dock != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, type, XCB_ATOM_ATOM, 32, 1, &dock);
}

// The X screen of $DISPLAY (":0.1" -> 1); Qt keeps one screen per connection.
int displayScreen()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.lastIndexOf('.');
    if (colon < 0 || dot < colon)
        return 0;
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok && screen >= 0 ? screen : 0;
}

} // namespace

X11WindowHints::X11WindowHints() = default;
X11WindowHints::~X11WindowHints() = default;

void X11WindowHints::keepBelow(quintptr windowId, quintptr siblingId)
{
    xcb_connection_t* c = connection();
    if (!c || windowId == 0)
        return;
    if (!keeper_) {
        if (siblingId == 0)
            return;
        keeper_ = std::make_unique<X11StackKeeper>();
    }
    // The keeper talks to the server on its own connection: the windows the
    // toolkit just made and mapped on its one must be there first.
    if (siblingId != 0)
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    keeper_->keep(std::uint32_t(windowId), std::uint32_t(siblingId));
}

bool X11WindowHints::hasCompositor() const
{
    xcb_connection_t* c = connection();
    if (!c)
        return true;
    const std::string name = "_NET_WM_CM_S" + std::to_string(displayScreen());
    const xcb_atom_t selection = intern(c, name.c_str());
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* reply
        = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

void X11WindowHints::reassertIslandType(quintptr windowId)
{
    xcb_connection_t* c = connection();
    if (!c || windowId == 0)
        return;
    writeDockType(c, xcb_window_t(windowId));
    xcb_flush(c);
}

void X11WindowHints::markAsIsland(quintptr windowId)
{
    xcb_connection_t* c = connection();
    if (!c || windowId == 0)
        return;
    const auto window = xcb_window_t(windowId);
    writeDockType(c, window);
    const xcb_atom_t state = intern(c, "_NET_WM_STATE");
    const xcb_atom_t desktop = intern(c, "_NET_WM_DESKTOP");
    if (state == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE)
        return;

    // Merge with what is there: the toolkit writes its own states (above)
    // into the same property when it maps the window, keeping ours.
    std::vector<xcb_atom_t> atoms = Xcb::values32(c, window, state, XCB_ATOM_ATOM, 64);
    for (const char* name : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
             "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t atom = intern(c, name);
        if (atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
            atoms.push_back(atom);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, std::uint32_t(atoms.size()),
        atoms.data());
    // 0xFFFFFFFF: shown on all desktops.
    const std::uint32_t allDesktops = 0xFFFFFFFFu;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(c);
}

} // namespace quillet
