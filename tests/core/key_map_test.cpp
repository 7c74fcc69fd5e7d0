/*
 * Checks the step from macOS key codes and modifier flags to X11 keysyms and modifier masks.
 */
#include <gtest/gtest.h>

#include "core/effect_shortcut.h"
#include "core/key_map.h"

namespace quillet {
namespace {

TEST(KeyMap, MapsKeysByPhysicalPosition)
{
    struct Case {
        std::uint16_t code;
        std::uint32_t keysym;
    };
    // For plain Latin characters the X11 keysym is the character's own code, so 'e' can be written
    // as such. Esc, Return, F1 and Up lie in the 0xff00 range.
    const Case cases[] {
        {53, 0xff1b}, // Esc
        {14, 'e'},
        {0, 'a'}, // key code 0 is the A key, not "any key"
        {12, 'q'},
        {29, '0'},
        {49, ' '},
        {36, 0xff0d},
        {122, 0xffbe}, // F1
        {126, 0xff52}, // Up
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyMap::keysym(c.code), c.keysym) << c.code;
}

TEST(KeyMap, UnknownKeysHaveNoKeysym)
{
    // Key code 0 is a real key, so an unknown code is reported by an empty optional and not by a
    // zero.
    for (std::uint16_t code : {10, 52, 200, 0xffff})
        EXPECT_FALSE(KeyMap::keysym(code).has_value()) << code;
}

TEST(KeyMap, ModifiersBecomeXMasks)
{
    using M = EffectShortcut::Modifiers;
    EXPECT_EQ(KeyMap::modifierMask(0), 0);
    EXPECT_EQ(KeyMap::modifierMask(M::control), KeyMap::kControlMask);
    EXPECT_EQ(KeyMap::modifierMask(M::option), KeyMap::kMod1Mask);
    EXPECT_EQ(KeyMap::modifierMask(M::shift), KeyMap::kShiftMask);
    EXPECT_EQ(KeyMap::modifierMask(M::command), KeyMap::kMod4Mask);
    // Masks are single bits joined with OR; the default shortcut holds control, option and
    // command, but not shift.
    EXPECT_EQ(KeyMap::modifierMask(EffectShortcut::defaultShortcut().modifiers.rawValue),
        KeyMap::kControlMask | KeyMap::kMod1Mask | KeyMap::kMod4Mask);
}

} // namespace
} // namespace quillet
