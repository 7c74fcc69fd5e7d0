#include <gtest/gtest.h>

#include "core/cover_scene_fallback.h"

namespace quillet {
namespace {

using F = CoverSceneFallback;

TEST(CoverSceneFallback, PhotoScenesGiveTheirDrawnFormAndEveryOtherCodeStays)
{
    const std::pair<int, int> cases[] = {
        {0x20, 0x10}, // real glass → painted glass
        {0x21, 0x11}, // ... keeping Reduce Motion
        {0x40, 0x30}, // fog over a photo → fog
        {0x41, 0x31},
        {0xB0, 0x00}, // real ripple → drawn ripple
        {0xB1, 0xB1}, // only the exact code of the real ripple
        {0x00, 0x00},
        {0x10, 0x10},
        {0x31, 0x31},
        {0x60, 0x60}, // snowfall
        {0x71, 0x71},
        {0xA0, 0xA0},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(F::photoless(code), expected) << std::hex << code;
}

TEST(CoverSceneFallback, VariantsRoundTripThroughTheirCode)
{
    EXPECT_EQ(F::code({SceneKind::rainOnRealGlass, true, std::nullopt}), 0x21);
    EXPECT_EQ(F::code({SceneKind::realRipple, false, std::nullopt}), 0xB0);
    const SceneVariant back = F::photoless(SceneVariant {SceneKind::rainOnRealGlass, true, std::nullopt});
    EXPECT_EQ(back.kind, SceneKind::paintedRainOnGlass);
    EXPECT_TRUE(back.still);
    EXPECT_EQ(F::photoless(SceneVariant {SceneKind::realRipple, false, std::nullopt}).kind, SceneKind::drawnRipple);
}

} // namespace
} // namespace quillet
