/*
 * Keeping a pair restacks it at once, and later events on the root drive the same repair.
 * readEvents() drains the connection first, letting note() mark the pairs an event may have
 * disturbed, and then runs restack() for the marked ones, so a burst of events costs one repair
 * per pair. The events serve only as hints: restack() reads the real order from the server before
 * it moves a window. The root's event mask follows whether kept_ is empty.
 */
#include "platform/linux/x11_stack_keeper.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace quillet {

X11StackKeeper::X11StackKeeper(const QByteArray& display, QObject* parent)
    : QObject(parent)
{
    // xcb_connect returns a connection object even when it fails, so the error has to be asked for
    // and the object still released. A null xcb_ then marks the keeper as unconnected.
    xcb_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(xcb_)) {
        xcb_disconnect(xcb_);
        xcb_ = nullptr;
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data->root;
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(xcb_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

X11StackKeeper::~X11StackKeeper()
{
    // Deleted by hand because the disconnect closes the descriptor it watches; as a child object
    // it would otherwise live on until ~QObject, after that close.
    delete notifier_;
    if (xcb_)
        xcb_disconnect(xcb_);
}

bool X11StackKeeper::isConnected() const { return xcb_ && !xcb_connection_has_error(xcb_); }

void X11StackKeeper::keep(std::uint32_t window, std::uint32_t sibling)
{
    if (!isConnected() || window == 0)
        return;
    // There is one entry per window: keeping the same window again only replaces its sibling.
    auto it = std::find_if(kept_.begin(), kept_.end(), [window](const Kept& k) { return k.window == window; });
    if (sibling == 0) {
        if (it != kept_.end())
            kept_.erase(it);
        select();
        return;
    }
    if (it == kept_.end()) {
        kept_.push_back({window, sibling, 0, false});
        it = kept_.end() - 1;
    }
    it->sibling = sibling;
    // Events are selected before restack() reads the tree, so a change made by another client
    // after that reading still arrives as an event.
    select();
    restack(*it);
    readEventsSoon();
}

void X11StackKeeper::select()
{
    // Only while something is kept: each restack of any window wakes us.
    const bool wanted = !kept_.empty();
    if (wanted == selected_)
        return;
    selected_ = wanted;
    const std::uint32_t mask = wanted ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(xcb_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(xcb_);
}

// Climbs from parent to parent until the next one is the root: for a client inside a decoration
// inside a frame, it returns the frame. The result is 0 when a query fails, when `window` is the
// root itself, or when 16 steps don't reach the root.
std::uint32_t X11StackKeeper::topLevelOf(std::uint32_t window)
{
    // Frames nest only a few deep; the bound guards against a tree that
    // changes under us.
    for (int depth = 0; depth < 16; ++depth) {
        auto* reply = xcb_query_tree_reply(xcb_, xcb_query_tree(xcb_, window), nullptr);
        if (!reply)
            return 0;
        const xcb_window_t parent = reply->parent;
        std::free(reply);
        if (parent == root_)
            return window;
        if (parent == XCB_WINDOW_NONE)
            return 0;
        window = parent;
    }
    return 0;
}

void X11StackKeeper::restack(Kept& kept)
{
    kept.check = false;
    // Looked up anew each time, since the sibling may have been given another frame since the last
    // call; note() compares later events with the value stored here.
    kept.frame = topLevelOf(kept.sibling);
    if (kept.frame == 0 || kept.frame == kept.window)
        return;
    auto* tree = xcb_query_tree_reply(xcb_, xcb_query_tree(xcb_, root_), nullptr);
    if (!tree)
        return;
    // Bottom to top.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    int window = -1;
    int frame = -1;
    for (int i = 0; i < count; ++i) {
        if (children[i] == kept.window)
            window = i;
        else if (children[i] == kept.frame)
            frame = i;
    }
    std::free(tree);
    // With the order W, A, F the indices are 0 and 2, so W is moved; with A, W, F they are 1 and 2
    // and nothing is sent. Our own request causes a configure event too, and this test ends that
    // round once the window is in place. An index of -1 means one of the two is no child of the
    // root, so they can't be stacked against each other.
    if (window < 0 || frame < 0 || window + 1 == frame)
        return;
    const std::uint32_t values[] = {kept.frame, XCB_STACK_MODE_BELOW};
    xcb_configure_window(xcb_, kept.window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(xcb_);
}

void X11StackKeeper::note(const void* raw)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(raw);
    // The top bit only tells that another client sent the event, so it is masked off before the
    // type is compared.
    switch (event->response_type & 0x7F) {
    // A frame raised over B reports B under it and marks the pair, while one that still reports
    // our window needs no check. A third window that lands right on top of ours names it as
    // above_sibling, which marks the pair as well.
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(raw);
        for (Kept& kept : kept_) {
            // above_sibling is the window right under the one that changed.
            if (configure->window == kept.frame)
                kept.check = kept.check || configure->above_sibling != kept.window;
            else if (configure->window == kept.window || configure->above_sibling == kept.window)
                kept.check = true;
        }
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        // A window manager that takes a window on (or lets it go) gives it a new frame.
        const auto* reparent = static_cast<const xcb_reparent_notify_event_t*>(raw);
        for (Kept& kept : kept_)
            kept.check = kept.check || reparent->window == kept.sibling || reparent->window == kept.frame;
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* map = static_cast<const xcb_map_notify_event_t*>(raw);
        for (Kept& kept : kept_)
            kept.check = kept.check || map->window == kept.frame || map->window == kept.window;
        break;
    }
    // This event tells only that a window went to the top or the bottom, not its new neighbours,
    // so each pair is checked.
    case XCB_CIRCULATE_NOTIFY:
        for (Kept& kept : kept_)
            kept.check = true;
        break;
    default:
        break;
    }
}

void X11StackKeeper::readEvents()
{
    if (!xcb_)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
        note(event);
        std::free(event);
    }
    bool asked = false;
    for (Kept& kept : kept_) {
        if (kept.check) {
            restack(kept);
            asked = true;
        }
    }
    // The replies waited for may have pulled events off the socket into the
    // connection's queue, where the socket notifier cannot see them.
    if (asked)
        readEventsSoon();
    // A server that went away keeps the socket readable for good.
    if (xcb_connection_has_error(xcb_) && notifier_)
        notifier_->setEnabled(false);
}

void X11StackKeeper::readEventsSoon() { drain_.ask(); }

} // namespace quillet
