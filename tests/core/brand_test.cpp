/*
 * Checks that a swatch splits a 0xRRGGBB number into channels from 0 to 1 and compares by value.
 * Each channel is its byte over 255: 0x336699 gives 51/255 = 0.2, then 0.4 and 0.6.
 */
#include <gtest/gtest.h>

#include "core/brand.h"

namespace quillet {
namespace {

TEST(BrandSwatch, ChannelsComeFromTheirBits)
{
    struct Case {
        std::uint32_t hex;
        double r, g, b;
    };
    const Case cases[] = {
        {0x000000, 0, 0, 0},
        {0xFFFFFF, 1, 1, 1},
        {0xFF0000, 1, 0, 0},
        {0x00FF00, 0, 1, 0},
        {0x0000FF, 0, 0, 1},
        {0x336699, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0},
    };
    for (const auto& c : cases) {
        Brand::Swatch s {c.hex};
        EXPECT_DOUBLE_EQ(s.red(), c.r) << std::hex << c.hex;
        EXPECT_DOUBLE_EQ(s.green(), c.g) << std::hex << c.hex;
        EXPECT_DOUBLE_EQ(s.blue(), c.b) << std::hex << c.hex;
        EXPECT_EQ(Brand::Swatch::alpha(), 1.0);
    }
    EXPECT_EQ(Brand::Swatch {0x123456}, Brand::Swatch {0x123456});
    // The two differ only in the lowest bit of blue, so equality has to look at the full number.
    EXPECT_NE(Brand::Swatch {0x123456}, Brand::Swatch {0x123457});
}

} // namespace
} // namespace quillet
