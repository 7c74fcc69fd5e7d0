#include "platform/linux/linux_hot_keys.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <vector>

#include "core/key_map.h"
#include "core/key_position.h"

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
            if (grab.keycode && !heldByOthers(handle))
                ungrab(grab.key());
        }
        xcb_flush(connection_);
    }
    keymap_.reset();
    keyboard_.reset();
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
    auto keyboard = it.rem ? XkbKeyboard::open(connection) : nullptr;
    if (!keyboard) {
        xcb_disconnect(connection);
        return false;
    }
    // Watched before the keymap is read, so no change falls in between.
    keyboard->watchKeymap();
    auto keymap = keyboard->readKeymap();
    if (!keymap) {
        keyboard.reset();
        xcb_disconnect(connection);
        return false;
    }
    connection_ = connection;
    keyboard_ = std::move(keyboard);
    keymap_ = std::move(keymap);
    root_ = it.data->root;
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { processEvents(); });
    return true;
}

std::uint8_t LinuxHotKeys::keycodeOf(std::uint16_t keyCode) const
{
    const std::string name(KeyPosition::xkbName(keyCode));
    if (name.empty())
        return 0;
    const xkb_keycode_t keycode = xkb_keymap_key_by_name(keymap_.get(), name.c_str());
    // Key code 0 would grab every key; X key codes end at 255.
    if (keycode == XKB_KEYCODE_INVALID || keycode == 0 || keycode > 255)
        return 0;
    return std::uint8_t(keycode);
}

bool LinuxHotKeys::heldByOthers(int handle) const
{
    const auto& mine = grabs_.at(handle);
    for (const auto& [other, grab] : grabs_) {
        if (other != handle && grab.key() == mine.key())
            return true;
    }
    return false;
}

std::optional<HotKeyError> LinuxHotKeys::grabKey(Key key)
{
    const auto [keycode, mask] = key;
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
    if (!refused && !failed)
        return std::nullopt;
    // Give back the variants we did get.
    ungrab(key);
    xcb_flush(connection_);
    return refused ? HotKeyError::taken : HotKeyError::unmapped;
}

void LinuxHotKeys::ungrab(Key key)
{
    // An ungrab of key code 0 would give up every key.
    if (key.first == 0)
        return;
    for (auto variant : kLockVariants)
        xcb_ungrab_key(connection_, key.first, root_, std::uint16_t(key.second | variant));
}

Expected<int, HotKeyError> LinuxHotKeys::grab(HotKeyCombination combination, std::function<void()> onPress)
{
    if (!connect())
        return unexpected(HotKeyError::notAvailable);
    // A change whose notice is still unread must not send this grab to the old key.
    followKeymap();
    const std::uint8_t keycode = keycodeOf(combination.keyCode);
    if (keycode == 0)
        return unexpected(HotKeyError::unmapped);
    const Key key {keycode, KeyMap::modifierMask(combination.modifiers)};

    // Two holders of one combination share one X grab; the most recent gets the presses.
    bool alreadyGrabbed = false;
    for (const auto& [handle, grab] : grabs_)
        alreadyGrabbed = alreadyGrabbed || grab.key() == key;

    if (!alreadyGrabbed) {
        if (const auto error = grabKey(key))
            return unexpected(*error);
    }
    grabs_[++next_] = {combination.keyCode, key.first, key.second, std::move(onPress)};
    // Waiting for the replies may have queued events the notifier will not see.
    QMetaObject::invokeMethod(notifier_.get(), [this] { processEvents(); }, Qt::QueuedConnection);
    return next_;
}

void LinuxHotKeys::release(int handle)
{
    auto it = grabs_.find(handle);
    if (it == grabs_.end() || !connection_)
        return;
    if (it->second.keycode && !heldByOthers(handle)) {
        ungrab(it->second.key());
        xcb_flush(connection_);
        // Its release may now go elsewhere.
        down_.erase(it->second.keycode);
    }
    grabs_.erase(it);
}

void LinuxHotKeys::followKeymap()
{
    auto keymap = keyboard_->readKeymap();
    // Unreadable: the keys stay where they were.
    if (!keymap)
        return;
    keymap_ = std::move(keymap);
    if (grabs_.empty())
        return;

    std::set<Key> before;
    std::set<Key> after;
    for (auto& [handle, grab] : grabs_) {
        if (grab.keycode)
            before.insert(grab.key());
        grab.keycode = keycodeOf(grab.keyCode);
        if (grab.keycode)
            after.insert(grab.key());
    }
    if (before == after)
        return;

    for (const auto& key : before) {
        if (!after.contains(key)) {
            ungrab(key);
            down_.erase(key.first);
        }
    }
    // A key another program holds stays without us until the next change.
    std::set<Key> refused;
    for (const auto& key : after) {
        if (!before.contains(key) && grabKey(key))
            refused.insert(key);
    }
    for (auto& [handle, grab] : grabs_) {
        if (refused.contains(grab.key()))
            grab.keycode = 0;
    }
    xcb_flush(connection_);
    // As in grab(): waiting for the replies may have queued events.
    QMetaObject::invokeMethod(notifier_.get(), [this] { processEvents(); }, Qt::QueuedConnection);
}

void LinuxHotKeys::processEvents()
{
    if (!connection_)
        return;
    std::vector<xcb_generic_event_t*> events;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        events.push_back(event);

    bool keymapChange = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (keyboard_->isKeymapChange(events[i])) {
            keymapChange = true;
            continue;
        }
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
    // One reading for a burst of change events (setxkbmap sends several).
    if (keymapChange)
        followKeymap();
}

} // namespace quillet
