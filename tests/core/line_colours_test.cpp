/*
 * Checks the colours of a line from hex values to finished gradient stops. Hex colours become
 * evenly placed rich colours, from which a softer set is mixed, and both can be given an alpha as
 * stops. The last step lays such stops over a part of the line, from start to end, with an
 * optional fade on either side.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/line_colours.h"

namespace quillet {
namespace {

using GS = LineColours::GradientStop;

TEST(LineColoursTest, HexesArePlacedEvenlyAndASingleColourAtZero)
{
    const std::array<std::uint32_t, 7> rainbow {0xFF453A, 0xFF9F0A, 0xFFD60A, 0x30D158, 0x0A84FF, 0x5E5CE6, 0xBF5AF2};
    const LineColours seven = LineColours::fromHexes(rainbow);
    // With n colours, colour i sits at i / (n - 1), so seven run from 0 to 6 / 6 = 1.
    ASSERT_EQ(seven.rich.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(seven.rich[i].place, static_cast<double>(i) / 6);
    EXPECT_EQ(seven.rich[0].colour, (LineColours::RGB {1, 0x45 / 255.0, 0x3A / 255.0}));

    // One colour would make n - 1 zero, so it is placed at 0 without the division.
    const std::array<std::uint32_t, 1> one {0x2F6BFF};
    const LineColours single = LineColours::fromHexes(one);
    ASSERT_EQ(single.rich.size(), 1u);
    EXPECT_EQ(single.rich[0].place, 0);
    EXPECT_EQ(single.rich[0].colour, (LineColours::RGB {0x2F / 255.0, 0x6B / 255.0, 1}));
}

TEST(LineColoursTest, SoftMovesFortyPercentToWhiteAndFaintStopsAreAtPointFour)
{
    const std::array<std::uint32_t, 2> hexes {0xFF0000, 0xFFFFFF};
    const LineColours colours = LineColours::fromHexes(hexes);
    const auto soft = colours.soft();
    // Each channel moves 0.4 of its way to 1: red is there already, green goes from 0 to 0.4, and
    // white stays white.
    EXPECT_EQ(soft[0].colour.red, 1);
    EXPECT_DOUBLE_EQ(soft[0].colour.green, 0.4);
    EXPECT_DOUBLE_EQ(soft[0].colour.blue, 0.4);
    EXPECT_EQ(soft[1].colour, (LineColours::RGB {1, 1, 1}));
    EXPECT_EQ(soft[1].place, 1);
    // This 0.4 is opacity, separate from the 0.4 mixed towards white above.
    EXPECT_DOUBLE_EQ(colours.softStops()[0].alpha, 0.4);
    EXPECT_EQ(colours.richStops()[0].alpha, 1);
}

TEST(LineColoursTest, SpanWithBothFadesRampsInAndOut)
{
    const LineColours::RGB red {1, 0, 0};
    const LineColours::RGB blue {0, 0, 1};
    const std::vector<GS> stops {{red, 1, 0}, {blue, 1, 1}};
    // The colours run from 0.2 to 0.8, with fades reaching out to 0.1 and 0.9. Each fade has nine
    // stops, eight equal steps apart, so out[5] is step 4 of 8 with alpha 0.5. The stops at 0 and
    // 1 keep their colour but are clear.
    const auto out = LineColours::spanStops(stops, 0.2, 0.8, 0.1, 0.9);
    ASSERT_EQ(out.size(), 22u); // 1 + 9 + 2 + 9 + 1
    EXPECT_EQ(out[0], (GS {red, 0, 0}));
    EXPECT_EQ(out[1], (GS {red, 0, 0.1}));
    // The ramp ends where the middle begins, so out[9] and out[10] share the place 0.2.
    EXPECT_DOUBLE_EQ(out[9].alpha, 1);
    EXPECT_DOUBLE_EQ(out[9].location, 0.2);
    EXPECT_NEAR(out[5].alpha, 0.5, 1e-12); // halfway up the ramp
    EXPECT_EQ(out[10], (GS {red, 1, 0.2}));
    EXPECT_EQ(out[11], (GS {blue, 1, 0.8}));
    EXPECT_DOUBLE_EQ(out[12].alpha, 1);
    EXPECT_DOUBLE_EQ(out[20].location, 0.9);
    EXPECT_NEAR(out[20].alpha, 0, 1e-12);
    EXPECT_EQ(out[21], (GS {blue, 0, 1}));
}

TEST(LineColoursTest, SpanEdgeCases)
{
    const LineColours::RGB c {0.5, 0.5, 0.5};
    struct Row {
        double start, end, firstMiddle, lastMiddle;
    };
    // Start is held to 0 to 1 first, then end is raised to start if it is smaller: 0.6 and 0.3
    // give 0.6 twice.
    const Row rows[] {
        {0.2, 0.8, 0.2, 0.8}, // no fades: colour at 0, the middle, colour at 1
        {-1, -0.5, 0, 0},     // clamped to 0
        {1.5, 0.2, 1, 1},     // clamped to 1
        {0.6, 0.3, 0.6, 0.6}, // the end never comes before the start
    };
    for (const Row& r : rows) {
        // Empty fade arguments mean no fade, which leaves one stop at 0, two in the middle and one
        // at 1.
        const auto out = LineColours::spanStops({{c, 0.8, 0}, {c, 0.8, 1}}, r.start, r.end, {}, {});
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(out[0].location, 0);
        EXPECT_EQ(out[0].alpha, 0.8); // a colour keeps its own alpha
        EXPECT_DOUBLE_EQ(out[1].location, r.firstMiddle);
        EXPECT_DOUBLE_EQ(out[2].location, r.lastMiddle);
        EXPECT_EQ(out[3].location, 1);
    }
    // A fade start past the start is no fade; a fade end past 1 ends at 1.
    const auto out = LineColours::spanStops({{c, 0.8, 0}, {c, 0.8, 1}}, 0.2, 0.8, 0.5, 2.0);
    // The fade-in from 0.5 is dropped because the span starts at 0.2, so the front is a single
    // stop at alpha 0.8. The fade-out runs from 0.8 to 1 and keeps its nine stops, 13 in all.
    ASSERT_EQ(out.size(), 1u + 2 + 9 + 1);
    EXPECT_EQ(out.front().alpha, 0.8);
    EXPECT_EQ(out.back().location, 1);
    EXPECT_EQ(out.back().alpha, 0);
    // With no stops there is no colour to carry to the ends, so the result is empty even with
    // fades given.
    EXPECT_TRUE(LineColours::spanStops({}, 0, 1, 0, 1).empty());
}

} // namespace
} // namespace quillet
