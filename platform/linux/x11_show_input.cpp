/*
 * Tells listeners of button presses, key presses and desktop switches on an X screen, over a
 * connection that the first watch opens and the destructor closes. add() stores a listener,
 * select() asks the server for just the kinds someone listens to, and processEvents() turns what
 * arrives into notify() calls. Since waiting for a reply can leave events in xcb's queue, the
 * paths that wait also schedule another processEvents(). markAsOverlay() stands apart: it works on
 * the application's own connection and touches none of this state.
 */
#include "platform/linux/x11_show_input.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/linux/xcb_properties.h"
#include "platform/screens.h"

namespace quillet {

namespace {

// Buttons 4 to 7 are the wheel's notches, up, down, left and right.
bool isWheel(std::uint32_t button) { return button >= 4 && button <= 7; }

} // namespace

// Removes its listener when destroyed. The weak pointer expires once the owner's destructor has
// reset self_, so a handle may outlive the owner.
class X11ShowInput::Handle final : public ShowInput::Watch {
public:
    Handle(std::weak_ptr<X11ShowInput*> owner, int id) : owner_(std::move(owner)), id_(id) {}
    ~Handle() override
    {
        if (auto owner = owner_.lock())
            (*owner)->remove(id_);
    }

private:
    std::weak_ptr<X11ShowInput*> owner_;
    int id_;
};

X11ShowInput::X11ShowInput(const QByteArray& display)
    : display_(display)
    , self_(std::make_shared<X11ShowInput*>(this))
{
}

X11ShowInput::~X11ShowInput()
{
    // Reset first, so that no handle calls remove() from here on. The notifier must go before the
    // disconnect, which closes its descriptor.
    self_.reset();
    notifier_.reset();
    if (connection_)
        xcb_disconnect(connection_);
}

// Does nothing once connected. A failed attempt leaves connection_ null, so the next add() tries
// again.
bool X11ShowInput::connect()
{
    if (connection_)
        return true;
    if (display_.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    int screenNumber = 0;
    auto* c = xcb_connect(display_.isEmpty() ? nullptr : display_.constData(), &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The display's name may choose a screen: ":0.1" gives number 1, and one step leads to its
    // root. Running out of screens counts as failure.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return false;
    }
    connection_ = c;
    root_ = it.data->root;

    const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
    // Without the extension the connection is still of use: desktop switches come as plain
    // property events, and add() refuses only the other kinds.
    if (input && input->present) {
        // Raw events as we read them came with version 2.2 of the extension.
        auto* version = xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
        hasInput_ = version && (version->major_version > 2 || version->minor_version >= 2);
        std::free(version);
        inputOpcode_ = input->major_opcode;
    }
    readModifiers();
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    // The notifier is also the context object, so the lambda and its `this` are dropped together
    // with it.
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { processEvents(); });
    return true;
}

bool X11ShowInput::has(Kind kind) const
{
    return std::any_of(
        listeners_.begin(), listeners_.end(), [kind](const auto& entry) { return entry.second.kind == kind; });
}

ShowInput::WatchPtr X11ShowInput::add(Listener listener)
{
    if (!connect())
        return nullptr;
    if (listener.kind != Kind::desktop && !hasInput_)
        return nullptr;
    // Ids count upwards and aren't taken from the map, so a handle can't remove a listener added
    // after its own was gone.
    const int id = ++next_;
    listeners_[id] = std::move(listener);
    select();
    return std::make_unique<Handle>(self_, id);
}

void X11ShowInput::remove(int id)
{
    listeners_.erase(id);
    select();
}

// Builds both masks anew from listeners_, as each request replaces what this connection selected
// before. A kind without listeners falls out of the mask, so this must run after every change to
// the map.
void X11ShowInput::select()
{
    if (!connection_)
        return;
    if (hasInput_) {
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t bits;
        } mask {};
        mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
        mask.head.mask_len = 1;
        if (has(Kind::presses))
            mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
        if (has(Kind::keys))
            mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;
        xcb_input_xi_select_events(connection_, root_, 1, &mask.head);
    }
    const bool desktop = has(Kind::desktop);
    if (desktop) {
        // The value now is the baseline: processEvents() tells a switch only when the property
        // differs from it.
        const xcb_atom_t current = Xcb::intern(connection_, "_NET_CURRENT_DESKTOP");
        const auto values = Xcb::values32(connection_, root_, current, XCB_ATOM_CARDINAL, 1);
        currentDesktop_ = values.empty() ? 0 : values.front();
    }
    const std::uint32_t events = desktop ? XCB_EVENT_MASK_PROPERTY_CHANGE : 0;
    // Event masks are kept per client, so this leaves the window manager's own selection on the
    // root alone.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
    drainSoon();
}

ShowInput::WatchPtr X11ShowInput::watchPresses(std::function<void(const Press&)> onPress)
{
    return add({Kind::presses, std::move(onPress), {}});
}

ShowInput::WatchPtr X11ShowInput::watchKeys(std::function<void()> onKey) { return add({Kind::keys, {}, std::move(onKey)}); }

ShowInput::WatchPtr X11ShowInput::watchDesktop(std::function<void()> onChange)
{
    return add({Kind::desktop, {}, std::move(onChange)});
}

