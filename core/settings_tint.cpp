/*
 * Maps each sidebar tint to a fixed colour given as bytes; a value outside the enum gets a
 * default-constructed LookRgb.
 */
#include "core/settings_tint.h"

namespace quillet {

LookRgb colour(SettingsTint tint)
{
    switch (tint) {
    case SettingsTint::pink: return LookRgb::bytes(237, 70, 165);
    case SettingsTint::coral: return LookRgb::bytes(252, 70, 60);
    case SettingsTint::violet: return LookRgb::bytes(168, 107, 253);
    case SettingsTint::blue: return LookRgb::bytes(36, 148, 253);
    }
    return {};
}

} // namespace quillet
