// The X server's keyboard layout through xkbcommon. The keymap is read anew
// on every call, so a layout switched by the user (setxkbmap, the desktop's
// input sources) shows at once; XKB layout groups are the desktop's input
// sources, and a key is named from the first Latin group when the group in
// force types another script.
#pragma once

#include <QByteArray>

#include <memory>

#include "platform/key_layout.h"

struct xcb_connection_t;

namespace quillet {

class XkbKeyboard;

class XkbKeyLayout final : public KeyLayout {
public:
    // `display`: an X display name; empty takes $DISPLAY. Connects on first use.
    explicit XkbKeyLayout(QByteArray display = {});
    ~XkbKeyLayout() override;
    XkbKeyLayout(const XkbKeyLayout&) = delete;
    XkbKeyLayout& operator=(const XkbKeyLayout&) = delete;

    std::string typedText(std::uint16_t keyCode) override;
    std::optional<std::uint16_t> keyCodeOfNative(std::uint32_t nativeKey) override;

private:
    struct Keymap;
    bool connect();
    std::unique_ptr<Keymap> readKeymap();

    QByteArray display_;
    bool tried_ = false;
    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<XkbKeyboard> keyboard_;
};

} // namespace quillet
