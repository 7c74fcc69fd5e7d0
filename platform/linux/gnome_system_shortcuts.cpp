/*
 * Collects the key combinations bound in GNOME's settings as EffectShortcut values. enabled()
 * returns early on other desktops, then walks the keys of each installed schema and hands their
 * strings to addAccelerator, which keeps what parseAccelerator can translate. Translation turns
 * modifier names into bits and a keysym name into a key code through KeyMap; text that fails at
 * either step is dropped silently. Nothing is cached, so each call reads the settings afresh.
 */
#include "platform/linux/gnome_system_shortcuts.h"

#include <gio/gio.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <string>

#include "core/key_map.h"

namespace quillet {

namespace {

constexpr std::array<const char*, 5> kSchemas {
    "org.gnome.desktop.wm.keybindings",
    "org.gnome.shell.keybindings",
    "org.gnome.mutter.keybindings",
    "org.gnome.mutter.wayland.keybindings",
    "org.gnome.settings-daemon.plugins.media-keys",
};

struct ModifierName {
    std::string_view name;
    std::uint8_t bit;
};

// Names are in lower case because parseAccelerator lowers its text before comparing. Several names
// share a bit, so "<Primary>t" and "<Ctrl>t" give the same shortcut.
constexpr std::array<ModifierName, 9> kModifierNames {{
    {"primary", EffectShortcut::Modifiers::control},
    {"control", EffectShortcut::Modifiers::control},
    {"ctrl", EffectShortcut::Modifiers::control},
    {"ctl", EffectShortcut::Modifiers::control},
    {"alt", EffectShortcut::Modifiers::option},
    {"mod1", EffectShortcut::Modifiers::option},
    {"shift", EffectShortcut::Modifiers::shift},
    {"super", EffectShortcut::Modifiers::command},
    {"mod4", EffectShortcut::Modifiers::command},
}};

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// The key code whose key types `sym` on the US layout.
std::optional<std::uint16_t> keyCodeOfKeysym(xkb_keysym_t sym)
{
    // The lowest code wins if several give the same keysym.
    for (std::uint16_t code = 0; code < 128; ++code)
        if (KeyMap::keysym(code) == sym)
            return code;
    return std::nullopt;
}

void addAccelerator(const char* text, std::vector<EffectShortcut>& out)
{
    // A string_view must not be built from a null pointer, so null becomes empty text, which
    // parses to none.
    if (const auto shortcut = GnomeSystemShortcuts::parseAccelerator(text ? text : ""))
        out.push_back(*shortcut);
}

} // namespace

bool GnomeSystemShortcuts::isGnome()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // The variable can be a colon-separated list, so a substring is enough: "ubuntu:GNOME" is
    // lowered to "ubuntu:gnome" and matches.
    return desktop && lower(desktop).find("gnome") != std::string::npos;
}

std::optional<EffectShortcut> GnomeSystemShortcuts::parseAccelerator(std::string_view accelerator)
{
    EffectShortcut shortcut;
    // Each pass takes one modifier off the front. For "<Super>Left", close is 6, the name is
    // "super", and removing 7 characters leaves "Left".
    while (!accelerator.empty() && accelerator.front() == '<') {
        const auto close = accelerator.find('>');
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string name = lower(accelerator.substr(1, close - 1));
        bool known = false;
        for (const auto& row : kModifierNames) {
            if (row.name == name) {
                shortcut.modifiers.rawValue |= row.bit;
                known = true;
            }
        }
        // Hyper, Meta and the like have no key of ours: such a shortcut
        // cannot collide with one we could record.
        if (!known)
            return std::nullopt;
        accelerator.remove_prefix(close + 1);
    }
    if (accelerator.empty() || accelerator == "disabled")
        return std::nullopt;
    const std::string key(accelerator);
    // The keysym is folded to lower case, so "T" and "t" reach the same key; Shift counts only
    // when it is named as a modifier.
    const xkb_keysym_t sym = xkb_keysym_to_lower(xkb_keysym_from_name(key.c_str(), XKB_KEYSYM_CASE_INSENSITIVE));
    if (sym == XKB_KEY_NoSymbol)
        return std::nullopt;
    const auto code = keyCodeOfKeysym(sym);
    if (!code)
        return std::nullopt;
    shortcut.keyCode = *code;
    return shortcut;
}

std::vector<EffectShortcut> GnomeSystemShortcuts::enabled()
{
    std::vector<EffectShortcut> out;
    if (!isGnome())
        return out;
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return out;
    for (const char* id : kSchemas) {
        // Looked up first because creating a GSettings for a schema that is not installed would
        // end the process; here a missing one is skipped.
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
        if (!schema)
            continue;
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        gchar** keys = g_settings_schema_list_keys(schema);
        for (gchar** key = keys; key && *key; ++key) {
            GSettingsSchemaKey* info = g_settings_schema_get_key(schema, *key);
            // The type belongs to info, so info is released only after the last comparison. The
            // typed getters below demand a matching type, hence the check.
            const GVariantType* type = g_settings_schema_key_get_value_type(info);
            if (g_variant_type_equal(type, G_VARIANT_TYPE_STRING_ARRAY)) {
                gchar** values = g_settings_get_strv(settings, *key);
                for (gchar** value = values; value && *value; ++value)
                    addAccelerator(*value, out);
                g_strfreev(values);
            } else if (g_variant_type_equal(type, G_VARIANT_TYPE_STRING)) {
                gchar* value = g_settings_get_string(settings, *key);
                addAccelerator(value, out);
                g_free(value);
            }
            g_settings_schema_key_unref(info);
        }
        g_strfreev(keys);
        g_object_unref(settings);
        g_settings_schema_unref(schema);
    }
    return out;
}

} // namespace quillet
