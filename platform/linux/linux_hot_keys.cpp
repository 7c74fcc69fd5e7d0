#include "platform/linux/linux_hot_keys.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <vector>

#include "core/key_map.h"
#include "platform/log.h"

namespace quillet {

namespace {

// A grab must match with Caps Lock and Num Lock on as well as off.
constexpr std::uint16_t kLockVariants[] {0, KeyMap::kLockMask, KeyMap::kMod2Mask,
    KeyMap::kLockMask | KeyMap::kMod2Mask};
constexpr std::uint16_t kIgnoredState = KeyMap::kLockMask | KeyMap::kMod2Mask;
constexpr std::uint8_t kBadAccess = 10;

} // namespace

LinuxHotKeys::LinuxHotKeys(const char* display)
{
    if (display) {
        display_ = display;
        useEnvironment_ = false;
    }
}

LinuxHotKeys::~LinuxHotKeys()
{
    notifier_.reset();
    if (connection_) {
        for (const auto& [handle, grab] : grabs_) {
            if (!heldByOthers(handle))
                ungrab(grab.keycode, grab.mask);
        }
        xcb_flush(connection_);
    }
    if (symbols_)
        xcb_key_symbols_free(symbols_);
    if (connection_)
        xcb_disconnect(connection_);
}

bool LinuxHotKeys::connect()
{
    if (connection_)
        return true;
    if (useEnvironment_ && !std::getenv("DISPLAY"))
        return false;
    int screenNumber = 0;
    auto* connection = xcb_connect(useEnvironment_ ? nullptr : display_.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(connection);
        return false;
    }
    connection_ = connection;
    root_ = it.data->root;
    symbols_ = xcb_key_symbols_alloc(connection_);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { processEvents(); });
    return true;
}

bool LinuxHotKeys::heldByOthers(int handle) const
{
    const auto& mine = grabs_.at(handle);
    for (const auto& [other, grab] : grabs_) {
        if (other != handle && grab.keycode == mine.keycode && grab.mask == mine.mask)
            return true;
    }
    return false;
}

void LinuxHotKeys::ungrab(std::uint8_t keycode, std::uint16_t mask)
{
    for (auto variant : kLockVariants)
        xcb_ungrab_key(connection_, keycode, root_, std::uint16_t(mask | variant));
}

Expected<int, HotKeyError> LinuxHotKeys::grab(HotKeyCombination combination, std::function<void()> onPress)
{
    if (!connect())
        return unexpected(HotKeyError::notAvailable);
    const auto keysym = KeyMap::keysym(combination.keyCode);
    if (!keysym)
        return unexpected(HotKeyError::unmapped);
    std::uint8_t keycode = 0;
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, *keysym)) {
        keycode = codes[0];
        std::free(codes);
    }
    // Key code 0 would grab every key.
    if (keycode == 0)
        return unexpected(HotKeyError::unmapped);
    const std::uint16_t mask = KeyMap::modifierMask(combination.modifiers);

    // Two holders of one combination share one X grab; the most recent gets the presses.
    bool alreadyGrabbed = false;
    for (const auto& [handle, grab] : grabs_)
        alreadyGrabbed = alreadyGrabbed || (grab.keycode == keycode && grab.mask == mask);

    if (!alreadyGrabbed) {
        std::vector<xcb_void_cookie_t> cookies;
        for (auto variant : kLockVariants) {
            cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, std::uint16_t(mask | variant), keycode,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        bool refused = false;
        bool failed = false;
        for (auto cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                (error->error_code == kBadAccess ? refused : failed) = true;
                std::free(error);
            }
        }
        if (refused || failed) {
            // Give back the variants we did get.
            ungrab(keycode, mask);
            xcb_flush(connection_);
            return unexpected(refused ? HotKeyError::taken : HotKeyError::unmapped);
        }
    }
    grabs_[++next_] = {keycode, mask, std::move(onPress)};
    // Waiting for the replies may have queued events the notifier will not see.
    QMetaObject::invokeMethod(notifier_.get(), [this] { processEvents(); }, Qt::QueuedConnection);
    return next_;
}

void LinuxHotKeys::release(int handle)
{
    auto it = grabs_.find(handle);
    if (it == grabs_.end() || !connection_)
        return;
    if (!heldByOthers(handle)) {
        ungrab(it->second.keycode, it->second.mask);
        xcb_flush(connection_);
        // Its release may now go elsewhere.
        down_.erase(it->second.keycode);
    }
    grabs_.erase(it);
}

void LinuxHotKeys::processEvents()
{
    if (!connection_)
        return;
    std::vector<xcb_generic_event_t*> events;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        events.push_back(event);

    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto type = events[i]->response_type & 0x7f;
        if (type == XCB_KEY_RELEASE) {
            auto* release = reinterpret_cast<xcb_key_release_event_t*>(events[i]);
            // Auto-repeat without detectable repeat sends a release and a press
            // with the same time: the key is still held.
            if (i + 1 < events.size() && (events[i + 1]->response_type & 0x7f) == XCB_KEY_PRESS) {
                auto* next = reinterpret_cast<xcb_key_press_event_t*>(events[i + 1]);
                if (next->detail == release->detail && next->time == release->time) {
                    ++i;
                    continue;
                }
            }
            down_.erase(release->detail);
            continue;
        }
        if (type != XCB_KEY_PRESS)
            continue;
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(events[i]);
        // A held key is one press, however often it repeats.
        if (!down_.insert(press->detail).second)
            continue;
        const std::uint16_t state = press->state & ~kIgnoredState & 0xff;
        std::function<void()> deliver;
        for (auto it = grabs_.rbegin(); it != grabs_.rend(); ++it) {
            if (it->second.keycode == press->detail && it->second.mask == state) {
                deliver = it->second.onPress;
                break;
            }
        }
        if (deliver)
            deliver();
    }
    for (auto* event : events)
        std::free(event);
}

} // namespace quillet
