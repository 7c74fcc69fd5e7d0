/*
 * Grabs the keyboard for a cover window, sets whether it takes clicks, raises it, and reports when
 * foreign windows lie above it. The first grabKeyboard installs a KeyFilter on the application;
 * while a grab holds, the filter hands key presses to the callback and notices when the server
 * ends the grab. StackWatch runs apart from that on its own connection, whose descriptor the Qt
 * event loop watches. Where Qt does not run on X11, the grab is refused as unavailable, and the
 * input region and raise calls do nothing.
 */
#include "platform/linux/x11_cover_window_system.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <vector>

namespace quillet {

namespace {

constexpr xcb_keysym_t kEscape = 0xff1b;

// Null before the application exists and where Qt runs on another platform; callers check for it.
xcb_connection_t* toolkitConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Shift, Control, Caps Lock, Meta, Alt, Super, Hyper (XK_Shift_L ... XK_Hyper_R),
// AltGr (ISO_Level3_Shift and its kin), Mode_switch and Num_Lock.
bool isModifier(xcb_keysym_t keysym)
{
    return (keysym >= 0xffe1 && keysym <= 0xffee) || (keysym >= 0xfe01 && keysym <= 0xfe13) || keysym == 0xff7e
        || keysym == 0xff7f;
}

} // namespace

std::optional<CoverWindowSystem::KeyPress> X11CoverWindowSystem::keyPress(
    xcb_key_symbols_t* symbols, std::uint8_t keycode, std::uint16_t state)
{
    // Column 0: the key's own symbol, without Shift.
    const xcb_keysym_t keysym = symbols ? xcb_key_symbols_get_keysym(symbols, keycode, 0) : 0;
    // Without symbols the keysym is 0, which is no modifier: the press is still reported, just
    // with no escape or character found.
    if (isModifier(keysym))
        return std::nullopt;
    KeyPress key;
    key.escape = keysym == kEscape;
    key.control = (state & XCB_MOD_MASK_CONTROL) != 0;
    // Latin-1 keysyms are their characters.
    if (keysym >= 0x20 && keysym <= 0xff) {
        char32_t c = keysym;
        // Some maps hold capitals in column 0. Folding 0x41 to 0x61 gives the caller one form of
        // each letter from A to Z.
        if (c >= U'A' && c <= U'Z')
            c += U'a' - U'A';
        key.character = c;
    }
    return key;
}

// Reads the keys of the grab off the toolkit's connection and keeps track of
// whether the grab still holds.
class X11CoverWindowSystem::KeyFilter final : public QAbstractNativeEventFilter {
public:
    explicit KeyFilter(xcb_connection_t* c)
        : connection_(c)
        , symbols_(xcb_key_symbols_alloc(c))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~KeyFilter() override
    {
        // The application may already be gone when the filter is destroyed.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        if (symbols_)
            xcb_key_symbols_free(symbols_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !message)
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit just marks an event that came through SendEvent; the lower seven hold the
        // event code.
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            // The grab reports its keys on the grabbing window. Other key events go on to the
            // toolkit, while returning true below keeps the grab's own keys from it.
            if (grabbed == 0 || press->event != grabbed)
                return false;
            // The server's repeats of a key held since before the grab: it
            // did not go down for us.
            if (isRepeatOfHeld(press->detail, press->time))
                return true;
            if (const auto key = keyPress(symbols_, press->detail, press->state); key && onKey) {
                // Called through a copy, because the callback may release the keyboard, and
                // clear() would then destroy onKey while it runs.
                auto callback = onKey;
                callback(*key);
            }
            return true;
        }
        case XCB_KEY_RELEASE: {
            auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
            if (grabbed == 0 || release->event != grabbed)
                return false;
            // The key stays marked as held, because this release may be the first half of a
            // repeat; the next press decides.
            if (heldAtGrab.test(release->detail)) {
                releasedAt[release->detail] = release->time;
                released.set(release->detail);
            }
            return true;
        }
        case XCB_MAPPING_NOTIFY:
            // Keeps the symbols in step with a changed keyboard layout. The toolkit gets the event
            // too.
            if (symbols_)
                xcb_refresh_keyboard_mapping(symbols_, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
            return false;
        case XCB_UNMAP_NOTIFY:
            // An unmapped window loses its grab with it.
            if (reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == grabbed)
                clear();
            return false;
        case XCB_FOCUS_OUT: {
            auto* out = reinterpret_cast<xcb_focus_out_event_t*>(event);
            // The server sends this mode when a keyboard grab ends, so the state is dropped even
            // if the end did not come from releaseKeyboard.
            if (out->event == grabbed && out->mode == XCB_NOTIFY_MODE_UNGRAB)
                clear();
            return false;
        }
        default: return false;
        }
    }

    // With grabbed at 0, later key events pass on to the toolkit. releasedAt may keep old times,
    // as it is read just where the released bit is set.
    void clear()
    {
        grabbed = 0;
        onKey = nullptr;
        heldAtGrab.reset();
        released.reset();
    }

