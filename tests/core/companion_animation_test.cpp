/*
 * Checks the small looping drawings of the companions, first as single moments and then as flip
 * books of 30 frames a second. A companion and a time give a drawing, a list of stroked and filled
 * parts in a fixed order, and the tests pick parts by that order or by stroke width and measure
 * their paths. A flip book samples one loop into tracks with a path, a width and an opacity for
 * each frame. It then answers which frame a clock time shows and when the picture next changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "core/companion_animation.h"
#include "core/companion_filling_pets.h"
#include "core/companion_flip_book.h"
#include "core/companion_geometry.h"

namespace quillet {
namespace {

using Part = CompanionDrawing::Part;

// Returns the strokes of exactly this width, in drawing order, so two drawings can be compared
// index by index. Comparing doubles with == works because the drawings are not scaled, so the
// width is still the number they were given.
std::vector<Part> partsWithWidth(const CompanionDrawing& d, double width)
{
    std::vector<Part> out;
    for (const Part& p : d.parts)
        if (!p.paint.fill && p.paint.width == width)
            out.push_back(p);
    return out;
}

// The centre of a circle drawn as four quarter curves from its right end.
VectorPoint centreOf(const VectorPath& circle)
{
    const auto& ops = circle.ops();
    // The first op holds the right end of the circle, and the second quarter curve ends at the
    // left end. Their midpoint is the centre.
    return {(ops[0].p[0].x + ops[2].end().x) / 2, (ops[0].p[0].y + ops[2].end().y) / 2};
}

// Only for paths that begin with a move and then a straight line; anything after the second op is
// ignored.
double segmentLength(const VectorPath& path)
{
    return std::hypot(path.ops()[1].p[0].x - path.ops()[0].p[0].x, path.ops()[1].p[0].y - path.ops()[0].p[0].y);
}

// The angle from the x axis towards positive y. As y grows downwards in these drawings, a positive
// angle turns clockwise on screen.
double degreesOf(VectorPoint from, VectorPoint to)
{
    return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
}

TEST(CompanionSteam, WispsGrowFromSmallToFullAndStartSmallAgain)
{
    // Steam parts are the 1.05-wide strokes; lengths relative to the whole wisp.
    struct Case {
        double t;
        std::size_t wisps; // steam parts drawn, each at opacity 0.5
        double fraction;   // of the whole wisp's length
    };
    // The wisp at time 0 is whole and serves as the measure for the others. It has restarted at
    // 0.42 of its length by 0.35 s, then grows through 0.71 back to 1. The last row is 3 s after
    // the second and shows the same state, so steam repeats every 3 s.
    const Case cases[] = {{0, 1, 1.0}, {0.35, 1, 0.42}, {1.5, 1, 0.71}, {2.5, 1, 1.0}, {3.35, 1, 0.42}};
    for (const Companion c : {Companion::noodles, Companion::soupPot, Companion::tea}) {
        const std::vector<Part> whole = partsWithWidth(CompanionAnimation::drawing(c, 0), 1.05);
        ASSERT_GE(whole.size(), 2u) << toString(c);
        for (const Case& k : cases) {
            const std::vector<Part> steam = partsWithWidth(CompanionAnimation::drawing(c, k.t), 1.05);
            ASSERT_EQ(steam.size(), whole.size() * k.wisps) << toString(c) << " at " << k.t;
            for (std::size_t i = 0; i < steam.size(); ++i) {
                EXPECT_DOUBLE_EQ(steam[i].opacity, 0.5) << toString(c) << " at " << k.t;
                // The length along a curve is approximate, so the fraction is compared loosely. An
                // exact match would depend on how finely the curve is measured.
                EXPECT_NEAR(steam[i].path.length() / whole[i].path.length(), k.fraction, 0.005)
                    << toString(c) << " at " << k.t;
            }
        }
    }
    // Mid-way through the first step both the fading big wisp and the small one show.
    EXPECT_EQ(partsWithWidth(CompanionAnimation::drawing(Companion::tea, 0.17), 1.05).size(), 4u);
}

TEST(CompanionGeometry, WrapStaysBelowItsPeriod)
{
    struct Case {
        double t, p, expected;
    };
    // A remainder a hair below zero plus the period rounds to the period itself.
    const Case cases[] = {{7, 3, 1}, {-1, 3, 2}, {-1e-17, 3, 0}, {-6, 3, 0}, {0, 2.4, 0}, {-2.4e-18, 2.4, 0}};
    for (const Case& c : cases) {
        const double w = CompanionGeometry::wrap(c.t, c.p);
        EXPECT_NEAR(w, c.expected, 1e-12) << c.t;
        EXPECT_GE(w, 0) << c.t;
        // The upper bound is strict, since a result equal to the period would be a moment the loop
        // does not contain.
        EXPECT_LT(w, c.p) << c.t;
    }
    // A time a hair before zero draws as zero, not as a moment past the loop.
    EXPECT_EQ(CompanionAnimation::drawing(Companion::tea, -1e-17), CompanionAnimation::drawing(Companion::tea, 0));
}

TEST(CompanionPath, TrimKeepsThatFractionOfTheLengthFromTheStart)
{
    VectorPath wisp;
    wisp.moveTo(5.4, 6.3);
    wisp.cubicTo(4.3, 4.55, 6.5, 3.05, 5.4, 1.3);
    for (const double f : {0.1, 0.42, 0.71, 0.99})
        EXPECT_NEAR(wisp.trimmed(f).length(), f * wisp.length(), 1e-3 * wisp.length()) << f;
    // Trimming cuts only at the far end, so the starting point of a wisp stays where it was while
    // its length changes.
    EXPECT_EQ(wisp.trimmed(0.5).ops().front(), wisp.ops().front());
    // Fractions that make no sense still give a usable path: NaN and negative values an empty one,
    // values above 1 the whole path.
    EXPECT_TRUE(wisp.trimmed(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_TRUE(wisp.trimmed(-1).isEmpty());
    EXPECT_EQ(wisp.trimmed(2), wisp);
    // A closed square: the close counts as its last side.
    const VectorPath square = CompanionGeometry::polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    EXPECT_DOUBLE_EQ(square.length(), 16);
    // 0.875 * 16 = 14 ends 2 units into the closing side, after three sides of 4. The cut path can
    // no longer be closed, so that part has to be drawn as a line.
    EXPECT_NEAR(square.trimmed(0.875).length(), 14, 1e-9);
}

TEST(CompanionAnimation, EdgeCasesOfTheDrawings)
{
    const auto at = [](Companion c, double t) { return CompanionAnimation::drawing(c, t); };
    struct Case {
        std::string what;
        std::function<void()> check;
    };
    // Each case is a function of its own, so an ASSERT that fails leaves only that case and the
    // others still run.
    const Case cases[] = {
        {"coffee between drops shows only its four parts", [&] { EXPECT_EQ(at(Companion::coffee, 1.3).parts.size(), 4u); }},
        {"coffee ripple rings while landing", [&] {
             // The ripple is a fifth part that exists only while it shows. The number of parts in
             // a drawing therefore changes with time, which flip books have to handle.
             const CompanionDrawing d = at(Companion::coffee, 1.05);
             ASSERT_EQ(d.parts.size(), 5u);
             EXPECT_FALSE(d.parts.back().paint.fill);
         }},
        {"tea tag swings to 7 and -7 degrees", [&] {
             for (const auto& [t, degrees] : {std::pair {1.5, 7.0}, {4.5, -7.0}}) {
                 const VectorPath tag = at(Companion::tea, t).parts.back().path;
                 ASSERT_TRUE(at(Companion::tea, t).parts.back().paint.fill);
                 // The tilt is read from the first edge of the tag. The two times are a quarter
                 // and three quarters of the 6 s loop, where the swing is at its opposite ends.
                 EXPECT_NEAR(degreesOf(tag.ops()[0].p[0], tag.ops()[1].p[0]), degrees, 1e-9) << t;
             }
         }},
        {"moon star biggest at 0.7 s, smallest at 2 s", [&] {
             for (const auto& [t, e, opacity] : {std::tuple {0.7, 1.6, 1.0}, {2.0, 0.9, 0.55}}) {
                 const CompanionDrawing d = at(Companion::moon, t);
                 ASSERT_EQ(d.parts.size(), 4u);
                 // The star's stroke runs through its centre with an arm of e on either side, so
                 // it is 2 * 1.6 = 3.2 long at its biggest and 1.8 at its smallest.
                 EXPECT_NEAR(segmentLength(d.parts[2].path), 2 * e, 1e-9) << t;
                 EXPECT_NEAR(d.parts[3].opacity, opacity, 1e-9) << t;
             }
         }},
        {"constellation star 0 brightest at 0.6 s, star 1 starting", [&] {
             const CompanionDrawing d = at(Companion::constellation, 0.6);
             ASSERT_EQ(d.parts.size(), 8u);
             EXPECT_NEAR(d.parts[1].opacity, 1, 1e-12);
             // The circle's path starts at its right end, so taking away the star's centre, x =
             // 1.8, leaves the radius.
             EXPECT_NEAR(d.parts[1].path.ops()[0].p[0].x - 1.8, 1.3, 1e-9); // radius 0.75 + 0.55
             EXPECT_NEAR(d.parts[2].opacity, 0.8, 1e-12);
             // The loop is 4.2 s long, or 126 frames, and the comparison needs a tolerance because
             // 4.2 has no exact value in binary.
             EXPECT_TRUE(at(Companion::constellation, 4.2).near(at(Companion::constellation, 0), 1e-9));
         }},
        {"hourglass at 0: first grain left out, others at 2/3 and 1/3 of the fall", [&] {
             const CompanionDrawing d = at(Companion::hourglass, 0);
             ASSERT_EQ(d.parts.size(), 8u);
             // The grains fall 3.3 from y = 8.9, so these two are at 11.1 and 10.0. A grain at the
             // very start of its fall gets no part at all.
             EXPECT_NEAR(centreOf(d.parts[6].path).y, 8.9 + 3.3 * 2 / 3, 1e-9);
             EXPECT_NEAR(centreOf(d.parts[7].path).y, 8.9 + 3.3 / 3, 1e-9);
         }},
        {"marble rests at 1.5 s and is half gone at 2.1 s", [&] {
             for (const auto& [t, opacity] : {std::pair {1.5, 1.0}, {2.1, 0.5}}) {
                 const CompanionDrawing d = at(Companion::marbleJar, t);
                 ASSERT_EQ(d.parts.size(), 7u);
                 EXPECT_NEAR(d.parts.back().opacity, opacity, 1e-9) << t;
                 // Only the opacity changes while the marble goes; its place stays the same at
                 // both times.
                 EXPECT_NEAR(centreOf(d.parts.back().path).y, 9, 1e-9) << t;
             }
         }},
        {"blocks: row and block at half at 1.6 s, only the well at 2 s", [&] {
             const CompanionDrawing d = at(Companion::tetris, 1.6);
             ASSERT_EQ(d.parts.size(), 3u);
             EXPECT_NEAR(d.parts[1].opacity, 0.5, 1e-9);
             EXPECT_NEAR(d.parts[2].opacity, 0.5, 1e-9);
             EXPECT_EQ(at(Companion::tetris, 2).parts.size(), 1u);
         }},
        {"battery full at 4 s and empty at 4.95 s", [&] {
             // Two parts are there all the time and four more come with the charge, so the count
             // shows how full the battery is.
             EXPECT_EQ(at(Companion::battery, 4).parts.size(), 6u);
             EXPECT_EQ(at(Companion::battery, 4.95).parts.size(), 2u);
         }},
        {"mascot blinks at 13 % and tilts up at 53 %", [&] {
             // The percentages refer to the 12 s loop: 1.56 / 12 = 0.13 and 6.36 / 12 = 0.53.
             EXPECT_NEAR(CompanionFillingPets::mascotPose(1.56).blink, 0.14, 1e-9);
             const auto up = CompanionFillingPets::mascotPose(6.36);
             EXPECT_NEAR(up.tilt, -8, 1e-9);
             // Negative is up, as y grows downwards.
             EXPECT_NEAR(up.ly, -0.7139107611548556, 1e-12);
             EXPECT_NEAR(up.lx, 0, 1e-12);
             const CompanionDrawing d = at(Companion::quillet, 0);
             ASSERT_EQ(d.parts.size(), 1u);
             EXPECT_TRUE(d.parts[0].paint.fill);
             // With the even-odd rule an outline inside another cuts a hole, so one filled part
             // can show details without a second colour.
             EXPECT_TRUE(d.parts[0].path.evenOdd());
         }},
        {"fish turns at 6.4, faces right at 1.5 s and left at 4.5 s", [&] {
             // Parts: six of the bowl, the bubble (when shown), body, eye, tail.
             const CompanionDrawing turning = at(Companion::fish, 0);
             // Counted from the end, because the bubble before the body is not always there and
             // would shift an index counted from the front.
             const VectorPath& body = turning.parts[turning.parts.size() - 3].path;
             for (const auto& op : body.ops())
                 for (int i = 0; i < (op.kind == VectorPath::Kind::close ? 0 : op.count()); ++i)
                     EXPECT_NEAR(op.p[i].x, 6.4, 1e-9);
             for (const auto& [t, eyeX] : {std::pair {1.5, 8.9}, {4.5, 7.1}}) {
                 const CompanionDrawing d = at(Companion::fish, t);
                 const Part& eye = d.parts[d.parts.size() - 2];
                 ASSERT_TRUE(eye.paint.fill);
                 EXPECT_NEAR(centreOf(eye.path).x, eyeX, 1e-9) << t;
             }
         }},
        {"dog wags about 14.78 degrees at 0.5 s and none at 0.6 s", [&] {
             for (const auto& [t, degrees] : {std::pair {0.5, 16 * std::sin(0.625 * std::numbers::pi)}, {0.6, 0.0}}) {
                 const VectorPath tail = at(Companion::dog, t).parts.back().path;
                 // Breathing stretches the dog vertically about y = 14.8, which bends the angles
                 // too. At 0.5 s the factor is 1 + 0.045 * sin(30 degrees) = 1.0225, and it has to
                 // be divided out before the wag can be read.
                 const double breath = 1 + 0.045 * std::sin(std::numbers::pi * t / 3);
                 // Undo the breathing, then read the turn of the root → tip line.
                 const auto unbreathe = [breath](VectorPoint p) { return VectorPoint {p.x, 14.8 + (p.y - 14.8) / breath}; };
                 const double turned = degreesOf(unbreathe(tail.ops()[0].p[0]), unbreathe(tail.ops()[1].p[1]));
                 // The tail at rest already points up at about -55 degrees, so only the difference
                 // from that is the wag.
                 EXPECT_NEAR(turned - degreesOf({13.4, 11.5}, {14.8, 9.5}), degrees, 1e-9) << t;
             }
             // Ties the rounded number in the case's title to the formula used above.
             EXPECT_NEAR(16 * std::sin(0.625 * std::numbers::pi), 14.78, 0.01);
         }},
        {"cat's z half way up at 1.5 s at 0.85", [&] {
             const CompanionDrawing d = at(Companion::cat, 1.5);
             EXPECT_NEAR(d.parts.back().opacity, 0.85, 1e-9);
             EXPECT_NEAR(d.parts.back().path.ops()[0].p[0].x, 9.6 + 1.3, 1e-9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST(CompanionAnimation, CrescentLiesOnTheRightSidesOfItsCircles)
{
    const VectorPath& outline = CompanionAnimation::still(Companion::moon).parts[1].path;
    // Circle A has its centre at (7.4, 8.6) and radius 6, circle B at (10, 6.8) and radius 5.2.
    // The crescent is the part of A outside B.
    int onA = 0, onB = 0;
    for (const auto& op : outline.ops()) {
        if (op.kind == VectorPath::Kind::close)
            continue;
        const double a = std::hypot(op.p[0].x - 7.4, op.p[0].y - 8.6), b = std::hypot(op.p[0].x - 10, op.p[0].y - 6.8);
        // A is tested first, so the two crossings, which lie on both circles, are counted for A.
        if (std::abs(a - 6) < 1e-9) {
            ++onA;
            EXPECT_GE(b, 5.2 - 1e-9); // the outer edge lies outside B
        } else {
            ++onB;
            EXPECT_NEAR(b, 5.2, 1e-9);
            EXPECT_LE(a, 6 + 1e-9); // the inner edge lies inside A
        }
    }
    // Both crossings lie on A too.
    EXPECT_EQ(onA, 49 + 2);
    EXPECT_EQ(onB, 49 - 2);
    // The crown: one closed outline of three 48-piece arcs, never below the trunk's top.
    const VectorPath& crown = CompanionAnimation::still(Companion::tree).parts.back().path;
    // Three arcs of 49 points make 147 ops, and the single close is the last. A second close would
    // mean separate outlines, whose inner lines would show when stroked.
    ASSERT_EQ(crown.ops().size(), 3u * 49 + 1);
    for (const auto& op : crown.ops()) {
        if (op.kind != VectorPath::Kind::close) {
            EXPECT_LE(op.p[0].y, 6.8 + 2.7 + 1e-9);
        }
    }
}

TEST(CompanionAnimation, EveryCompanionLoopsAndTreatsOddTimesAsZero)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const Companion c : allCases<Companion>()) {
        const CompanionDrawing zero = CompanionAnimation::drawing(c, 0);
        EXPECT_FALSE(zero.parts.empty()) << toString(c);
        EXPECT_FALSE(CompanionAnimation::still(c).parts.empty()) << toString(c);
        // Times that are not finite have no place in a loop. They are drawn as time 0, exactly and
        // not just nearly.
        for (const double odd : {inf, -inf, std::numeric_limits<double>::quiet_NaN()})
            EXPECT_EQ(CompanionAnimation::drawing(c, odd), zero) << toString(c);
        const double loop = CompanionAnimation::loopSeconds(c);
        // The negative time checks that the loop also continues backwards, so -2.3 shows the same
        // as loop - 2.3.
        for (const double t : {0.1, 1.7, -2.3})
            EXPECT_TRUE(CompanionAnimation::drawing(c, t).near(CompanionAnimation::drawing(c, t + loop), 1e-9))
                << toString(c) << " at " << t;
        // Something moves within the loop.
        bool moves = false;
        // Looks at every third frame, a tenth of a second apart, and stops at the first one that
        // differs from the start.
        for (int i = 1; i < CompanionAnimation::loopFrameCount(c) && !moves; i += 3)
            moves = !CompanionAnimation::drawing(c, i / 30.0).near(zero, 1e-6);
        EXPECT_TRUE(moves) << toString(c);
    }
}

TEST(CompanionFlipBook, LoopsHaveTheirFrameCountsAndScaleWithSize)
{
    const std::pair<Companion, int> frames[] = {{Companion::noodles, 180}, {Companion::soupPot, 90},
        {Companion::tea, 180}, {Companion::coffee, 45}, {Companion::bread, 180}, {Companion::plant, 180},
        {Companion::tree, 180}, {Companion::moon, 180}, {Companion::constellation, 126}, {Companion::hourglass, 27},
        {Companion::marbleJar, 72}, {Companion::tetris, 90}, {Companion::battery, 150}, {Companion::candle, 120},
        {Companion::quillet, 360}, {Companion::cat, 180}, {Companion::fish, 180}, {Companion::dog, 180}};
    for (const auto& [c, n] : frames) {
        const CompanionFlipBook book = CompanionFlipBook::loop(c, 16);
        EXPECT_EQ(book.frames, n) << toString(c);
        EXPECT_DOUBLE_EQ(book.duration, n / 30.0) << toString(c);
        // Goes true at the first fill and never back, so a stroke found after a fill fails the
        // check. Later tests index the stroke tracks on the strength of this order.
        bool strokesDone = false;
        for (const auto& track : book.tracks) {
            EXPECT_EQ(track.paths.size(), std::size_t(n));
            EXPECT_EQ(track.widths.size(), std::size_t(n));
            EXPECT_EQ(track.opacities.size(), std::size_t(n));
            EXPECT_FALSE(strokesDone && !track.isFill) << toString(c) << ": strokes come first";
            strokesDone = strokesDone || track.isFill;
        }
    }
    const CompanionFlipBook small = CompanionFlipBook::loop(Companion::noodles, 16);
    const CompanionFlipBook big = CompanionFlipBook::loop(Companion::noodles, 32);
    ASSERT_EQ(small.tracks.size(), big.tracks.size());
    for (std::size_t j = 0; j < small.tracks.size(); ++j)
        for (int i = 0; i < small.frames; i += 17) {
            EXPECT_DOUBLE_EQ(big.tracks[j].widths[i], 2 * small.tracks[j].widths[i]);
            // Doubling the size doubles the coordinates about the origin, with no shift, and the
            // stroke widths along with them. At size 16 the scale is 1, which is why a width of
            // 1.25 comes out unchanged below.
            EXPECT_TRUE(big.tracks[j].paths[i].near(small.tracks[j].paths[i].transformed({2, 0, 0, 2, 0, 0}), 1e-9));
        }
    EXPECT_DOUBLE_EQ(small.tracks[2].widths[0], 1.25);
}

TEST(CompanionFlipBook, PartsThatComeAndGoTakeTracksOfTheirOwn)
{
    const CompanionFlipBook book = CompanionFlipBook::loop(Companion::coffee, 32);
    std::size_t strokes = 0;
    for (const auto& t : book.tracks)
        strokes += t.isFill ? 0 : 1;
    EXPECT_GT(strokes, partsWithWidth(CompanionAnimation::drawing(Companion::coffee, 0), 1.25).size() + 1);
    // The count has to be certain before index 4 is used: strokes come first, so with five of them
    // the last is the ripple.
    ASSERT_EQ(strokes, 5u);
    const auto& ripple = book.tracks[4];
    // Before the first ripple: empty, unseen, width 0; after it: the last width carried on.
    EXPECT_TRUE(ripple.paths[0].isEmpty());
    EXPECT_EQ(ripple.opacities[0], 0);
    EXPECT_EQ(ripple.widths[0], 0);
    const int after = 40; // 1.33 s: the ripple is over
    EXPECT_TRUE(ripple.paths[after].isEmpty());
    EXPECT_EQ(ripple.opacities[after], 0);
    EXPECT_DOUBLE_EQ(ripple.widths[after], 0.85 * 2);

    const CompanionFlipBook one = CompanionFlipBook::make({CompanionAnimation::still(Companion::tea)}, 16, 1 / 30.0);
    EXPECT_EQ(one.frames, 1);
    EXPECT_EQ(one.frameAt(12345.6), 0);
    // A book with one frame has nothing to change to, so it gives no next time and the caller need
    // not wake again.
    EXPECT_FALSE(one.nextChange(12345.6, 15).has_value());
}

TEST(CompanionFlipBook, PlaysFromTheWallClockAndSleepsThroughRepeats)
{
    const CompanionFlipBook mascot = CompanionFlipBook::loop(Companion::quillet, 16);
    // Many of the mascot's frames repeat the one before (its holds).
    EXPECT_LT(mascot.changingFrames(), 200);
    EXPECT_GT(mascot.changingFrames(), 100);
    // The same frame at the same phase of any loop, whatever the wall time.
    const double day = 851'000'000.0; // late 2027, in seconds since 2001
    // day * 12 is a whole number of 12 s loops, so only the phase should count. At about 10
    // billion seconds a double still resolves a few microseconds, enough to keep 11.99 s in the
    // last frame, which starts at 11.967 s.
    for (const double phase : {0.0, 3.5, 11.99})
        EXPECT_EQ(mascot.frameAt(day * 12 + phase), mascot.frameAt(phase));
    // Holding its look right from 26 % to 36 %: no change between 3.12 s and 4.32 s.
    const std::optional<double> next = mascot.nextChange(12 * 1000 + 3.2, 15);
    ASSERT_TRUE(next.has_value());
    // The wake may come only after the hold is over, and at most two steps of the 15 a second grid
    // later, so the change is not visibly late.
    EXPECT_GE(*next - 12 * 1000, 4.32);
    EXPECT_LT(*next - 12 * 1000, 4.32 + 2 / 15.0);
    // A moving stretch (the blink) wakes on the next grid instant.
    const std::optional<double> moving = mascot.nextChange(1.5, 15);
    ASSERT_TRUE(moving.has_value());
    // 1.5 s lies between grid instants, as 1.5 * 15 = 22.5, so the next one is 23 / 15 = 1.533 s.
    EXPECT_NEAR(*moving, 23 / 15.0, 1e-9);
    // Every wake lands on a frame that differs from the one before it.
    double now = 0;
    // A 12 s loop has 180 grid instants, so 200 wakes on the grid run past its end and also cover
    // the step from the last frame back to the first.
    for (int i = 0; i < 200; ++i) {
        const int before = mascot.frameAt(now);
        const std::optional<double> at = mascot.nextChange(now, 15);
        ASSERT_TRUE(at.has_value());
        // Strictly later than now: a wake at the same moment would keep the caller waking without
        // ever moving on.
        ASSERT_GT(*at, now);
        EXPECT_FALSE(mascot.sameFrame(before, mascot.frameAt(*at))) << now;
        now = *at;
    }
}

} // namespace
} // namespace quillet
