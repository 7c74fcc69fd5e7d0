#include "platform/linux/xkb_key_layout.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/key_position.h"
#include "core/utf8.h"
#include "platform/linux/xkb_keyboard.h"

namespace quillet {

namespace {

// Dead keys type nothing by themselves; they are named by the mark they put.
constexpr std::array<std::pair<xkb_keysym_t, char32_t>, 6> kDeadKeys {{
    {XKB_KEY_dead_grave, U'`'}, {XKB_KEY_dead_acute, U'´'}, {XKB_KEY_dead_circumflex, U'^'},
    {XKB_KEY_dead_tilde, U'~'}, {XKB_KEY_dead_diaeresis, U'¨'}, {XKB_KEY_dead_cedilla, U'¸'},
}};

char32_t characterOf(xkb_keysym_t sym)
{
    for (const auto& [dead, mark] : kDeadKeys)
        if (dead == sym)
            return mark;
    const char32_t c = xkb_keysym_to_utf32(sym);
    // Control characters (Return, Tab, Escape, Delete) are no names.
    if (c < 0x20 || c == 0x7F)
        return 0;
    return c;
}

} // namespace

struct XkbKeyLayout::Keymap {
    XkbKeymapPtr keymap;
    XkbStatePtr state;

    char32_t typedAt(xkb_keycode_t key, xkb_layout_index_t layout) const
    {
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap.get(), key);
        if (layouts == 0)
            return 0;
        if (layout >= layouts)
            layout = 0;
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap.get(), key, layout, 0, &syms) < 1 || !syms)
            return 0;
        return characterOf(syms[0]);
    }

    // A layout whose top-left letter key types a Latin letter.
    bool isLatin(xkb_layout_index_t layout) const
    {
        const xkb_keycode_t q = xkb_keymap_key_by_name(keymap.get(), "AD01");
        if (q == XKB_KEYCODE_INVALID)
            return true;
        const char32_t c = typedAt(q, layout);
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }

    xkb_layout_index_t namingLayout() const
    {
        const xkb_layout_index_t current = xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
        if (isLatin(current))
            return current;
        const xkb_layout_index_t count = xkb_keymap_num_layouts(keymap.get());
        for (xkb_layout_index_t layout = 0; layout < count; ++layout)
            if (isLatin(layout))
                return layout;
        return current;
    }
};

XkbKeyLayout::XkbKeyLayout(QByteArray display) : display_(std::move(display)) {}

XkbKeyLayout::~XkbKeyLayout()
{
    keyboard_.reset();
    if (connection_)
        xcb_disconnect(connection_);
}

bool XkbKeyLayout::connect()
{
    if (connection_)
        return true;
    // One try: without an X server every name is unknown for the run.
    if (tried_)
        return false;
    tried_ = true;
    if (display_.isEmpty() && !std::getenv("DISPLAY"))
        return false;
    auto* connection = xcb_connect(display_.isEmpty() ? nullptr : display_.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    keyboard_ = XkbKeyboard::open(connection);
    if (!keyboard_) {
        xcb_disconnect(connection);
        return false;
    }
    connection_ = connection;
    return true;
}

std::unique_ptr<XkbKeyLayout::Keymap> XkbKeyLayout::readKeymap()
{
    if (!connect())
        return nullptr;
    auto map = std::make_unique<Keymap>();
    map->keymap = keyboard_->readKeymap();
    if (!map->keymap)
        return nullptr;
    map->state = keyboard_->readState(map->keymap.get());
    if (!map->state)
        return nullptr;
    return map;
}

std::string XkbKeyLayout::typedText(std::uint16_t keyCode)
{
    const std::string name(KeyPosition::xkbName(keyCode));
    if (name.empty())
        return {};
    const auto map = readKeymap();
    if (!map)
        return {};
    const xkb_keycode_t key = xkb_keymap_key_by_name(map->keymap.get(), name.c_str());
    if (key == XKB_KEYCODE_INVALID)
        return {};
    const char32_t c = map->typedAt(key, map->namingLayout());
    return c ? utf8(c) : std::string();
}

std::optional<std::uint16_t> XkbKeyLayout::keyCodeOfNative(std::uint32_t nativeKey)
{
    if (nativeKey == 0)
        return std::nullopt;
    const auto map = readKeymap();
    if (!map)
        return std::nullopt;
    const char* name = xkb_keymap_key_get_name(map->keymap.get(), nativeKey);
    if (!name)
        return std::nullopt;
    return KeyPosition::keyCode(name);
}

} // namespace quillet