    // The keys down now, which count only once let go.
    void noteHeldKeys()
    {
        heldAtGrab.reset();
        released.reset();
        if (auto* keymap = xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr)) {
            // The reply holds one bit per key code: code 38 is bit 6 of byte 4. Without a reply no
            // key counts as held, and every press is then taken as new.
            for (std::size_t code = 0; code < heldAtGrab.size(); ++code)
                if (keymap->keys[code / 8] & (1u << (code % 8)))
                    heldAtGrab.set(code);
            std::free(keymap);
        }
    }

    // The server repeats a held key as a press, or as a release and a press
    // at the same moment; a press after a real release is a new one.
    bool isRepeatOfHeld(std::uint8_t code, xcb_timestamp_t time)
    {
        // Take a key held at the grab. A press with no release before it is a repeat. Released at
        // 5000 and pressed at 5001, it is a repeat too and stays held. Released at 5000 and
        // pressed at 5120, it is a new press, and the held mark goes, so later presses of the key
        // count as well.
        if (!heldAtGrab.test(code))
            return false;
        if (!released.test(code))
            return true;
        released.reset(code);
        // The times are unsigned 32-bit milliseconds, so the difference stays right when the
        // server's clock wraps.
        if (time - releasedAt[code] <= kRepeatSlackMs)
            return true;
        heldAtGrab.reset(code);
        return false;
    }

    xcb_connection_t* connection_;
    xcb_key_symbols_t* symbols_;
    // 0 means that no grab is held; no window has that id.
    xcb_window_t grabbed = 0;
    std::function<void(const KeyPress&)> onKey;
    // A repeat's release and press are stamped apart by a millisecond at most.
    static constexpr xcb_timestamp_t kRepeatSlackMs = 2;
    std::bitset<256> heldAtGrab;
    std::bitset<256> released;
    std::array<xcb_timestamp_t, 256> releasedAt {};
};

// The root's children on a connection of our own: tells when a window that is
// not ours lies above one of ours.
class X11CoverWindowSystem::StackWatch final : public CoverWindowSystem::Watch {
public:
    // Takes over the connection and closes it in the destructor.
    StackWatch(xcb_connection_t* c, xcb_window_t root, std::function<std::vector<quintptr>()> ours,
        std::function<void()> onCovered)
        : connection_(c)
        , root_(root)
        , ours_(std::move(ours))
        , onCovered_(std::move(onCovered))
    {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        // xcb buffers requests; without the flush the server would not yet know to send events.
        xcb_flush(c);
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { read(); });
        burst_.start();
    }
    ~StackWatch() override
    {
        // The notifier must go before the disconnect closes the descriptor it watches.
        notifier_.reset();
        xcb_disconnect(connection_);
    }

private:
    void read()
    {
        if (xcb_connection_has_error(connection_)) {
            // A broken connection can leave the descriptor readable, which would wake the event
            // loop without end. The watch reports nothing after this.
            notifier_->setEnabled(false);
            return;
        }
        const std::vector<quintptr> ours = ours_();
        const auto isOurs = [&](xcb_window_t w) { return std::find(ours.begin(), ours.end(), w) != ours.end(); };
        bool moved = false;
        // Empties the queue before looking at the stack, so a burst of events costs one query.
        // Changes to our own windows do not count, or our own raise would start another check.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY: moved |= !isOurs(reinterpret_cast<xcb_map_notify_event_t*>(event)->window); break;
            case XCB_CONFIGURE_NOTIFY:
                moved |= !isOurs(reinterpret_cast<xcb_configure_notify_event_t*>(event)->window);
                break;
            case XCB_CIRCULATE_NOTIFY:
                moved |= !isOurs(reinterpret_cast<xcb_circulate_notify_event_t*>(event)->window);
                break;
            case XCB_REPARENT_NOTIFY: moved = true; break;
            default: break;
            }
            std::free(event);
        }
        if (!moved || ours.empty() || !covered(ours))
            return;
        // Another program that keeps raising itself over us (a locker, a
        // second cover) wins after a short fight rather than a busy loop.
        if (burst_.elapsed() > 2000) {
            burst_.restart();
            raises_ = 0;
        }
        // Within one stretch, reports 1 to 20 go out and further ones are dropped. The count
        // starts again with the first covering found more than 2000 ms after the stretch began.
        if (++raises_ > 20)
            return;
        onCovered_();
    }

    bool covered(const std::vector<quintptr>& ours)
    {
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        // Bottom to top: everything above our lowest window must be ours.
        int lowest = -1;
        // For children A, ours, B, ours from the bottom up, lowest is 1 and B is the one to ask
        // about. If none of ours is a direct child of the root, lowest stays -1, the next loop
        // does not run, and nothing counts as covering.
        for (int i = 0; i < count && lowest < 0; ++i)
            if (std::find(ours.begin(), ours.end(), children[i]) != ours.end())
                lowest = i;
        // All requests go out before the first reply is awaited, so many windows cost about one
        // round trip.
        std::vector<xcb_get_window_attributes_cookie_t> above;
        for (int i = lowest < 0 ? count : lowest + 1; i < count; ++i)
            if (std::find(ours.begin(), ours.end(), children[i]) == ours.end())
                above.push_back(xcb_get_window_attributes(connection_, children[i]));
        std::free(tree);
        bool found = false;
        for (const auto cookie : above) {
            // No early exit: each reply is collected and freed. A window destroyed in the meantime
            // gives null, and an unmapped one hides nothing, so neither counts.
            auto* attributes = xcb_get_window_attributes_reply(connection_, cookie, nullptr);
            found |= attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
        }
        return found;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::function<std::vector<quintptr>()> ours_;
    std::function<void()> onCovered_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QElapsedTimer burst_;
    int raises_ = 0;
};

