/*
 * Checks how a screen description becomes the geometry of a notch, or of a pill where no notch can
 * be found, and how wide and tall the island is from there. The first test reads screens; the
 * later ones build geometries by hand, so a fault in reading doesn't spread into the size checks.
 * Screen coordinates run upwards here, and the last test covers the conversion to and from a Y
 * axis that runs down.
 */
#include <gtest/gtest.h>

#include "core/notch_geometry.h"
#include "platform/fake/fake_screens.h"

namespace quillet {
namespace {

using Kind = NotchGeometry::Kind;

TEST(NotchGeometry, ReadsTheScreen)
{
    struct Case {
        const char* name;
        ScreenInfo screen;
        NotchGeometry expected;
    };
    ScreenInfo oneArea = FakeScreens::notched(0, 0, 1512, 982, 32, 656, 656, 1);
    oneArea.auxiliaryTopRight.reset();
    ScreenInfo noInset = FakeScreens::notched(0, 0, 1512, 982, 32, 656, 656, 1);
    noInset.safeAreaTopInset = 0;
    // Widths only count: areas placed oddly still give the same notch.
    ScreenInfo moved = FakeScreens::notched(100, 50, 1512, 982, 32, 656, 656, 1);
    moved.auxiliaryTopLeft->minX = 900;
    // The notch is what the two top areas leave free: 1512 - 656 - 656 = 200, with the inset of 32
    // as its height. The last two numbers are the screen's horizontal centre and top edge, for
    // example 1920 + 640 = 2560 and -200 + 800 = 600. Without an inset, both areas or a gap above
    // zero, the result is the 150 by 30 pill.
    const Case cases[] = {
        {"notch", FakeScreens::notched(0, 0, 1512, 982, 32, 656, 656, 1), {Kind::notch, {200, 32}, 756, 982}},
        {"moved areas", moved, {Kind::notch, {200, 32}, 100 + 756, 50 + 982}},
        {"flat", FakeScreens::plain(0, 0, 1920, 1080, 2), {Kind::pill, {150, 30}, 960, 1080}},
        {"flat, second screen", FakeScreens::plain(1920, -200, 1280, 800, 3), {Kind::pill, {150, 30}, 2560, 600}},
        {"no inset", noInset, {Kind::pill, {150, 30}, 756, 982}},
        {"one area missing", oneArea, {Kind::pill, {150, 30}, 756, 982}},
        {"no gap", FakeScreens::notched(0, 0, 1512, 982, 32, 756, 756, 1), {Kind::pill, {150, 30}, 756, 982}},
        {"areas too wide", FakeScreens::notched(0, 0, 1512, 982, 32, 800, 756, 1), {Kind::pill, {150, 30}, 756, 982}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NotchGeometry::of(c.screen), c.expected);
    }
}

TEST(NotchGeometry, ClosedWidths)
{
    const NotchGeometry notch {Kind::notch, {200, 32}, 756, 982};
    const NotchGeometry pill {Kind::pill, {150, 30}, 960, 1080};
    struct Case {
        double ears;
        double notch;
        double pill;
    };
    // The numbers are the body width, plus the ears, plus 0.3 of the body height: 200 + 92 + 9.6 =
    // 301.6. A pill has no ears, so it stays at 150 + 9 for each ear width.
    const Case cases[] = {
        {NotchGeometry::kEarWidthNone, 209.6, 159},
        {NotchGeometry::kEarWidthNormal, 301.6, 159},
        {NotchGeometry::kEarWidthWide, 324.6, 159},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(notch.closedWidth(c.ears), c.notch);
        EXPECT_DOUBLE_EQ(pill.closedWidth(c.ears), c.pill);
    }
}

TEST(NotchGeometry, OpenSizes)
{
    struct Case {
        NotchGeometry geometry;
        IslandContent content;
        NotchGeometry::Size size;
    };
    const NotchGeometry notch {Kind::notch, {200, 32}, 756, 982};
    const NotchGeometry tall {Kind::notch, {300, 38}, 0, 0};
    const NotchGeometry wide {Kind::notch, {400, 20}, 0, 0};
    const NotchGeometry pill {Kind::pill, {150, 30}, 0, 0};
    // Width is the larger of the content's minimum and the body with the wide ears. Height grows
    // by what the body has above 32, so 38 turns 160 into 166.
    const Case cases[] = {
        {notch, IslandContent::timer, {440, 160}},
        {notch, IslandContent::showBack, {440, 160}},
        {notch, IslandContent::ask, {500, 236}},
        {tall, IslandContent::timer, {440, 166}},
        {tall, IslandContent::ask, {500, 242}},
        // 400 + 115 + 6 is past the minimum; a shallow body keeps the base height.
        {wide, IslandContent::timer, {521, 160}},
        {pill, IslandContent::timer, {440, 160}},
        {pill, IslandContent::showBack, {440, 160}},
        {pill, IslandContent::ask, {500, 236}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.content)) + " " + std::to_string(c.geometry.bodySize.width));
        const auto size = c.geometry.openSize(c.content);
        EXPECT_DOUBLE_EQ(size.width, c.size.width);
        EXPECT_DOUBLE_EQ(size.height, c.size.height);
    }
}

TEST(ScreenRect, FlipsBetweenYUpAndYDown)
{
    // A 1280x800 screen whose top-left is 200 px below the origin in Qt terms.
    const Rect qt {1920, 200, 1280, 800};
    const Rect up = qt.flipped();
    // The flipped Y is the negated bottom edge, -(200 + 800) = -1000, and the height is unchanged.
    // Flipping twice restores the original.
    EXPECT_EQ(up, (Rect {1920, -1000, 1280, 800}));
    EXPECT_DOUBLE_EQ(up.maxY(), -200);
    EXPECT_EQ(up.flipped(), qt);
}

} // namespace
} // namespace quillet
