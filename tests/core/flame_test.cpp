/*
 * Checks the flame's looping pose table, its placement on a growing outline, angle unwrapping and
 * colours, and the slicing of an outline polyline. The cases call static functions of Flame or
 * build a small track or line of their own, then compare the results with literal values, so no
 * state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/colour_mix.h"
#include "core/flame.h"
#include "core/outline_polyline.h"

namespace quillet {
namespace {

TEST(FlameTest, PoseTableFlickersInALoopWithoutASeam)
{
    struct Row {
        int k;
        Flame::Pose pose;
    };
    // The literals carry four decimals, so the tolerance of 5e-5 is half a unit of their last
    // place.
    const Row rows[] {{0, {0, 1.0990, 0.9422}}, {3, {0.0930, 1.0420, 0.8390}}, {24, {0, 1.0990, 0.6724}}};
    const auto& poses = Flame::poses();
    for (const Row& r : rows) {
        EXPECT_NEAR(poses[std::size_t(r.k)].lean, r.pose.lean, 5e-5) << r.k;
        EXPECT_NEAR(poses[std::size_t(r.k)].stretch, r.pose.stretch, 5e-5) << r.k;
        EXPECT_NEAR(poses[std::size_t(r.k)].glow, r.pose.glow, 5e-5) << r.k;
    }
    // At twelve poses a second index 48 stands at 4 s and repeats pose 0, so interpolating across
    // the end of the loop makes no jump.
    EXPECT_NEAR(poses[48].lean, poses[0].lean, 1e-12);
    EXPECT_NEAR(poses[48].stretch, poses[0].stretch, 1e-12);
    EXPECT_NEAR(poses[48].glow, poses[0].glow, 1e-12);
    double lean = 0, lo = 9, hi = 0, glo = 9, ghi = 0;
    for (const auto& p : poses) {
        lean = std::max(lean, std::abs(p.lean));
        lo = std::min(lo, p.stretch);
        hi = std::max(hi, p.stretch);
        glo = std::min(glo, p.glow);
        ghi = std::max(ghi, p.glow);
    }
    EXPECT_NEAR(lean, 0.1169, 5e-5);
    EXPECT_NEAR(lo, 0.8668, 5e-5);
    EXPECT_NEAR(hi, 1.0990, 5e-5);
    EXPECT_NEAR(glo, 0.5756, 5e-5);
    EXPECT_NEAR(ghi, 0.9884, 5e-5);
    // Poses 1/12 s apart over 4 s; between them the pose is interpolated.
    EXPECT_NEAR(Flame::poseAt(3.0 / 12).lean, poses[3].lean, 1e-12);
    // 4.25 s wraps round the 4 s loop to 0.25 s, which is pose 3 again.
    EXPECT_NEAR(Flame::poseAt(4 + 3.0 / 12).lean, poses[3].lean, 1e-9);
    // 3.5 steps lie halfway between poses 3 and 4, hence their mean.
    EXPECT_NEAR(Flame::poseAt(3.5 / 12).glow, (poses[3].glow + poses[4].glow) / 2, 1e-12);
    // A time that is not a number gives the first pose instead of an index made from NaN.
    EXPECT_EQ(Flame::poseAt(std::numeric_limits<double>::quiet_NaN()), poses[0]);
}

OutlineTrack lineTrack(std::vector<OutlinePoint> points) { return OutlineTrack(points); }

TEST(FlameTest, PlacementPointsTheTipAlongTheGrowingLine)
{
    // Right along the top, then down.
    const OutlineTrack track = lineTrack({{0, 0}, {100, 0}, {100, 100}});
    struct Row {
        double fraction;
        OutlinePoint point;
        double angle;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The track is 200 long, so 0.25 is 50 along the top and 0.75 is 150, which is 50 down the
    // side. Angles turn clockwise from up with y growing downwards: right is pi/2, down is pi. A
    // fraction above 1 stops at the end.
    const Row rows[] {
        {0, {0.2, 0}, std::numbers::pi / 2},    // s = 0.001·L
        {nan, {0.2, 0}, std::numbers::pi / 2},  // not finite counts as 0
        {0.25, {50, 0}, std::numbers::pi / 2},  // left to right: tip to the right
        {0.75, {100, 50}, std::numbers::pi},    // downwards
        {1, {100, 100}, std::numbers::pi},      // the end
        {7, {100, 100}, std::numbers::pi},
    };
    for (const Row& r : rows) {
        const auto p = Flame::placement(track, r.fraction);
        EXPECT_NEAR(p.point.x, r.point.x, 1e-9) << r.fraction;
        EXPECT_NEAR(p.point.y, r.point.y, 1e-9) << r.fraction;
        EXPECT_NEAR(p.angle, r.angle, 1e-9) << r.fraction;
    }
    // Two equal points give a track without length and so without direction; the angle falls back
    // to 0.
    EXPECT_EQ(Flame::placement(lineTrack({{3, 4}, {3, 4}}), 0.5).angle, 0);
}

TEST(FlameTest, UnwrapKeepsSuccessiveAnglesWithinHalfATurn)
{
    // From 3.0 to -3.0 is a step of 6, more than pi, so a full turn is added and -3.0 becomes
    // about 3.283. The next two values lie within pi of the one before and stay as they are.
    const auto out = Flame::unwrapped({3.0, -3.0, 3.0, 0.5});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_DOUBLE_EQ(out[0], 3.0);
    EXPECT_NEAR(out[1], -3 + 2 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(out[2], 3.0, 1e-12);
    EXPECT_NEAR(out[3], 0.5, 1e-12);
    EXPECT_TRUE(Flame::unwrapped({}).empty());
}

TEST(FlameTest, CoreIsTheTintMixedTowardWhite)
{
    const auto white = Flame::colours({1, 1, 1});
    EXPECT_EQ(white.body, (LineColours::RGB {1, 1, 1}));
    EXPECT_NEAR(white.core.red, 1, 1e-6);
    EXPECT_NEAR(white.core.blue, 1, 1e-6);
    EXPECT_EQ(white.glow, white.body);
    struct Row {
        int tint[3];
        int core[3];
    };
    // The tones' colours and their perceptual mix 65 % toward white.
    const Row rows[] {{{195, 175, 254}, {233, 227, 255}}, {{248, 157, 201}, {255, 221, 236}},
        {{254, 163, 139}, {255, 223, 214}}, {{229, 229, 234}, {246, 246, 248}}};
    for (const Row& r : rows) {
        const auto c = Flame::colours({r.tint[0] / 255.0, r.tint[1] / 255.0, r.tint[2] / 255.0}).core;
        EXPECT_NEAR(c.red * 255, r.core[0], 2) << r.tint[0];
        EXPECT_NEAR(c.green * 255, r.core[1], 2) << r.tint[0];
        EXPECT_NEAR(c.blue * 255, r.core[2], 2) << r.tint[0];
    }
}

TEST(OutlinePolylineTest, SlicesCutExactlyAtTheirEnds)
{
    const OutlinePolyline line({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    EXPECT_DOUBLE_EQ(line.length(), 30);
    struct Row {
        double from, to;
        std::vector<OutlinePoint> points;
    };
    // A slice keeps the corners between its ends: 5 to 15 starts at (5, 0), passes (10, 0) and
    // stops at (10, 5). Ends outside 0 to 30 are cut to the line, so 25 to 99 covers the last 5.
    // An empty span or a NaN end gives no points.
    const Row rows[] {
        {0, 30, {{0, 0}, {10, 0}, {10, 10}, {20, 10}}},
        {5, 15, {{5, 0}, {10, 0}, {10, 5}}},
        {-4, 2, {{0, 0}, {2, 0}}},
        {25, 99, {{15, 10}, {20, 10}}},
        {12, 12, {}},
        {std::numeric_limits<double>::quiet_NaN(), 5, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(line.slice(r.from, r.to), r.points) << r.from << " " << r.to;
    EXPECT_TRUE(OutlinePolyline({{1, 1}}).slice(0, 1).empty());
}

} // namespace
} // namespace quillet
