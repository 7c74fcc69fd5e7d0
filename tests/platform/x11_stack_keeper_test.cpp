// The stack keeper on a real X server with openbox: an unmanaged window
// stays directly below a managed one when the window manager raises,
// remaps or stacks other windows.
#include <gtest/gtest.h>

#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/linux/x11_stack_keeper.h"
#include "tests/support/private_display.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::becomes;

// The window manager's first steps on a loaded machine can take seconds.
constexpr int kManagerLimitMs = 20000;

// Windows of other programs (and of the kept window's own), made on a
// connection of the test's own.
class Windows {
public:
    explicit Windows(const QByteArray& display)
        : c_(xcb_connect(display.constData(), nullptr))
        , screen_(xcb_setup_roots_iterator(xcb_get_setup(c_)).data)
    {
    }
    ~Windows() { xcb_disconnect(c_); }

    // A window the window manager takes on; `above` asks it to keep the
    // window above ordinary ones.
    xcb_window_t managed(bool above)
    {
        const xcb_window_t w = make(false);
        show(w, above);
        return w;
    }
    // Mapped again; a window manager drops the states of a withdrawn window.
    void show(xcb_window_t w, bool above)
    {
        if (above) {
            const xcb_atom_t state = atom("_NET_WM_STATE");
            const xcb_atom_t on = atom("_NET_WM_STATE_ABOVE");
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32, 1, &on);
        }
        map(w);
    }
    xcb_window_t unmanaged()
    {
        const xcb_window_t w = make(true);
        map(w);
        return w;
    }
    void map(xcb_window_t w)
    {
        xcb_map_window(c_, w);
        sync();
    }
    void unmap(xcb_window_t w)
    {
        xcb_unmap_window(c_, w);
        sync();
    }
    // As a program raises its own window: a request the window manager carries out.
    void raise(xcb_window_t w)
    {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        sync();
    }
    // As a pager or a click on the window would: _NET_ACTIVE_WINDOW.
    void activate(xcb_window_t w)
    {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = atom("_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2;
        xcb_send_event(c_, 0, screen_->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event));
        sync();
    }

    // The child of the root that holds `w`: its frame, or itself.
    xcb_window_t topLevel(xcb_window_t w)
    {
        for (;;) {
            auto* reply = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
            if (!reply)
                return 0;
            const xcb_window_t parent = reply->parent;
            std::free(reply);
            if (parent == screen_->root || parent == XCB_WINDOW_NONE)
                return w;
            w = parent;
        }
    }
    // Where a window's top level sits among the root's children, 0 at the bottom.
    int place(xcb_window_t w)
    {
        const xcb_window_t top = topLevel(w);
        auto* reply = xcb_query_tree_reply(c_, xcb_query_tree(c_, screen_->root), nullptr);
        int at = -1;
        const xcb_window_t* children = xcb_query_tree_children(reply);
        for (int i = 0; i < xcb_query_tree_children_length(reply); ++i)
            if (children[i] == top)
                at = i;
        std::free(reply);
        return at;
    }
    bool isDirectlyBelow(xcb_window_t window, xcb_window_t sibling) { return place(window) + 1 == place(sibling); }
    bool isFramed(xcb_window_t w) { return topLevel(w) != w; }

private:
    xcb_window_t make(bool overrideRedirect)
    {
        const xcb_window_t w = xcb_generate_id(c_);
        const std::uint32_t values[] = {overrideRedirect ? 1u : 0u};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, 100, 0, 300, 100, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_OVERRIDE_REDIRECT, values);
        return w;
    }
    xcb_atom_t atom(const char* name)
    {
        const auto cookie = xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name);
        auto* reply = xcb_intern_atom_reply(c_, cookie, nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_;
    xcb_screen_t* screen_;
};

TEST(X11StackKeeper, KeepsAWindowDirectlyBelowAManagedOneAsTheWindowManagerRestacks)
{
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    testing::PrivateDisplay display;
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());

    Windows windows(display.name());
    const xcb_window_t panel = windows.managed(true);
    const xcb_window_t other = windows.managed(true);
    ASSERT_TRUE(becomes([&] { return windows.isFramed(panel) && windows.isFramed(other); }, kManagerLimitMs));
    const xcb_window_t kept = windows.unmanaged();

    X11StackKeeper keeper(display.name());
    ASSERT_TRUE(keeper.isConnected());
    keeper.keep(kept, panel);
    EXPECT_EQ(keeper.keptCount(), 1u);
    EXPECT_TRUE(becomes([&] { return windows.isDirectlyBelow(kept, panel); }));

    // Another always-on-top window over the panel, then the panel raised
    // over it: the frame moves, the unmanaged window would stay behind.
    windows.raise(other);
    ASSERT_TRUE(becomes([&] { return windows.place(other) > windows.place(panel); }));
    EXPECT_TRUE(becomes([&] { return windows.isDirectlyBelow(kept, panel); }));
    windows.raise(panel);
    ASSERT_TRUE(becomes([&] { return windows.place(panel) > windows.place(other); }));
    EXPECT_TRUE(becomes([&] { return windows.isDirectlyBelow(kept, panel); }));

    // Shown again, the panel gets a new frame, stacked anywhere.
    const xcb_window_t oldFrame = windows.topLevel(panel);
    windows.unmap(panel);
    windows.show(panel, true);
    ASSERT_TRUE(becomes(
        [&] { return windows.isFramed(panel) && windows.topLevel(panel) != oldFrame; }, kManagerLimitMs));
    EXPECT_TRUE(becomes([&] { return windows.isDirectlyBelow(kept, panel); }));

    // Ordinary windows come and are raised below both.
    const xcb_window_t ordinary = windows.managed(false);
    ASSERT_TRUE(becomes([&] { return windows.isFramed(ordinary); }, kManagerLimitMs));
    windows.activate(ordinary);
    windows.raise(ordinary);
    // The raise reaches the window manager after the call: wait for the
    // order to settle, not for the first look, as long as a busy window
    // manager may take.
    EXPECT_TRUE(becomes([&] {
        return windows.isDirectlyBelow(kept, panel) && windows.place(ordinary) < windows.place(kept);
    }, kManagerLimitMs)) << "ordinary " << windows.place(ordinary) << ", kept " << windows.place(kept);

    keeper.keep(kept, 0);
    EXPECT_EQ(keeper.keptCount(), 0u);
}

TEST(X11StackKeeper, WithoutAServerItKeepsNothing)
{
    X11StackKeeper keeper(":9999");
    EXPECT_FALSE(keeper.isConnected());
    keeper.keep(0x200001, 0x200002);
    EXPECT_EQ(keeper.keptCount(), 0u);
}

} // namespace
} // namespace quillet
