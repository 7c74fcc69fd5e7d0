#include <gtest/gtest.h>

#include "core/scroller_metrics.h"

namespace quillet {
namespace {

using M = ScrollerMetrics;
using Pointer = ScrollerMetrics::Pointer;

TEST(ScrollerMetrics, TheThumbFollowsTheContentAndNeverGetsTooSmall)
{
    struct Case {
        const char* name;
        M metrics;
        bool overflows;
        double thumb;
        double top;
    };
    const Case cases[] = {
        {"one pixel over fits", {0, 401, 400}, false, 400 * 400 / 401.0, 0},
        {"two pixels over scrolls", {0, 402, 400}, true, 400 * 400 / 402.0, 0},
        {"long list at the top", {0, 40000, 400}, true, 32, 0},
        {"long list at the bottom", {39600, 40000, 400}, true, 32, 368},
        {"half way", {200, 800, 400}, true, 200, 100},
        {"pulled past the end", {900, 800, 400}, true, 200, 200},
        {"pulled past the top", {-50, 800, 400}, true, 200, 0},
        {"no content", {0, 0, 400}, false, 400, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.metrics.overflows(), c.overflows) << c.name;
        EXPECT_DOUBLE_EQ(c.metrics.thumbHeight(400), c.thumb) << c.name;
        EXPECT_DOUBLE_EQ(c.metrics.thumbTop(400), c.top) << c.name;
    }
}

TEST(ScrollerMetrics, DraggingMovesTheContentWithinItsEnds)
{
    const M m {0, 800, 400}; // thumb 200 on a 400 track, 400 to scroll
    // On the thumb: it stays where it is until the pointer moves.
    EXPECT_DOUBLE_EQ(m.dragStart(50, 400), 0);
    EXPECT_DOUBLE_EQ(m.dragOffset(0, 0, 400), 0);
    // Below it: the thumb centres on the pointer.
    EXPECT_DOUBLE_EQ(m.dragStart(300, 400), 200);
    EXPECT_DOUBLE_EQ(m.dragOffset(200, 0, 400), 400);
    EXPECT_DOUBLE_EQ(m.dragStart(250, 400), 150);
    EXPECT_DOUBLE_EQ(m.dragOffset(150, 0, 400), 300);
    // Past either end the content stops at its top or bottom.
    EXPECT_DOUBLE_EQ(m.dragOffset(0, 5000, 400), 400);
    EXPECT_DOUBLE_EQ(m.dragOffset(100, -5000, 400), 0);
    // A thumb that fills the track moves nothing.
    const M fits {0, 300, 400};
    EXPECT_DOUBLE_EQ(fits.dragOffset(0, 100, 400), 0);
}

TEST(ScrollerMetrics, ContrastStrengthensTrackAndThumb)
{
    EXPECT_DOUBLE_EQ(M::trackOpacity(false), 0.07);
    EXPECT_DOUBLE_EQ(M::trackOpacity(true), 0.2);
    const double expected[3][2] = {{0.3, 0.6}, {0.42, 0.7}, {0.55, 0.8}};
    for (int p = 0; p < 3; ++p) {
        for (int c = 0; c < 2; ++c)
            EXPECT_DOUBLE_EQ(M::thumbOpacity(Pointer(p), c == 1), expected[p][c]);
    }
}

} // namespace
} // namespace quillet
