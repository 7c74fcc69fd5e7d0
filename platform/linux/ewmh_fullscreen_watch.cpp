/*
 * Reads window manager properties over its own X connection to tell which displays are covered by
 * a full-screen window, and reports when that may have changed. The constructor connects, selects
 * property events on the root and on the active window, and hands the socket to a notifier that
 * runs readEvents. displaySpaces works out a new answer on each call and keeps none of it;
 * listeners get only the kind of change. Methods that wait for replies can leave events in the
 * queue, so isAvailable and displaySpaces ask for a later drain. If the connection fails at the
 * start, xcb_ is null and the object stays unavailable.
 */
#include "platform/linux/ewmh_fullscreen_watch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/linux/xcb_properties.h"
#include "platform/log.h"

namespace quillet {

// Atom numbers are given out by the X server, so they are looked up once per connection. They stay
// XCB_ATOM_NONE when there is no connection.
struct EwmhFullScreenWatch::Atoms {
    xcb_atom_t supportingCheck = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t clientListStacking = XCB_ATOM_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t currentDesktop = XCB_ATOM_NONE;
    xcb_atom_t wmDesktop = XCB_ATOM_NONE;
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t stateFullScreen = XCB_ATOM_NONE;
    xcb_atom_t stateHidden = XCB_ATOM_NONE;
    xcb_atom_t windowType = XCB_ATOM_NONE;
    xcb_atom_t typeDock = XCB_ATOM_NONE;
    xcb_atom_t typeDesktop = XCB_ATOM_NONE;
    xcb_atom_t wmPid = XCB_ATOM_NONE;
};

namespace {

// The EWMH value of _NET_WM_DESKTOP for a window shown on every desktop.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

using Xcb::intern;

// A property of 32-bit items (CARDINAL, WINDOW, ATOM); empty when missing.
std::vector<std::uint32_t> items(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    return Xcb::values32(c, window, property, type);
}

// The first item of the property, or none when it is missing or empty.
std::optional<std::uint32_t> item(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    auto all = items(c, window, property, type);
    if (all.empty())
        return std::nullopt;
    return all.front();
}

// XCB_ATOM_NONE never matches, so an atom that has no number is not taken for a list entry of 0.
bool contains(const std::vector<std::uint32_t>& list, std::uint32_t value)
{
    return value != XCB_ATOM_NONE && std::find(list.begin(), list.end(), value) != list.end();
}

// The window's area on the root, or none when it is gone.
std::optional<QRect> rootRect(xcb_connection_t* c, xcb_window_t window, xcb_window_t root)
{
    // Both requests are sent before either reply is awaited, which costs one round trip instead of
    // two. The translation is needed because a window's own position is relative to its parent,
    // which may be a window manager's frame.
    auto geometryCookie = xcb_get_geometry(c, window);
    auto translateCookie = xcb_translate_coordinates(c, window, root, 0, 0);
    auto* geometry = xcb_get_geometry_reply(c, geometryCookie, nullptr);
    auto* translated = xcb_translate_coordinates_reply(c, translateCookie, nullptr);
    std::optional<QRect> out;
    // Either reply is null if the window vanished in between. The replies belong to the caller,
    // and free accepts null.
    if (geometry && translated)
        out = QRect(translated->dst_x, translated->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(translated);
    return out;
}

} // namespace

EwmhFullScreenWatch::EwmhFullScreenWatch(const QByteArray& display, Monitors monitors, QObject* parent)
    : QObject(parent)
    , atoms_(std::make_unique<Atoms>())
    , monitors_(monitors ? std::move(monitors) : Monitors(&EwmhFullScreenWatch::qtMonitors))
{
    xcb_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    // xcb_connect returns an object even on failure, and that object must still be disconnected.
    // Clearing xcb_ afterwards is what the other methods test for.
    if (xcb_connection_has_error(xcb_)) {
        xcb_disconnect(xcb_);
        xcb_ = nullptr;
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data->root;
    Atoms& a = *atoms_;
    a.supportingCheck = intern(xcb_, "_NET_SUPPORTING_WM_CHECK");
    a.supported = intern(xcb_, "_NET_SUPPORTED");
    a.clientListStacking = intern(xcb_, "_NET_CLIENT_LIST_STACKING");
    a.activeWindow = intern(xcb_, "_NET_ACTIVE_WINDOW");
    a.currentDesktop = intern(xcb_, "_NET_CURRENT_DESKTOP");
    a.wmDesktop = intern(xcb_, "_NET_WM_DESKTOP");
    a.wmState = intern(xcb_, "_NET_WM_STATE");
    a.stateFullScreen = intern(xcb_, "_NET_WM_STATE_FULLSCREEN");
    a.stateHidden = intern(xcb_, "_NET_WM_STATE_HIDDEN");
    a.windowType = intern(xcb_, "_NET_WM_WINDOW_TYPE");
    a.typeDock = intern(xcb_, "_NET_WM_WINDOW_TYPE_DOCK");
    a.typeDesktop = intern(xcb_, "_NET_WM_WINDOW_TYPE_DESKTOP");
    a.wmPid = intern(xcb_, "_NET_WM_PID");

    // Our own selection on the root: the toolkit's connection selects what
    // it needs for itself, not these.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the active window is read, so a change that follows the read still arrives
    // as an event.
    xcb_change_window_attributes(xcb_, root_, XCB_CW_EVENT_MASK, &mask);
    followActiveWindow();
    xcb_flush(xcb_);

    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(xcb_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

EwmhFullScreenWatch::~EwmhFullScreenWatch()
{
    // The notifier goes first, because disconnecting closes the socket it watches.
    delete notifier_;
    if (xcb_)
        xcb_disconnect(xcb_);
}

std::vector<EwmhFullScreenWatch::Monitor> EwmhFullScreenWatch::qtMonitors()
{
    std::vector<Monitor> out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Qt keeps a screen's origin in X pixels and scales only its size.
        const QRect logical = screen->geometry();
        // A 1920x1080 logical size at ratio 2 becomes 3840x2160 with the same top left corner,
        // which makes it comparable with window areas from X.
        const QSize size = (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize();
        out.push_back({screen->name().toStdString(), QRect(logical.topLeft(), size), screen == primary});
    }
    return out;
}

bool EwmhFullScreenWatch::isAvailable()
{
    if (available_)
        return *available_;
    bool ok = false;
    if (xcb_ && !xcb_connection_has_error(xcb_)) {
        const Atoms& a = *atoms_;
        // The window manager's check window names itself: a stale property
        // left by a window manager that quit does not.
        if (auto check = item(xcb_, root_, a.supportingCheck, XCB_ATOM_WINDOW)) {
            const auto self = item(xcb_, *check, a.supportingCheck, XCB_ATOM_WINDOW);
            const auto supported = items(xcb_, root_, a.supported, XCB_ATOM_ATOM);
            // The check window must carry the property with its own id as the value. If it is
            // gone, self is none and the comparison fails.
            ok = self == check && contains(supported, a.stateFullScreen) && contains(supported, a.clientListStacking);
        }
    }
    // A negative answer is kept too, including one caused by a lost connection.
    available_ = ok;
    readEventsSoon();
    return ok;
}

std::optional<nlohmann::json> EwmhFullScreenWatch::displaySpaces()
{
    if (!xcb_ || xcb_connection_has_error(xcb_))
        return std::nullopt;
    const Atoms& a = *atoms_;
    const auto desktop = item(xcb_, root_, a.currentDesktop, XCB_ATOM_CARDINAL);
    const auto stacking = items(xcb_, root_, a.clientListStacking, XCB_ATOM_WINDOW);
    const auto ourPid = std::uint32_t(::getpid());

    // Visible clients, topmost first (the list runs bottom to top).
    struct Client {
        QRect rect;
        bool fullScreen = false;
    };
    std::vector<Client> clients;
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        const xcb_window_t window = *it;
        const auto onDesktop = item(xcb_, window, a.wmDesktop, XCB_ATOM_CARDINAL);
        // A window is skipped only when both desktops are known and differ. If either property is
        // missing, it counts as being on the current desktop.
        if (desktop && onDesktop && *onDesktop != *desktop && *onDesktop != kAllDesktops)
            continue;
        const auto state = items(xcb_, window, a.wmState, XCB_ATOM_ATOM);
        if (contains(state, a.stateHidden))
            continue;
        const auto types = items(xcb_, window, a.windowType, XCB_ATOM_ATOM);
        if (contains(types, a.typeDock) || contains(types, a.typeDesktop))
            continue;
        // A window that gives no process id compares unequal and is kept.
        if (item(xcb_, window, a.wmPid, XCB_ATOM_CARDINAL) == ourPid)
            continue;
        const auto rect = rootRect(xcb_, window, root_);
        if (!rect || rect->isEmpty())
            continue;
        clients.push_back({*rect, contains(state, a.stateFullScreen)});
    }
    readEventsSoon();
    // Checked again because a connection lost during the loop makes the remaining windows look
    // gone, and the result would wrongly read as nothing being full screen.
    if (xcb_connection_has_error(xcb_))
        return std::nullopt;

    auto list = nlohmann::json::array();
    for (const Monitor& monitor : monitors_()) {
        int type = kOrdinaryType;
        for (const Client& client : clients) {
            // With displays at x 0 and x 1920, each 1920 wide, a full-screen window on the first
            // does not touch the second, so the search there goes on to the next window down. A
            // small dialog above a full-screen window ends the search as ordinary.
            if (!client.rect.intersects(monitor.geometry))
                continue;
            // The topmost window over the display decides.
            if (client.fullScreen && client.rect.contains(monitor.geometry))
                type = kFullScreenType;
            break;
        }
        list.push_back({{"Display Identifier", monitor.primary ? std::string("Main") : monitor.name},
            {"Current Space", {{"type", type}}}});
    }
    return list;
}

// Moves the property selection from the old active window to the new one, so at most one client is
// followed. Needs a live connection; 0 stands for no active window.
void EwmhFullScreenWatch::followActiveWindow()
{
    const auto active = item(xcb_, root_, atoms_->activeWindow, XCB_ATOM_WINDOW).value_or(0);
    if (active == watched_)
        return;
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    const std::uint32_t property = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Only this connection's own selection on those windows changes. A window
    // that is already gone answers with an error event, which is dropped.
    if (watched_ != 0)
        xcb_change_window_attributes(xcb_, watched_, XCB_CW_EVENT_MASK, &none);
    if (active != 0)
        xcb_change_window_attributes(xcb_, active, XCB_CW_EVENT_MASK, &property);
    // readEvents compares window ids with this, so events still queued from the old window no
    // longer match.
    watched_ = active;
    // xcb buffers requests, and polling for events does not send them.
    xcb_flush(xcb_);
}

void EwmhFullScreenWatch::readEventsSoon()
{
    // Replies waited for above may have pulled events off the socket into
    // the connection's queue, where the socket notifier cannot see them.
    drain_.ask();
}

void EwmhFullScreenWatch::readEvents()
{
    if (!xcb_)
        return;
    std::vector<Change> changes;
    // Keeps each kind once, in order of first arrival: desktop, activeWindow, desktop gives two
    // calls, not three.
    auto note = [&changes](Change change) {
        if (std::find(changes.begin(), changes.end(), change) == changes.end())
            changes.push_back(change);
    };
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
        // The top bit marks events sent by another client; masking it lets those match as well.
        // Errors have type 0 and fall through to be freed.
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == root_ && property->atom == atoms_->activeWindow) {
                // This waits for a reply, which may queue more events; the same loop then picks
                // them up, already compared with the new window.
                followActiveWindow();
                note(Change::activeWindow);
            } else if (property->window == root_ && property->atom == atoms_->currentDesktop) {
                note(Change::desktop);
            } else if (property->window == watched_ && property->atom == atoms_->wmState) {
                note(Change::windowState);
            }
        }
        std::free(event);
    }
    // A server that went away keeps the socket readable for good.
    if (xcb_connection_has_error(xcb_) && notifier_)
        notifier_->setEnabled(false);
    // Listeners run only after the queue is empty, so one that calls displaySpaces does not
    // interrupt the loop above.
    for (Change change : changes)
        if (onChange_)
            onChange_(change);
}

} // namespace quillet