void X11ShowInput::drainSoon()
{
    // A reply we waited for may have pulled events into xcb's queue, where the
    // socket notifier no longer sees them.
    if (notifier_)
        QMetaObject::invokeMethod(notifier_.get(), [this] { processEvents(); }, Qt::QueuedConnection);
}

// Raw events carry no position on the screen, so the server is asked for it. The answer is where
// the pointer is when the server handles the query, slightly after the press; without a reply the
// press keeps its default position.
X11ShowInput::Press X11ShowInput::pointer()
{
    Press press;
    auto* reply = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
    if (reply) {
        // The middle of the pixel under the pointer, counted upwards.
        const Rect pixel = Rect {double(reply->root_x), double(reply->root_y), 1, 1}.flipped();
        // A pixel at root x = 10 gives 10.5.
        press.x = pixel.minX + 0.5;
        press.y = pixel.minY + 0.5;
    }
    std::free(reply);
    drainSoon();
    return press;
}

void X11ShowInput::readModifiers()
{
    // Cleared first: if the server doesn't answer, no key is taken for a modifier and every key
    // press is told.
    modifiers_.reset();
    auto* reply = xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
    if (!reply)
        return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    const int count = xcb_get_modifier_mapping_keycodes_length(reply);
    // The table has a fixed number of slots for each modifier, and a keycode of 0 marks an unused
    // one.
    for (int i = 0; i < count; ++i)
        if (codes[i] != 0)
            modifiers_.set(codes[i]);
    std::free(reply);
}

void X11ShowInput::notify(Kind kind, const Press& press)
{
    // A listener may end its own watch or another one.
    std::vector<int> ids;
    for (const auto& [id, listener] : listeners_)
        if (listener.kind == kind)
            ids.push_back(id);
    for (int id : ids) {
        // Looked up again for each id, since an earlier callback may have removed it.
        auto it = listeners_.find(id);
        if (it == listeners_.end())
            continue;
        // A copy, so that the function stays alive if the listener ends its own watch while it
        // runs.
        Listener listener = it->second;
        if (kind == Kind::presses)
            listener.onPress(press);
        else
            listener.onEvent();
    }
}

void X11ShowInput::processEvents()
{
    if (!connection_)
        return;
    const xcb_atom_t current = Xcb::intern(connection_, "_NET_CURRENT_DESKTOP");
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_GE_GENERIC) {
            auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
            if (generic->extension == inputOpcode_) {
                // The listeners are checked again here because events selected earlier may still
                // arrive after the last watch of their kind has ended. For presses this also saves
                // the round trip in pointer().
                if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS && has(Kind::presses)) {
                    auto* raw = reinterpret_cast<xcb_input_raw_button_press_event_t*>(event);
                    Press press = pointer();
                    press.scroll = isWheel(raw->detail);
                    notify(Kind::presses, press);
                } else if (generic->event_type == XCB_INPUT_RAW_KEY_PRESS && has(Kind::keys)) {
                    auto* raw = reinterpret_cast<xcb_input_raw_key_press_event_t*>(event);
                    // Modifiers alone aren't told: for Shift+A the press of Shift is passed over
                    // and that of A is told.
                    if (raw->detail >= modifiers_.size() || !modifiers_.test(raw->detail))
                        notify(Kind::keys);
                }
            }
        } else if (type == XCB_MAPPING_NOTIFY) {
            // The server sends this to every client unasked, for example when the user remaps Caps
            // Lock; the set of modifier keys must then be read again.
            if (reinterpret_cast<xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_MODIFIER)
                readModifiers();
        } else if (type == XCB_PROPERTY_NOTIFY) {
            auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change->window == root_ && change->atom == current && has(Kind::desktop)) {
                const auto values = Xcb::values32(connection_, root_, current, XCB_ATOM_CARDINAL, 1);
                const std::uint32_t desktop = values.empty() ? 0 : values.front();
                // Window managers rewrite the property without a switch too.
                if (desktop != currentDesktop_) {
                    // Stored before the callbacks run, since one that ends or adds a watch gets
                    // back into select(), which may read the property again.
                    currentDesktop_ = desktop;
                    notify(Kind::desktop);
                }
            }
        }
        std::free(event);
    }
}

// Makes a window show on all desktops and stay out of the taskbar and pager. The properties are
// written directly, which window managers honour when the window is mapped; for a window already
// shown they expect messages instead. So call this before showing it.
void X11ShowInput::markAsOverlay(quintptr windowId)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || windowId == 0)
        return;
    const auto window = xcb_window_t(windowId);
    const xcb_atom_t state = Xcb::intern(c, "_NET_WM_STATE");
    const xcb_atom_t desktop = Xcb::intern(c, "_NET_WM_DESKTOP");
    if (state == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE)
        return;
    // The toolkit merges its own states (above, below) into these when it maps the window.
    std::vector<xcb_atom_t> atoms = Xcb::values32(c, window, state, XCB_ATOM_ATOM, 64);
    // Added to the states already there, without duplicates, because the write below replaces the
    // whole list.
    for (const char* name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t atom = Xcb::intern(c, name);
        if (atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
            atoms.push_back(atom);
    }
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, std::uint32_t(atoms.size()), atoms.data());
    // This value is the window manager convention's mark for "on all desktops".
    const std::uint32_t allDesktops = 0xFFFFFFFFu;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(c);
}

} // namespace quillet
