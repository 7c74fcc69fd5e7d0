// The cover's window-system calls on X11. The keyboard grab, the input
// region and the raises go over the toolkit's own connection: the grab's
// keys are reported to the client that grabbed, and the windows are the
// toolkit's. Keys are read from that connection's events before the toolkit
// routes them, so a key reaches the cover even while the toolkit believes
// another of our windows has the focus or a dialog is modal. The stacking
// watch selects SubstructureNotify on the root over a connection of its own:
// on the toolkit's it would replace the toolkit's own event mask on the root.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/cover_window_system.h"

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace quillet {

class X11CoverWindowSystem final : public CoverWindowSystem {
public:
    // `display`: the stacking watch's X display; empty means $DISPLAY.
    explicit X11CoverWindowSystem(const QByteArray& display = {});
    ~X11CoverWindowSystem() override;
    X11CoverWindowSystem(const X11CoverWindowSystem&) = delete;
    X11CoverWindowSystem& operator=(const X11CoverWindowSystem&) = delete;

    Expected<Done, KeyboardGrabError> grabKeyboard(
        quintptr windowId, std::function<void(const KeyPress&)> onKey) override;
    void releaseKeyboard(quintptr windowId) override;
    bool holdsKeyboard(quintptr windowId) const override;
    void setTakesInput(quintptr windowId, bool takes) override;
    void raise(quintptr windowId) override;
    WatchPtr watchStacking(std::function<std::vector<quintptr>()> ours, std::function<void()> onCovered) override;

    // The key press of X key code `keycode` with modifier state `state` as
    // the keyboard map of `symbols` reads it; none for a modifier key alone.
    static std::optional<KeyPress> keyPress(_XCBKeySymbols* symbols, std::uint8_t keycode, std::uint16_t state);

private:
    class KeyFilter;
    class StackWatch;

    QByteArray display_;
    std::unique_ptr<KeyFilter> filter_;
};

} // namespace quillet
