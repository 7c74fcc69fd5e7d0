// Global hot keys on the X11 desktop: passive key grabs on the root window of
// a connection of our own, read on the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/hot_keys.h"

class QSocketNotifier;
struct xcb_connection_t;
struct _XCBKeySymbols;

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
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t mask = 0;
        std::function<void()> onPress;
    };

    bool connect();
    void ungrab(std::uint8_t keycode, std::uint16_t mask);
    bool heldByOthers(int handle) const;

    std::string display_;
    bool useEnvironment_ = true;
    xcb_connection_t* connection_ = nullptr;
    _XCBKeySymbols* symbols_ = nullptr;
    std::uint32_t root_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, Grab> grabs_;
    std::set<std::uint8_t> down_;
    int next_ = 0;
};

} // namespace quillet