X11CoverWindowSystem::X11CoverWindowSystem(const QByteArray& display)
    : display_(display)
{
}

// Defined here because destroying filter_ needs the full KeyFilter type, which the header just
// declares.
X11CoverWindowSystem::~X11CoverWindowSystem() = default;

Expected<Done, KeyboardGrabError> X11CoverWindowSystem::grabKeyboard(
    quintptr windowId, std::function<void(const KeyPress&)> onKey)
{
    xcb_connection_t* c = toolkitConnection();
    if (!c)
        return unexpected(KeyboardGrabError::unavailable);
    if (windowId == 0)
        return unexpected(KeyboardGrabError::notViewable);
    // Made once and kept after a release, so later grabs use the same filter.
    if (!filter_)
        filter_ = std::make_unique<KeyFilter>(c);
    const auto window = xcb_window_t(windowId);
    // Not owner events: every key comes to this window, also those over our
    // other windows. Asynchronous: nothing else freezes.
    auto* reply = xcb_grab_keyboard_reply(c,
        xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    // No reply, as after an error for a window that does not exist, becomes -1 and ends in the
    // default case as unavailable.
    const int status = reply ? reply->status : -1;
    std::free(reply);
    switch (status) {
    case XCB_GRAB_STATUS_SUCCESS:
        // Set just on success, so a refused attempt leaves the state of an earlier grab alone. Key
        // events reach the filter through the event loop, so none is handled before these fields
        // are filled.
        filter_->grabbed = window;
        filter_->onKey = std::move(onKey);
        filter_->noteHeldKeys();
        return Done {};
    case XCB_GRAB_STATUS_ALREADY_GRABBED: return unexpected(KeyboardGrabError::alreadyGrabbed);
    case XCB_GRAB_STATUS_FROZEN: return unexpected(KeyboardGrabError::frozen);
    case XCB_GRAB_STATUS_NOT_VIEWABLE: return unexpected(KeyboardGrabError::notViewable);
    case XCB_GRAB_STATUS_INVALID_TIME: return unexpected(KeyboardGrabError::invalidTime);
    default: return unexpected(KeyboardGrabError::unavailable);
    }
}

void X11CoverWindowSystem::releaseKeyboard(quintptr windowId)
{
    // A window that does not hold the grab cannot end the grab of another.
    if (!filter_ || windowId == 0 || filter_->grabbed != xcb_window_t(windowId))
        return;
    // Cleared before the ungrab, so the focus event that follows finds no grab to end.
    filter_->clear();
    if (xcb_connection_t* c = toolkitConnection()) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
}

bool X11CoverWindowSystem::holdsKeyboard(quintptr windowId) const
{
    // Answers from the tracked state without asking the server, so a grab lost there shows once
    // its event has been handled.
    return filter_ && windowId != 0 && filter_->grabbed == xcb_window_t(windowId);
}

void X11CoverWindowSystem::setTakesInput(quintptr windowId, bool takes)
{
    // Changes where the window takes clicks, not what it shows.
    xcb_connection_t* c = toolkitConnection();
    if (!c || windowId == 0)
        return;
    const auto window = xcb_window_t(windowId);
    if (takes) {
        // No mask: the input region is the whole window again.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_PIXMAP_NONE);
    } else {
        // No rectangles: an empty input region, every click goes to the window below.
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 0,
            nullptr);
    }
    xcb_flush(c);
}

void X11CoverWindowSystem::raise(quintptr windowId)
{
    xcb_connection_t* c = toolkitConnection();
    if (!c || windowId == 0)
        return;
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    // With no sibling named, "above" means the top of the whole stack.
    xcb_configure_window(c, xcb_window_t(windowId), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c);
}

CoverWindowSystem::WatchPtr X11CoverWindowSystem::watchStacking(
    std::function<std::vector<quintptr>()> ours, std::function<void()> onCovered)
{
    if (display_.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display_.isEmpty() ? nullptr : display_.constData(), &screenNumber);
    // xcb_connect reports failure through this check and not by null; the failed connection must
    // still be given back with xcb_disconnect.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // A display such as ":0.1" gives screen number 1, so the iterator moves on once. rem counts
    // the screens left, and 0 means there is no such screen.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return nullptr;
    }
    // From here the watch owns the connection; the returns above had to close it themselves.
    return std::make_unique<StackWatch>(c, it.data->root, std::move(ours), std::move(onCovered));
}

} // namespace quillet
