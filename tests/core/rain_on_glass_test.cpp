/*
 * Checks the rain model from its random numbers up to the shapes that get painted. A seed and a
 * screen size go through makeDrops to give drops; keyframes turns a drop into a cycle holding its
 * trail, and pose, windowFrames and trailPose sample that motion over time, while spine and strip
 * turn the trail into geometry. The rain repeats exactly for equal inputs, so several tests pin
 * literal values that move if the order of random draws changes. Inputs come either from generated
 * drops, searched by findDrop, or from straightTrail, whose results can be worked out by hand.
 * Drop and slide times are in seconds; keyframe times are fractions of a loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "core/rain_on_glass.h"
#include "core/rain_picture_geometry.h"

namespace quillet {
namespace {

using R = RainOnGlass;
using B = R::Behaviour;
using G = RainPictureGeometry;

constexpr double kPi = 3.14159265358979323846;

TEST(RainGenerator, SeedsIntoItsRangeAndDrawsTheMinimalStandardSequence)
{
    // Seeds are reduced modulo 2147483646, and a result of zero or less has 2147483646 added: 0
    // becomes 2147483646 and -1 becomes 2147483645. The state thus stays in 1 to 2147483646. Zero
    // has to be kept out, because a purely multiplicative generator that reaches it returns zero
    // for good.
    const std::pair<std::int64_t, std::int64_t> rows[] = {
        {0, 2147483646},
        {-1, 2147483645},
        {2147483646, 2147483646},
        {2147483647, 1},
        {7, 7},
        {-2147483646, 2147483646},
    };
    for (const auto& [seed, state] : rows)
        EXPECT_EQ(R::Generator(seed).state(), state) << seed;

    // The first draw multiplies the state by 16807: 7 * 16807 = 117649, and 117649 / 2147483647 is
    // about 5.478e-05. Small seeds therefore give a tiny first value. The state checked below is
    // the one left after three draws.
    R::Generator g(7);
    EXPECT_DOUBLE_EQ(g.next(), 5.4784584815979276e-05);
    EXPECT_DOUBLE_EQ(g.next(), 0.9207645170021637);
    EXPECT_DOUBLE_EQ(g.next(), 0.2892372553652326);
    EXPECT_EQ(g.state(), 621132276);
}

TEST(RainScreenSeed, IsSevenOnTheBuiltInPanelAndAHashOfTheDisplayElsewhere)
{
    // The built-in flag wins over the id: ids 0 and 123456 both give 7 when it is set, while id 0
    // without it gives a hashed seed. These seeds decide the whole picture, so a different hash
    // would change the rain on external screens.
    const struct {
        std::uint32_t id;
        bool builtIn;
        std::int64_t seed;
    } rows[] = {
        {0, false, 1327217885},
        {1, false, 506952122},
        {0xFFFFFFFF, false, 1067793931},
        {0, true, 7},
        {123456, true, 7},
    };
    for (const auto& row : rows)
        EXPECT_EQ(R::screenSeed(row.id, row.builtIn), row.seed) << row.id;

    // The match is on the start of the name and is case-sensitive: eDP1 passes without a hyphen,
    // edp-1 fails, and DP-1 fails although eDP-1 contains it.
    const std::pair<const char*, bool> names[] = {
        {"eDP-1", true}, {"eDP1", true}, {"LVDS-1", true}, {"DSI-1", true}, {"HDMI-1", false},
        {"DP-1", false}, {"screen", false}, {"", false}, {"edp-1", false}, {"VIRTUAL1", false},
    };
    for (const auto& [name, builtIn] : names)
        EXPECT_EQ(R::isBuiltInOutput(name), builtIn) << name;
}

TEST(RainDrops, CountFollowsTheScreenAreaWithinItsBounds)
{
    // The count scales from 72 drops on 1512 x 982, is rounded, then held within 36 to 180. For
    // 1920 x 1080 that is 72 * 2073600 / 1484784 = 100.55, so 101. Zero, negative, NaN and
    // infinite sizes give the minimum of 36; an infinite width does not reach the cap of 180.
    const struct {
        double w, h;
        std::size_t count;
    } rows[] = {
        {1512, 982, 72}, {100, 100, 36}, {8000, 8000, 180}, {1920, 1080, 101}, {1280, 800, 50},
        {2560, 1440, 179}, {0, 0, 36}, {-50, 900, 36},
        {std::numeric_limits<double>::quiet_NaN(), 900, 36},
        {std::numeric_limits<double>::infinity(), 900, 36},
    };
    for (const auto& row : rows) {
        const auto drops = R::makeDrops(7, row.w, row.h);
        EXPECT_EQ(drops.size(), row.count) << row.w << " x " << row.h;
        // Even the degenerate sizes above have to yield finite positions, since later geometry is
        // computed from them.
        for (const R::Drop& drop : drops) {
            ASSERT_TRUE(std::isfinite(drop.frame.minX) && std::isfinite(drop.frame.minY));
            ASSERT_GE(drop.frame.width, 4);
            ASSERT_LE(drop.frame.width, 26);
        }
    }
}

TEST(RainDrops, FirstDropOfSevenOnTheReferenceScreen)
{
    // These literals depend on how many random numbers are drawn and in which order. Adding a draw
    // ahead of an existing one moves the values after it, so new properties are least disruptive
    // when drawn last.
    const auto drops = R::makeDrops(7, 1512, 982);
    ASSERT_FALSE(drops.empty());
    const R::Drop& d = drops[0];
    EXPECT_EQ(d.ownSeed, 158223808);
    EXPECT_DOUBLE_EQ(d.frame.minX, 1368);
    EXPECT_DOUBLE_EQ(d.frame.minY, 295);
    EXPECT_DOUBLE_EQ(d.frame.width, 4.000000001303776);
    EXPECT_DOUBLE_EQ(d.frame.height, 4.0651288723728864);
    EXPECT_DOUBLE_EQ(d.firstFall, 0.84220369385658);
    EXPECT_DOUBLE_EQ(d.stickFor, 3.6881119856555538);
    EXPECT_DOUBLE_EQ(d.gapAfter, 1.8317857607415813);

    // The frame height is the width times this aspect: 4.0000 * 1.01628 = 4.0651.
    EXPECT_DOUBLE_EQ(d.shape.aspect, 1.0162822177619706);
    EXPECT_DOUBLE_EQ(d.shape.widest, 0.5062616646424812);
    EXPECT_DOUBLE_EQ(d.shape.flatness, 2.0489877329325985);
    EXPECT_DOUBLE_EQ(d.shape.lean, -0.00439106647595347);
    const double lumps[] = {0.011842977277051555, 0.0020782568285879245, 0.004522454265501265, 0.004607242279447036};
    const double turns[] = {3.3822066358285663, 1.423343676480061, 2.9471507183264634, 5.194614961474099};
    ASSERT_EQ(d.shape.lumps.size(), 4u);
    ASSERT_EQ(d.shape.turns.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(d.shape.lumps[std::size_t(i)], lumps[i]);
        EXPECT_DOUBLE_EQ(d.shape.turns[std::size_t(i)], turns[i]);
    }
    // The shape can be rebuilt from the drop's own seed and width alone, without replaying the
    // screen's generator.
    EXPECT_EQ(R::DropShape::make(d.ownSeed, d.frame.width), d.shape);
}

TEST(RainDrops, TheSameInputsGiveTheSameRainAndOtherSeedsOtherRain)
{
    const auto a = R::makeDrops(506952122, 1920, 1080);
    EXPECT_EQ(a, R::makeDrops(506952122, 1920, 1080));
    // Neighbouring seeds must already differ, so that two screens with close seeds do not show the
    // same rain.
    EXPECT_NE(a, R::makeDrops(506952123, 1920, 1080));
    for (std::size_t i = 0; i < a.size(); i += 17) {
        EXPECT_EQ(R::keyframes(a[i], 1080), R::keyframes(a[i], 1080));
        EXPECT_EQ(R::outline(a[i].shape, a[i].frame), R::outline(a[i].shape, a[i].frame));
    }
    // Positions keep clear of the edges: the top lies between 40 and height - 62, here 1018. The
    // left edge stays at least 26 from the right side, which is the greatest drop width, so even
    // the widest drop fits.
    for (const R::Drop& d : a) {
        EXPECT_GE(d.frame.minY, 40);
        EXPECT_LE(d.frame.minY, 1080 - 62);
        EXPECT_LE(d.frame.minX, 1920 - 26);
    }
}

TEST(RainBehaviour, PicksByWidthAtTheShareBoundaries)
{
    // Width selects one of three classes, split at 7 and 13, and r then walks through that class's
    // cumulative shares. At width 7 the shares of r are stays below 0.1, creeps from there to
    // 0.45, then stopsAndStarts, with letsGo on top. A value on a boundary belongs to the next
    // behaviour, and r = 1.0 still yields the last one instead of falling off the end.
    const struct {
        double width, r;
        B behaviour;
    } rows[] = {
        {6.99, 0, B::stays}, {6.99, 0.74, B::stays}, {6.99, 0.75, B::creeps}, {6.99, 0.9999, B::creeps},
        {6.99, 1.0, B::creeps}, {7, 0.09, B::stays}, {7, 0.1, B::creeps}, {7, 0.44, B::creeps},
        {7, 0.45, B::stopsAndStarts}, {12.99, 0.89, B::stopsAndStarts}, {12.99, 0.95, B::letsGo},
        {13, 0, B::creeps}, {13, 0.19, B::creeps}, {13, 0.2, B::stopsAndStarts}, {13, 0.54, B::stopsAndStarts},
        {13, 0.56, B::letsGo}, {13, 1.0, B::letsGo}, {26, 0.5, B::stopsAndStarts}, {26, 0.56, B::letsGo},
    };
    for (const auto& row : rows)
        EXPECT_EQ(R::pick(row.width, row.r), row.behaviour) << row.width << " " << row.r;
    EXPECT_EQ(toString(B::stopsAndStarts), "stopsAndStarts");
    EXPECT_EQ(fromString<B>("letsGo"), B::letsGo);
}

// Drops of many screens, to find one of each kind.
std::optional<R::Drop> findDrop(double height, const std::function<bool(const R::Drop&, const R::Trail&)>& wanted)
{
    // Tries seeds 1 to 399 in order and returns a copy of the first match, so the result is
    // repeatable and outlives the temporary list. Callers must check for an empty result before
    // using it.
    for (std::int64_t seed = 1; seed < 400; ++seed)
        for (const R::Drop& drop : R::makeDrops(seed, 1512, height))
            if (wanted(drop, R::trail(drop, height)))
                return drop;
    return std::nullopt;
}

TEST(RainTrail, EachBehaviourEndsAsItShould)
{
    constexpr double h = 982;
    // A drop that stays has no sideways path and no depth. It disappears by shrinking to 0.55
    // while fading to zero, after clinging for at least 2.5 times its stickFor.
    const auto stays = findDrop(h, [](const R::Drop&, const R::Trail& t) { return t.behaviour == B::stays; });
    ASSERT_TRUE(stays);
    const R::Trail st = R::trail(*stays, h);
    EXPECT_TRUE(st.wander.sizes.empty() && st.wander.lengths.empty() && st.wander.turns.empty());
    for (double depth : st.slide.depths)
        EXPECT_EQ(depth, 0);
    EXPECT_DOUBLE_EQ(st.slide.sizes.back(), 0.55);
    EXPECT_DOUBLE_EQ(st.slide.opacities.back(), 0);
    EXPECT_FALSE(st.moves());
    EXPECT_GE(st.cling, stays->stickFor * 2.5);

    // The full way down is height - minY + 5, which carries the drop's top edge 5 past the bottom
    // of the screen. A drop at minY 600 on this screen has 982 - 600 + 5 = 387 to go. The search
    // takes a creeping drop with at most 520 left that covers all of it.
    const auto reachesEnd = findDrop(h, [&](const R::Drop& d, const R::Trail& t) {
        return t.behaviour == B::creeps && h - d.frame.minY + 5 <= 520 && t.slide.lastDepth() >= h - d.frame.minY + 5;
    });
    ASSERT_TRUE(reachesEnd);
    const R::Trail re = R::trail(*reachesEnd, h);
    EXPECT_DOUBLE_EQ(re.slide.lastDepth(), h - reachesEnd->frame.minY + 5);
    EXPECT_DOUBLE_EQ(re.slide.sizes.back(), 0.85);
    // It is still opaque at the end because it leaves the screen; a creeping drop that stops on
    // the screen, tested next, has to fade out instead.
    EXPECT_DOUBLE_EQ(re.slide.opacities.back(), 1);

    const auto onScreen = findDrop(h, [&](const R::Drop& d, const R::Trail& t) {
        return t.behaviour == B::creeps && t.slide.lastDepth() < h - d.frame.minY + 5;
    });
    ASSERT_TRUE(onScreen);
    const R::Trail os = R::trail(*onScreen, h);
    EXPECT_NEAR(os.slide.sizes.back(), 0.25, 1e-12);
    EXPECT_NEAR(os.slide.opacities.back(), 0, 1e-12);
    // Even a creeping drop that runs dry on the screen covers at least 140 before it is gone.
    EXPECT_GE(os.slide.lastDepth(), 140);

    // Stops and starts and letting go both run off the screen.
    for (B behaviour : {B::stopsAndStarts, B::letsGo}) {
        const auto d = findDrop(h, [&](const R::Drop&, const R::Trail& t) { return t.behaviour == behaviour; });
        ASSERT_TRUE(d);
        const R::Trail t = R::trail(*d, h);
        EXPECT_DOUBLE_EQ(t.slide.lastDepth(), h - d->frame.minY + 5);
        EXPECT_DOUBLE_EQ(t.slide.sizes.back(), 0.85);
        EXPECT_EQ(t.wander.sizes.size(), 2u);
        // A drop that lets go starts its slide swollen to 1.15; both kinds still end at 0.85.
        EXPECT_DOUBLE_EQ(t.startSize, behaviour == B::letsGo ? 1.15 : 1.0);
    }
    // Times must rise strictly, because lookups divide by the gap between neighbours and search by
    // order. Depths may repeat while the drop pauses but must not go back up.
    for (std::size_t i = 1; i < re.slide.times.size(); ++i) {
        ASSERT_GT(re.slide.times[i], re.slide.times[i - 1]);
        ASSERT_GE(re.slide.depths[i], re.slide.depths[i - 1]);
    }
}

TEST(RainTrail, ADropBelowTheScreenNeverMoves)
{
    for (B behaviour : {B::creeps, B::stopsAndStarts, B::letsGo}) {
        SCOPED_TRACE(std::string(toString(behaviour)));
        const auto found = findDrop(982, [&](const R::Drop&, const R::Trail& t) { return t.behaviour == behaviour; });
        ASSERT_TRUE(found);
        // With height - minY + 5 as the way left, 987 leaves exactly 0 and 1022 leaves -35. Both
        // must collapse to a single depth of 0, so the loop is only the time up to the slide plus
        // the gap.
        for (double minY : {982.0 + 5, 982.0 + 40}) {
            R::Drop drop = *found;
            drop.frame.minY = minY;
            const R::Cycle cycle = R::keyframes(drop, 982);
            EXPECT_EQ(cycle.trail.slide.depths, std::vector<double> {0});
            EXPECT_FALSE(cycle.trail.moves());
            EXPECT_NEAR(cycle.length, cycle.slideStart + drop.gapAfter, 1e-9);
        }
    }
}

TEST(RainCycle, MovingLoopsRestLongEnoughForTheirPathToMistOverAndFramesEndInTheLoop)
{
    int moving = 0, still = 0;
    for (std::int64_t seed : {7, 1327217885, 506952122}) {
        for (const R::Drop& drop : R::makeDrops(seed, 1512, 982)) {
            const R::Cycle c = R::keyframes(drop, 982);
            const R::Trail& t = c.trail;
            // What remains of the loop after the fall, the cling and the slide.
            const double rest = c.length - c.slideStart - t.slide.lastTime();
            ASSERT_LT(t.life, t.clearFor);
            if (t.moves()) {
                ++moving;
                // The trail's tail runs clearFor behind the drop, so it arrives that long after
                // the slide ends. A shorter rest would restart the loop with the old path still
                // open, and the window frames below would run past 1.0.
                EXPECT_GE(rest, t.clearFor + 0.1 - 1e-9);
                for (double lag : {t.life, t.clearFor}) {
                    const R::WindowFrames f = R::windowFrames(t, lag, 0.3 * drop.frame.height, -8, 600, c.length);
                    ASSERT_FALSE(f.times.empty());
                    EXPECT_LE(f.times.back(), 1.0);
                    EXPECT_EQ(f.times.front(), 0);
                }
            } else {
                ++still;
                EXPECT_NEAR(rest, drop.gapAfter, 1e-9);
            }
            // Every channel shares the times; the fall comes first.
            EXPECT_EQ(c.offset.times, c.opacity.times);
            EXPECT_EQ(c.offset.curves.front(), R::Ease::fall);
            EXPECT_EQ(c.offset.times.back(), 1.0);
            // This offset puts the drop's bottom edge at -5, just above the screen, whatever its
            // position or size.
            EXPECT_EQ(c.offset.values.front(), -(drop.frame.maxY() + 5));
            // Two equal final values make the last segment a hold, which covers the rest before
            // the next fall.
            EXPECT_EQ(c.offset.values.back(), c.offset.values[c.offset.values.size() - 2]);
        }
    }
    // Guards against an empty pass: the checks above sit in two branches, and both need enough
    // drops to mean anything.
    EXPECT_GT(moving, 50);
    EXPECT_GT(still, 10);
}

TEST(RainEase, CurvesAgreeWithTheirControlPoints)
{
    using E = R::Ease;
    // The fall is the square of its input, as in 0.77 * 0.77 = 0.5929. Inputs outside 0 to 1 are
    // clamped, so -1 gives 0 and 2 gives 1. The other curves are compared within a tolerance, as a
    // Bézier curve's parameter must first be solved from x.
    const struct {
        E curve;
        double x, y;
    } rows[] = {
        {E::linear, 0.3, 0.3}, {E::fall, 0.3, 0.09}, {E::fall, 0.77, 0.5929}, {E::fall, -1, 0}, {E::slide, 2, 1},
        {E::easeOut, 0, 0}, {E::easeOut, 1, 1}, {E::easeOut, 0.25, 0.37813813082510966},
        {E::easeOut, 0.5, 0.6846431874274606}, {E::easeOut, 0.9, 0.982973390348437},
        {E::easeInOut, 0.25, 0.1291619310473198}, {E::easeInOut, 0.5, 0.5},
        {E::easeInOut, 0.9, 0.9802775464516889}, {E::slide, 0.25, 0.03777233350972197},
        {E::slide, 0.5, 0.16758201258403785}, {E::slide, 0.9, 0.7064697007107377},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(R::easeValue(row.curve, row.x), row.y, 1e-10) << int(row.curve) << " at " << row.x;
}

TEST(RainInterpolation, ScanAndBisectionAgreeOnSortedTimes)
{
    const std::vector<double> times {0, 0.5, 1.25, 2, 4};
    const std::vector<double> values {3, -1, 7, 7, 10};
    const std::pair<double, double> rows[] = {
        {-1, 3}, {0, 3}, {0.25, 1}, {0.5, -1}, {1, -1 + 8.0 * 0.5 / 0.75}, {1.25, 7}, {1.6, 7}, {3, 8.5},
        {4, 10}, {9, 10},
    };
    for (const auto& [t, expected] : rows) {
        // The two lookups take their vectors in opposite order: interpolate wants times first,
        // interpolateSorted wants values first. Both are vectors of double, so the compiler cannot
        // catch a swap. At t = 1 either gives -1 + 8 * 0.5 / 0.75 = 4.333.
        EXPECT_NEAR(R::interpolate(times, values, t), expected, 1e-12) << t;
        EXPECT_NEAR(R::interpolateSorted(values, times, t), expected, 1e-12) << t;
    }
    // Without any points the scan returns 0; with a single point the bisection returns its value
    // at any time.
    EXPECT_EQ(R::interpolate({}, {}, 1), 0);
    EXPECT_EQ(R::interpolateSorted({5}, {0}, 1), 5);
}

TEST(RainKeyframes, LookUpEasedSegmentsAndHoldTheirEnds)
{
    using E = R::Ease;
    // There is one curve fewer than there are times, since a curve belongs to the segment between
    // two keyframes. The segment from 0.5 to 0.5 has no length and serves only as the jump from 4
    // to 10.
    const R::Keyframes k {{0.1, 0.5, 0.5, 1}, {2, 4, 10, 12}, {E::fall, E::linear, E::linear}};
    EXPECT_EQ(k.at(0), 2);
    EXPECT_EQ(k.at(0.1), 2);
    EXPECT_NEAR(k.at(0.3), 2 + 2 * 0.25, 1e-12); // half-way through a fall is a quarter of it
    // A repeated time jumps: up to it the segment before, after it the next one.
    EXPECT_EQ(k.at(0.5), 4);
    EXPECT_NEAR(k.at(0.75), 11, 1e-12);
    EXPECT_EQ(k.at(1), 12);
    EXPECT_EQ(k.at(1.5), 12);
}

TEST(RainPose, HoldsTheFirstKeyframeBeforeTheFallAndAtEachLoopsStart)
{
    const auto drops = R::makeDrops(7, 1512, 982);
    for (std::size_t i = 0; i < drops.size(); i += 5) {
        const R::Drop& d = drops[i];
        const R::Cycle c = R::keyframes(d, 982);
        const R::Pose first {-(d.frame.maxY() + 5), 1, 0, 1, 1};
        EXPECT_EQ(R::pose(d, &c, 0), first);
        EXPECT_EQ(R::pose(d, &c, d.firstFall), first);
        // The comparison is exact on purpose: rounding in firstFall + k * length must not leave
        // the phase just below a full loop, where the pose would be the end of the slide rather
        // than the start of the fall.
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(R::pose(d, &c, d.firstFall + k * c.length), first) << i << " loop " << k;
        // Landed and clinging.
        const R::Pose landed = R::pose(d, &c, d.firstFall + c.slideStart - 0.01);
        EXPECT_EQ(landed.offset, 0);
        EXPECT_EQ(landed.across, 0);

        // Without a cycle the drop only fades in place. It is invisible until firstFall, fully
        // there after 0.8 s, held for stickFor, and gone another 0.8 s later.
        const R::Pose before = R::pose(d, nullptr, d.firstFall / 2);
        EXPECT_EQ(before, (R::Pose {0, 0, 0, 1, 1}));
        EXPECT_NEAR(R::pose(d, nullptr, d.firstFall + 0.8).opacity, 1, 1e-9);
        EXPECT_NEAR(R::pose(d, nullptr, d.firstFall + d.stickFor + 0.8).opacity, 1, 1e-9);
        EXPECT_NEAR(R::pose(d, nullptr, d.firstFall + d.stickFor + 1.6).opacity, 0, 1e-9);
    }
}

TEST(RainFadeLoop, FadesInHoldsFadesOutAndRests)
{
    // The fade depends only on these two durations: 0.8 in, 2.4 held, 0.8 out and 1 of rest make 5
    // s. The times are then divided by 5.
    R::Drop d;
    d.stickFor = 2.4;
    d.gapAfter = 1;
    const R::FadeLoop f = R::fadeKeyframes(d);
    EXPECT_DOUBLE_EQ(f.length, 5);
    EXPECT_EQ(f.opacity.times, (std::vector<double> {0, 0.8 / 5, 3.2 / 5, 4.0 / 5, 1}));
    EXPECT_EQ(f.opacity.values, (std::vector<double> {0, 1, 1, 0, 0}));
    using E = R::Ease;
    EXPECT_EQ(f.opacity.curves, (std::vector<E> {E::easeInOut, E::linear, E::easeInOut, E::linear}));
}

R::Trail straightTrail(std::vector<double> times, std::vector<double> depths)
{
    R::Trail t;
    // The sizes and opacities read times.size(), so they must be filled before times is moved
    // away. The wander is left empty, which makes the path a vertical line.
    t.slide.sizes.assign(times.size(), 1);
    t.slide.opacities.assign(times.size(), 1);
    t.slide.times = std::move(times);
    t.slide.depths = std::move(depths);
    return t;
}

TEST(RainWindowFrames, FollowTheHeadAndLetTheTailCatchUp)
{
    const R::Trail t = straightTrail({0, 1}, {0, 30});
    // The slide covers 30 in 1 s and the tail follows 0.5 s behind, so 1.5 s are sampled at 30
    // steps a second. The loop lasts 3 s, which puts step 21 at 0.7 / 3.
    const R::WindowFrames f = R::windowFrames(t, 0.5, 0, -5, 40, 3);
    ASSERT_EQ(f.times.size(), 47u); // 45 steps of 1.5 s, both ends, and the loop's end
    const struct {
        std::size_t i;
        double time, top, bottom;
    } rows[] = {
        {0, 0, -5, 0}, {6, 0.2 / 3, -5, 6}, {18, 0.6 / 3, 1, 18}, {21, 0.7 / 3, 6, 21}, {30, 1.0 / 3, 15, 30},
        {45, 0.5, 30, 30}, {46, 1, 30, 30},
    };
    // The top edge waits at -5 until the lag has passed and then catches up without a jump. At 0.6
    // s it is at 1, although the head 0.5 s earlier was already at 3; at 0.7 s it has reached the
    // head's earlier depth of 6.
    for (const auto& row : rows) {
        EXPECT_NEAR(f.times[row.i], row.time, 1e-12) << row.i;
        EXPECT_NEAR(f.tops[row.i], row.top, 1e-9) << row.i;
        EXPECT_NEAR(f.bottoms[row.i], row.bottom, 1e-9) << row.i;
    }
    // The head offset keeps the film behind the drop; the picture's end bounds both edges.
    const R::WindowFrames g = R::windowFrames(t, 0.5, 6, -5, 20, 1.5);
    // One frame fewer than before: the last step at 1.5 s is already the end of this loop, so no
    // closing frame is added. In the final frame the head would be at 30 - 6 = 24 and is cut to
    // 20.
    EXPECT_EQ(g.times.size(), 46u);
    EXPECT_NEAR(g.bottoms[6], 0, 1e-9);
    EXPECT_NEAR(g.bottoms[45], 20, 1e-9);
    EXPECT_NEAR(g.tops[45], 20, 1e-9);

    EXPECT_EQ(R::windowAt(f, 0), (R::Window {-5, 0}));
    EXPECT_EQ(R::windowAt(f, 0.9), (R::Window {30, 30}));
    // Half a step past frame 21, so the bottom edge lies midway between 21 and 22.
    const R::Window between = R::windowAt(f, 0.7 / 3 + 0.5 * (0.1 / 3) / 3);
    EXPECT_NEAR(between.bottom, 21.5, 1e-9);
    // Before the start the phase stays 0 instead of going negative; after it, (6.5 - 2) / 3 = 1.5
    // wraps to 0.5.
    EXPECT_EQ(R::loopPhase(1, 2, 3), 0);
    EXPECT_NEAR(R::loopPhase(6.5, 2, 3), 0.5, 1e-12);
}

TEST(RainTrailPose, IsTheSlideDepthNowAndALifeAndAClearingAgo)
{
    const auto drops = R::makeDrops(7, 1512, 982);
    int checked = 0;
    for (const R::Drop& d : drops) {
        const R::Cycle c = R::keyframes(d, 982);
        const double begin = d.firstFall + c.slideStart;
        if (!c.trail.moves()) {
            EXPECT_FALSE(R::trailPose(d, c, begin + 1));
            continue;
        }
        EXPECT_FALSE(R::trailPose(d, c, begin - 0.01));
        const R::Slide& s = c.trail.slide;
        // Half the slide plus clearFor still falls inside the loop, because the rest lasts longer
        // than clearFor. Subtracting clearFor lands exactly on the middle of the slide, where the
        // clearing's top is expected. One loop length is added below so that the wrapped time is
        // tested too.
        const double q = s.lastTime() * 0.5 + c.trail.clearFor;
        const auto pose = R::trailPose(d, c, begin + c.length + q);
        ASSERT_TRUE(pose);
        EXPECT_NEAR(pose->head, R::interpolateSorted(s.depths, s.times, q), 1e-9);
        EXPECT_NEAR(pose->filmTop, R::interpolateSorted(s.depths, s.times, q - c.trail.life), 1e-9);
        EXPECT_NEAR(pose->clearTop, R::interpolateSorted(s.depths, s.times, s.lastTime() * 0.5), 1e-9);
        ++checked;
    }
    // Makes sure that the moving branch was exercised, as drops that stay skip it.
    EXPECT_GT(checked, 20);
}

TEST(RainWander, StartsUnderTheDropAndAddsItsSines)
{
    R::Trail t;
    EXPECT_EQ(R::wanderOffset(t, 40), (R::Point {0, 40}));
    // Subtracting each sine's value at depth 0 keeps the path under the drop at its start. At
    // depth 25 the first wave gives 2 * (0.878 - 0.479) = 0.796 and the second adds 1.683, so x is
    // about 2.479.
    t.wander = {{2, -1}, {100, 50}, {0.5, 1}};
    EXPECT_NEAR(R::wanderOffset(t, 0).x, 0, 1e-12);
    const double expected
        = 2 * (std::sin(2 * kPi * 25 / 100 + 0.5) - std::sin(0.5)) - (std::sin(2 * kPi * 25 / 50 + 1) - std::sin(1));
    EXPECT_NEAR(R::wanderOffset(t, 25).x, expected, 1e-12);
}

TEST(RainMistSpecks, AreTheSameHundredAndNinetySevenBeads)
{
    const auto beads = R::mistSpecks();
    ASSERT_EQ(beads.size(), 197u);
    EXPECT_DOUBLE_EQ(beads[0].centre.x, 0.17230534561551425);
    EXPECT_DOUBLE_EQ(beads[0].centre.y, 79.93594375994799);
    EXPECT_DOUBLE_EQ(beads[0].width, 2.3359872180483503);
    for (const R::Bead& b : beads) {
        EXPECT_GE(b.width, 0.6);
        EXPECT_LE(b.width, 2.4);
        // Centres lie within one tile 256 wide, the same period that tileCopies and tilesAcross
        // use.
        EXPECT_GE(b.centre.x, 0);
        EXPECT_LT(b.centre.x, 256);
    }
    EXPECT_EQ(beads, R::mistSpecks());
}

TEST(RainOutline, IsAClosedSplineThroughFortyEightPointsFillingItsRectangle)
{
    const auto drops = R::makeDrops(3, 1512, 982);
    for (std::size_t i = 0; i < drops.size(); i += 9) {
        // One fixed rectangle for differently shaped drops: the outline is stretched so that its
        // points touch all four sides, whatever the lumps and lean.
        const Rect rect {10, 20, 18, 24};
        const R::Outline o = R::outline(drops[i].shape, rect);
        ASSERT_EQ(o.points.size(), 48u);
        ASSERT_EQ(o.cubics.size(), 48u);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const R::Point& p : o.points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(minX, 10, 1e-9);
        EXPECT_NEAR(maxX, 28, 1e-9);
        EXPECT_NEAR(minY, 20, 1e-9);
        EXPECT_NEAR(maxY, 44, 1e-9);
        // Point 0 is the top of the drop; the curve ends where it began.
        EXPECT_NEAR(o.points[0].y, 20, 1e-9);
        // Cubic i runs from point i to point i + 1, so the last one has to wrap to point 0 to
        // close the curve.
        EXPECT_EQ(o.cubics.back().end, o.points[0]);
        EXPECT_EQ(o.cubics[5].end, o.points[6]);
        // Control points sit a sixth of the distance between the two neighbours away from their
        // point, the usual Bézier form of a Catmull-Rom spline. Both cubics meeting at a point
        // share its tangent, so the outline has no corners.
        EXPECT_NEAR(o.cubics[5].control1.x, o.points[5].x + (o.points[6].x - o.points[4].x) / 6, 1e-12);
        EXPECT_NEAR(o.cubics[5].control2.y, o.points[6].y - (o.points[7].y - o.points[5].y) / 6, 1e-12);
    }
}

TEST(RainPictureGeometry, SpecksNearAnEdgeArePaintedAcrossIt)
{
    using P = G::Point;
    EXPECT_EQ(G::tileCopies(128, 128, 5), (std::vector<P> {{128, 128}}));
    EXPECT_EQ(G::tileCopies(2, 128, 5), (std::vector<P> {{2, 128}, {258, 128}}));
    EXPECT_EQ(G::tileCopies(128, 253, 5), (std::vector<P> {{128, 253}, {128, -3}}));
    // A speck is copied a tile further on when its centre is closer to an edge than the reach
    // given last. Here 2 - 7 is below 0 and 250 + 7 is above 256, so the corner needs four copies;
    // without them the repeated tile would show cut specks.
    EXPECT_EQ(G::tileCopies(2, 250, 7), (std::vector<P> {{2, 250}, {2, -6}, {258, 250}, {258, -6}}));
    // Partial tiles are rounded up, so 1025 / 256 needs 5, and extents of zero or less need none.
    const std::pair<double, int> tiles[] = {{1000, 4}, {1024, 4}, {1025, 5}, {1, 1}, {0, 0}, {-3, 0}};
    for (const auto& [extent, count] : tiles)
        EXPECT_EQ(G::tilesAcross(extent), count) << extent;
}

TEST(RainPictureGeometry, SpinesStripsAndTheirBoxes)
{
    const R::Trail straight = straightTrail({0, 1}, {0, 30});
    const auto single = G::spine(straight, 0);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].point, (G::Point {0, 0}));

    const auto s = G::spine(straight, 10);
    ASSERT_EQ(s.size(), 8u); // 0, 1.5, … 9, then 10
    EXPECT_EQ(s[6].point.y, 9);
    EXPECT_EQ(s[7].point.y, 10);
    for (const auto& p : s)
        EXPECT_EQ(p.normal, (G::Point {1, 0}));

    const std::vector<double> widths(s.size(), 2), offsets(s.size(), 0.5);
    // The polygon goes down the left edge and back up the right, giving two points for each spine
    // point. With half width 2 and offset 0.5 the edges are at -1.5 and 2.5, and the cap is a 4 x
    // 4 box centred on the shifted top.
    const G::Strip strip = G::strip(s, widths, offsets);
    ASSERT_EQ(strip.polygon.size(), 16u);
    EXPECT_EQ(strip.polygon.front(), (G::Point {-1.5, 0}));
    EXPECT_EQ(strip.polygon[7], (G::Point {-1.5, 10}));
    EXPECT_EQ(strip.polygon[8], (G::Point {2.5, 10}));
    EXPECT_EQ(strip.polygon.back(), (G::Point {2.5, 0}));
    EXPECT_EQ(strip.cap, (Rect {-1.5, -2, 4, 4}));

    // The boxes leave room around the strip: the film box adds 2 at the sides and top, while the
    // clean box adds 1.75 all round, its bottom being 10 + 2 + 1.75 = 13.75.
    EXPECT_EQ(G::filmRect(s, widths), (Rect {-4, -4, 8, 16}));
    EXPECT_EQ(G::cleanRect(s, widths), (Rect {-3.75, -3.75, 7.5, 17.5}));
    EXPECT_EQ(G::cleanHalfWidths(straight, s, 10), std::vector<double>(8, 4.5));

    // Only the left and top edges move, outwards to whole device pixels: (100.3 - 3.75) * 2 =
    // 193.1 drops to 193, which is -3.8 from the origin. The right and bottom edges stay put, so
    // the box grows slightly and does not shift.
    const Rect box = G::pixelAligned({-3.75, -3.75, 7.5, 17.5}, {100.3, 50.6}, 2);
    EXPECT_NEAR(box.minX, -3.8, 1e-9);
    EXPECT_NEAR(box.minY, -4.1, 1e-9);
    EXPECT_NEAR(box.maxX(), 3.75, 1e-9);
    EXPECT_NEAR(box.maxY(), 13.75, 1e-9);
    EXPECT_NEAR((100.3 + box.minX) * 2, 193, 1e-9);

    // The length is the slide's last depth, limited to the way left on the screen: 982 - 900 + 5 =
    // 87 leaves 30 untouched, but 982 - 970 + 5 = 17 cuts it.
    EXPECT_EQ(G::trailLength(straight, 900, 982), 30);
    EXPECT_EQ(G::trailLength(straight, 970, 982), 17);
}

TEST(RainPictureGeometry, FilmWidthsRippleAndShrinkWithTheDrop)
{
    R::Trail t = straightTrail({0, 1}, {0, 100});
    t.slide.sizes = {1, 0.5};
    t.filmShare = 0.4;
    t.waveLength = 100;
    t.wavePhase = 0;
    const auto s = G::spine(t, 100);
    const auto w = G::filmHalfWidths(t, s, 10);
    ASSERT_EQ(w.size(), s.size());
    EXPECT_NEAR(w[0], 2, 1e-12);
    // 25 points down: a quarter wave up and a quarter of the way to half size.
    const std::size_t quarter = std::size_t(std::lround(25 / 1.5));
    const double y = s[quarter].point.y;
    // The half width is half the film's share of the drop, scaled by the drop's size at that depth
    // and rippled by 12 percent. The nearest spine point is number 17 at 25.5, so the true depth
    // is used: 2 * 0.8725 * 1.1199 is about 1.954.
    EXPECT_NEAR(w[quarter], 10 * 0.2 * (1 - 0.5 * y / 100) * (1 + 0.12 * std::sin(2 * kPi * y / 100)), 1e-12);
}

} // namespace
} // namespace quillet
