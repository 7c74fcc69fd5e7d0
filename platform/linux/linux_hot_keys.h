// Global hot keys on the X11 desktop: passive key grabs on the root window of
// a connection of our own, read on the main thread. A combination's key is
// found by its place on the keyboard (its XKB key name), so it is the key the
// shortcut was recorded on whatever the layout; when the keymap changes the
// combinations held move to their keys' new X key codes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/hot_keys.h"
#include "platform/linux/xkb_keyboard.h"

class QSocketNotifier;

namespace quillet {

class LinuxHotKeys final : public HotKeys {
public:
    // Connects to `display` (the environment's when empty) on first use.
    explicit LinuxHotKeys(const char* display = nullptr);
    ~LinuxHotKeys() override;
    LinuxHotKeys(const LinuxHotKeys&) = delete;
    LinuxHotKeys& operator=(const LinuxHotKeys&) = delete;

    Expected<int, HotKeyError> grab(HotKeyCombination combination, std::function<void()> onPress) override;
    void release(int handle) override;

    // Reads whatever the server has sent; the socket notifier calls it too.
    void processEvents();

private:
    // One X grab: an X key code and modifier mask, in all lock variants.
    using Key = std::pair<std::uint8_t, std::uint16_t>;

    struct Grab {
        std::uint16_t keyCode = 0;
        // 0 while the current keymap gives it no key or the server refused
        // the key it moved to.
        std::uint8_t keycode = 0;
        std::uint16_t mask = 0;
        std::function<void()> onPress;
        Key key() const { return {keycode, mask}; }
    };

    bool connect();
    std::uint8_t keycodeOf(std::uint16_t keyCode) const;
    std::optional<HotKeyError> grabKey(Key key);
    void ungrab(Key key);
    bool heldByOthers(int handle) const;
    // Reads the keymap in force and moves the grabs held to their keys in it.
    void followKeymap();

    std::string display_;
    bool useEnvironment_ = true;
    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<XkbKeyboard> keyboard_;
    XkbKeymapPtr keymap_;
    std::uint32_t root_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, Grab> grabs_;
    std::set<std::uint8_t> down_;
    int next_ = 0;
};

} // namespace quillet
