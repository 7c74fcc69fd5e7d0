// Show input on X11 over a connection of our own: XInput2 raw button and key
// presses on the root window (they arrive whichever program has the pointer
// or the keyboard, grabs included), and the root's _NET_CURRENT_DESKTOP.
// Modifier keys pressed alone are no key presses: they only change the keys
// that follow.
// Events are selected only while someone watches, so a press from before a
// watch never reaches it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/show_input.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace quillet {

class X11ShowInput final : public ShowInput {
public:
    // `display`: an X display name; empty means $DISPLAY.
    explicit X11ShowInput(const QByteArray& display = {});
    ~X11ShowInput() override;
    X11ShowInput(const X11ShowInput&) = delete;
    X11ShowInput& operator=(const X11ShowInput&) = delete;

    WatchPtr watchPresses(std::function<void(const Press&)> onPress) override;
    WatchPtr watchKeys(std::function<void()> onKey) override;
    WatchPtr watchDesktop(std::function<void()> onChange) override;

    // Reads whatever the server has sent; the socket notifier calls it too.
    void processEvents();

    // Puts a not yet mapped top-level window of the toolkit on every desktop
    // and out of task bars and pagers (on the toolkit's own connection).
    static void markAsOverlay(quintptr windowId);

private:
    enum class Kind { presses, keys, desktop };
    class Handle;
    struct Listener {
        Kind kind;
        std::function<void(const Press&)> onPress;
        std::function<void()> onEvent;
    };

    WatchPtr add(Listener listener);
    void remove(int id);
    bool connect();
    void select();
    bool has(Kind kind) const;
    void drainSoon();
    void notify(Kind kind, const Press& press = {});
    Press pointer();
    void readModifiers();

    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t inputOpcode_ = 0;
    bool hasInput_ = false;
    std::uint32_t currentDesktop_ = 0;
    // Key codes the server counts as modifiers (Shift, Control, Alt, Super, locks).
    std::bitset<256> modifiers_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, Listener> listeners_;
    std::shared_ptr<X11ShowInput*> self_;
    int next_ = 0;
};

} // namespace quillet
