/*
 * Pins down the generated flame layout: how many copies of each kind it makes, the first copy in
 * full, and the order and ranges of the rest. The exact numbers hold only while the layout makes
 * the same random draws in the same order.
 */
#include "core/wildfire_flame_layout.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using L = WildfireFlameLayout;

TEST(WildfireFlameLayoutTest, CountsByAspect)
{
    struct Case {
        int pages;
        double aspect;
        int front, bed, scattered;
    };
    const Case cases[] = {
        {4, L::referenceAspect, 50, 30, 150},
        {4, 1.2, 50, 30, 150},
        {4, 16.0 / 9.0, 57, 34, 173},
        {1, 16.0 / 9.0, 57, 34, 173},
    };
    // The 16:9 rows give the same counts for one page and for four, so the page count affects
    // which loop a copy plays, not how many copies there are.
    for (const Case& c : cases) {
        L::Counts counts;
        const auto copies = L::layout(c.pages, c.aspect, true, &counts);
        EXPECT_EQ(counts.front, c.front) << c.aspect;
        EXPECT_EQ(counts.bed, c.bed) << c.aspect;
        EXPECT_EQ(counts.scattered, c.scattered) << c.aspect;
        EXPECT_EQ(int(copies.size()), c.front + c.bed + c.scattered);
    }
}

TEST(WildfireFlameLayoutTest, TheFirstFrontRowCopy)
{
    const L::Copy first = L::layout(4, L::referenceAspect, false).front();
    EXPECT_NEAR(first.x, 0.172001, 1e-6);
    EXPECT_NEAR(first.z, 0.045753, 1e-6);
    EXPECT_NEAR(first.size, 0.786995, 1e-6);
    EXPECT_EQ(first.loop, 0);
    EXPECT_NEAR(first.phase, 0.86044, 1e-5);
    EXPECT_TRUE(first.mirrored);
    EXPECT_NEAR(first.speed, 1.031122, 1e-6);
    EXPECT_NEAR(first.wide, 1.327258, 1e-6);
    EXPECT_NEAR(first.lean, -0.012205, 1e-6);
    EXPECT_FALSE(first.isBed);
}

TEST(WildfireFlameLayoutTest, SortedFarToNearAndLoopsWithinThePages)
{
    const auto copies = L::layout(4, 16.0 / 9.0);
    for (std::size_t i = 1; i < copies.size(); ++i)
        EXPECT_GE(copies[i - 1].z, copies[i].z);
    // Without this flag a layout that put every copy on page 0 would still pass the range checks.
    bool anyLastPage = false;
    for (const L::Copy& c : copies) {
        EXPECT_GE(c.loop, 0);
        EXPECT_LE(c.loop, 3);
        anyLastPage |= c.loop == 3;
        if (c.isBed) {
            EXPECT_EQ(c.lean, 0);
            EXPECT_LT(c.z, 0.012);
        }
    }
    EXPECT_TRUE(anyLastPage);
    for (const L::Copy& c : L::layout(1, 16.0 / 9.0))
        EXPECT_EQ(c.loop, 0) << "one page";
}

} // namespace
} // namespace quillet
