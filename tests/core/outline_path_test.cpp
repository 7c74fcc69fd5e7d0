/*
 * Checks the geometry of a line drawn round a flared pill at the top edge of a window, and the
 * lookup of points by distance along such a line. pill() builds the path, frame() turns it into
 * pixel-aligned edges and radii, and the remaining results are compared with that frame, with one
 * another or with fixed numbers. Flattened points feed an OutlineTrack, which is tried on a plain
 * segment with known answers before the pill. Zero, negative and non-finite arguments are mixed in
 * to pin down the fallback values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/outline_path.h"
#include "core/outline_track.h"

namespace quillet {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The closed pill: a 150 × 30 body with its flares, 159 wide, centred in
// the 536 × 208 effect window.
const OutlinePath::Rect kWindow {0, 0, 536, 208};
// The default tail adds a straight run of 40 at both ends, and passing 0 leaves the bare outline,
// so a test can subtract one from the other. The body's left edge is (536 − 159) / 2 = 188.5.
OutlinePath pill(double lineWidth = 3, double scale = 1, double tail = 40)
{
    OutlinePath path;
    path.island = {{(536 - 159) / 2.0, 0, 159, 30}, 4.5, 10.2};
    path.lineWidth = lineWidth;
    path.scale = scale;
    path.tail = tail;
    return path;
}

double fractionalPart(double v) { return v - std::floor(v); }

TEST(OutlinePathTest, AlignedCoordinatesSitOnPixelCentresOrEdges)
{
    struct Row {
        double width;
        std::vector<double> fractions; // allowed fractional parts at scale 2
    };
    // A width of 2.5 at scale 2 covers 5 device pixels, an odd number, so the line has to run
    // through pixel centres; a width of 2 covers 4 and keeps to pixel edges. Quarters and halves
    // are exact in binary, so the plain == below is enough.
    const Row rows[] {{2.5, {0.25, 0.75}}, {2, {0, 0.5}}};
    for (const Row& r : rows) {
        const auto f = pill(r.width, 2).frame(kWindow);
        for (const double v : {f.left, f.right, f.bottom, f.top}) {
            const double part = fractionalPart(v);
            EXPECT_TRUE(std::any_of(r.fractions.begin(), r.fractions.end(), [&](double a) { return part == a; }))
                << r.width << ": " << v;
        }
    }
    EXPECT_EQ(pixelAligned(10.3, 1, 1), 10.5);
    EXPECT_EQ(pixelAligned(10.3, 2, 1), 10);
    EXPECT_EQ(pixelAligned(10.3, 1, kNaN), 10.5); // a scale that is not usable counts as 1
    EXPECT_EQ(pixelAligned(10.3, 1, 0), 10.5);
}

TEST(OutlinePathTest, OpsRunFromTailToTail)
{
    const OutlinePath path = pill();
    const auto ops = path.ops(kWindow);
    // The sum follows the drawing order: the move, the left tail, 16 steps of the left ear, three
    // ops round the body, 16 steps of the right ear and the right tail. The left ear therefore
    // ends at index 17.
    ASSERT_EQ(ops.size(), 1u + 1 + 16 + 2 + 1 + 16 + 1);
    const auto f = path.frame(kWindow);
    EXPECT_EQ(ops.front().kind, OutlinePath::Op::Kind::move);
    EXPECT_EQ(ops.front().to, (OutlinePoint {f.left - f.earRadius - 40, f.top}));
    EXPECT_EQ(ops[17].to, (OutlinePoint {f.left, f.top + f.earRadius}));
    EXPECT_EQ(ops.back().to, (OutlinePoint {f.right + f.earRadius + 40, f.top}));

    // Without tails: from the start of the left ear to the end of the right.
    const auto bare = pill(3, 1, 0).ops(kWindow);
    ASSERT_EQ(bare.size(), 1u + 16 + 2 + 1 + 16);
    EXPECT_EQ(bare.front().to, (OutlinePoint {f.left - f.earRadius, f.top}));
    EXPECT_NEAR(bare.back().to.x, f.right + f.earRadius, 1e-12);
    EXPECT_NEAR(bare.back().to.y, f.top, 1e-12);
}

TEST(OutlinePathTest, ANarrowTopRadiusTurnsAtARightAngle)
{
    OutlinePath path = pill(3);
    path.island.topRadius = 1; // below half the line width
    const auto f = path.frame(kWindow);
    // The radius stops at 0 instead of turning negative.
    EXPECT_EQ(f.earRadius, 0);
    const auto ops = path.ops(kWindow);
    EXPECT_EQ(ops[2].to, (OutlinePoint {f.left, f.top})); // every ear point on the corner
    EXPECT_GT(f.cornerRadius, 0);
}

TEST(OutlinePathTest, ThePillsLengthWithTails)
{
    EXPECT_NEAR(pill().length(kWindow), 286, 1);
    // The tails are 80 of it.
    EXPECT_NEAR(pill().length(kWindow) - pill(3, 1, 0).length(kWindow), 80, 1e-9);
}

TEST(OutlinePathTest, GradientSpan)
{
    // A window without a usable width cannot be divided by, so the span falls back to the full 0
    // to 1.
    EXPECT_EQ(pill().gradientSpan({0, 0, 0, 10}), (std::array<double, 4> {0, 1, 0, 1}));
    EXPECT_EQ(pill().gradientSpan({0, 0, kNaN, 10}), (std::array<double, 4> {0, 1, 0, 1}));
    const auto f = pill().frame(kWindow);
    const auto span = pill().gradientSpan(kWindow);
    EXPECT_DOUBLE_EQ(span[0], (f.left - f.earRadius) / 536);
    EXPECT_DOUBLE_EQ(span[1], (f.right + f.earRadius) / 536);
    // Entries 0 and 1 are the outer ends of the ears as fractions of the window width; entries 2
    // and 3 lie one tail further out on either side.
    EXPECT_DOUBLE_EQ(span[0] - span[2], 40.0 / 536);
    EXPECT_DOUBLE_EQ(span[3] - span[1], 40.0 / 536);
}

TEST(OutlinePathTest, TrimEnd)
{
    struct Row {
        double fraction, expected;
    };
    // The whole path is 300 + 2 × 40 = 380 long. As soon as the fraction leaves 0 the first tail
    // is shown complete: 1e-6 gives (40 + 0.0003) / 380. At exactly 1 the second tail joins in, so
    // the result jumps from about 340 / 380 to 1.
    const Row rows[] {{0, 0}, {1e-6, 40.0003 / 380}, {0.5, 0.5}, {0.999, 339.7 / 380}, {1, 1}, {kNaN, 0}, {-1, 0},
        {2, 1}};
    for (const Row& r : rows)
        EXPECT_NEAR(OutlinePath::trimEnd(r.fraction, 300, 40), r.expected, 1e-9) << r.fraction;
    // With no length at all there is nothing to divide by, and the fraction comes back unchanged.
    EXPECT_EQ(OutlinePath::trimEnd(0.3, 0, 0), 0.3);
}

TEST(OutlinePathTest, EvenlySpaced)
{
    const std::vector<OutlinePoint> segment {{0, 0}, {1, 0}};
    const auto spaced = evenlySpaced(segment, 0.25);
    EXPECT_EQ(spaced, (std::vector<OutlinePoint> {{0, 0}, {0.25, 0}, {0.5, 0}, {0.75, 0}, {1, 0}}));

    // The remainder carries over a corner; zero-length pieces are skipped.
    const auto bent = evenlySpaced({{0, 0}, {0.3, 0}, {0.3, 0}, {0.3, 0.3}}, 0.25);
    // The points lie at distances 0, 0.25, 0.5 and 0.6. The third is 0.3 along the first piece and
    // 0.2 up the second; the last is the end point, kept although it is only 0.1 further on.
    ASSERT_EQ(bent.size(), 4u);
    EXPECT_NEAR(bent[2].y, 0.2, 1e-12);
    EXPECT_EQ(bent.back(), (OutlinePoint {0.3, 0.3}));

    // A spacing that would never move on gives the points back as they are.
    for (const double spacing : {0.0, -0.25, kNaN, kInf})
        EXPECT_EQ(evenlySpaced(segment, spacing), segment) << spacing;
    EXPECT_EQ(evenlySpaced({{2, 2}}, 0.25).size(), 1u);
}

TEST(OutlineTrackTest, PointsAlongAndBeyondTheEnds)
{
    const OutlineTrack track({{0, 0}, {10, 0}});
    // The track respaces its input at 0.25, so a length of 10 gives 40 steps and 41 points.
    EXPECT_EQ(track.points().size(), 41u);
    EXPECT_DOUBLE_EQ(track.length(), 10);
    struct Row {
        double s;
        OutlinePoint expected;
    };
    // 3.1 falls between the points at 3 and 3.25, so the first row passes only if positions are
    // interpolated.
    const Row rows[] {
        {3.1, {3.1, 0}},
        {0, {0, 0}},
        {-2, {-2, 0}},  // straight on before the start
        {12, {12, 0}},  // and past the end
        {kNaN, {0, 0}}, // not finite: the start
        {kInf, {0, 0}},
        {-kInf, {0, 0}},
    };
    for (const Row& r : rows) {
        const OutlinePoint p = track.point(r.s);
        EXPECT_NEAR(p.x, r.expected.x, 1e-12) << r.s;
        EXPECT_NEAR(p.y, r.expected.y, 1e-12) << r.s;
    }
    // With fewer than two points there is no direction to go on in: an empty track gives the
    // origin and a single point gives itself.
    EXPECT_EQ(OutlineTrack().point(5), (OutlinePoint {}));
    EXPECT_EQ(OutlineTrack({{4, 5}}).point(5), (OutlinePoint {4, 5}));

    const OutlineTrack round(pill().flattened(kWindow));
    EXPECT_NEAR(round.length(), pill().length(kWindow), 0.5);
}

} // namespace
} // namespace quillet
