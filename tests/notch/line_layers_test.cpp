// The retained line layers on a hand-moved clock: when paths appear, what
// restarts the run, the morph over a new outline, what rebuilds and what
// only recolours, and where the flame goes.
#include <gtest/gtest.h>

#include "core/outline_look.h"
#include "notch/island_state.h"
#include "notch/line_layers.h"

namespace quillet {
namespace {

const QSizeF kSize(536, 208);
const NotchGeometry kPill {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 268, 0};

IslandShape pill(double openness = 0)
{
    IslandState state(kPill, TimerDisplay::Ears::normal);
    state.setOpenness(openness);
    return IslandShape(state);
}

LineLayers::Setup setupOf(OutlineLook look, LineGlide::Run run)
{
    LineLayers::Setup setup;
    setup.outline = pill();
    setup.colours = lookColours(look) ? lookColours(look)->softStops()
                                     : std::vector<LineColours::GradientStop> {{{0.8, 0.7, 1}, 0.75, 0}};
    if (look == OutlineLook::wick)
        setup.flame = Flame::colours({0.8, 0.7, 1});
    setup.run = run;
    setup.fraction = run.progress;
    return setup;
}

TEST(LineLayersTest, PathsComeWithTheFirstSizeWithoutAMorph)
{
    LineLayers layers;
    layers.apply(setupOf(OutlineLook::ruby, {0.3, 120.0}), QSizeF(0, 0), 0);
    EXPECT_FALSE(layers.hasPaths());
    EXPECT_FALSE(layers.nextFrameAt(0));
    layers.apply(setupOf(OutlineLook::ruby, {0.3, 120.0}), kSize, 1);
    EXPECT_TRUE(layers.hasPaths());
    EXPECT_EQ(layers.opacity(1.2), 1);
}

TEST(LineLayersTest, TheSameRunKeepsItsClock)
{
    LineLayers layers;
    const auto setup = setupOf(OutlineLook::ruby, {0.5, 100.0});
    layers.apply(setup, kSize, 0);
    const double at10 = layers.strokeEnd(10);
    EXPECT_GT(at10, layers.strokeEnd(0));
    layers.apply(setup, kSize, 10); // the same run again
    EXPECT_DOUBLE_EQ(layers.strokeEnd(10), at10);
    EXPECT_GT(layers.strokeEnd(20), at10);
    EXPECT_EQ(layers.strokeEnd(100), 1);
}

TEST(LineLayersTest, ARunTooShortToGlidePutsTheFlameAtTheProgress)
{
    LineLayers layers;
    layers.apply(setupOf(OutlineLook::wick, {0.4, 0.04}), kSize, 0);
    const auto at = layers.flameAt(5);
    ASSERT_TRUE(at);
    const auto expected = Flame::placement(layers.baseTrack(), 0.4);
    EXPECT_NEAR(at->point.x, expected.point.x, 1e-9);
    EXPECT_NEAR(at->point.y, expected.point.y, 1e-9);
    EXPECT_FALSE(layers.nextFrameAt(5) > 5.5) << "it flickers, nothing glides";

    // Gliding, the flame runs to the end over the run's seconds ...
    layers.apply(setupOf(OutlineLook::wick, {0.4, 60.0}), kSize, 10);
    const auto gliding = layers.flameAt(40);
    const auto half = Flame::placement(layers.baseTrack(), 0.7);
    EXPECT_NEAR(gliding->point.x, half.point.x, 1e-6);
    // ... and a run without seconds after it makes it jump.
    layers.apply(setupOf(OutlineLook::wick, {0.45, std::nullopt}), kSize, 20);
    const auto jumped = layers.flameAt(20.01);
    const auto there = Flame::placement(layers.baseTrack(), 0.45);
    EXPECT_NEAR(jumped->point.x, there.point.x, 1e-9);
    // While it stands, a step of its own moves it over 0.6 s.
    layers.apply(setupOf(OutlineLook::wick, {0.55, std::nullopt}), kSize, 30);
    const double mid = Flame::placement(layers.baseTrack(), 0.5).point.x;
    EXPECT_NEAR(layers.flameAt(30.3)->point.x, mid, 1.5);

    // A full wick shows no flame.
    layers.apply(setupOf(OutlineLook::wick, {1, std::nullopt}), kSize, 40);
    EXPECT_FALSE(layers.flameAt(41));
}

TEST(LineLayersTest, ANewOutlineHidesTheLineAndFadesItBackIn)
{
    LineLayers layers;
    auto setup = setupOf(OutlineLook::ruby, {0.5, std::nullopt});
    layers.apply(setup, kSize, 0);
    setup.outline = pill(1);
    layers.apply(setup, kSize, 10);
    EXPECT_EQ(layers.opacity(10.2), 0);
    EXPECT_NEAR(layers.opacity(10.6), 0.5, 0.05);
    EXPECT_EQ(layers.opacity(10.8), 1);
    // The morph asks for frames while it runs, and only then.
    ASSERT_TRUE(layers.nextFrameAt(10.1));
    EXPECT_NEAR(*layers.nextFrameAt(10.1), 10.4, 1e-9);
    layers.advance(10.9);
    EXPECT_FALSE(layers.nextFrameAt(10.9));
}

TEST(LineLayersTest, AFlameRebuildsWhereOtherLooksOnlyRecolour)
{
    LineLayers layers;
    layers.apply(setupOf(OutlineLook::ruby, {0.5, 100.0}), kSize, 0);
    const int rebuilds = layers.rebuilds();
    const int redraws = layers.stillRedraws();
    layers.apply(setupOf(OutlineLook::emerald, {0.5, 100.0}), kSize, 1);
    EXPECT_EQ(layers.rebuilds(), rebuilds);
    EXPECT_EQ(layers.stillRedraws(), redraws + 1);
    layers.apply(setupOf(OutlineLook::wick, {0.5, 100.0}), kSize, 2);
    EXPECT_EQ(layers.rebuilds(), rebuilds + 1);
    EXPECT_EQ(layers.opacity(2.2), 1) << "no morph for a new look";
    EXPECT_TRUE(layers.flameAt(2.5));
}

TEST(LineLayersTest, AGlideWakesWhenTheTipMovesAQuarterPixelAtMostTwentyTimesASecond)
{
    LineLayers layers;
    // A 25-minute focus from the start: the body grows slowly.
    layers.apply(setupOf(OutlineLook::ruby, {0.1, 1350.0}), kSize, 0);
    layers.advance(0);
    const auto next = layers.nextFrameAt(0);
    ASSERT_TRUE(next);
    const double moved = (layers.strokeEnd(*next) - layers.strokeEnd(0)) * layers.lineLength();
    EXPECT_NEAR(moved, 0.25, 1e-6);
    EXPECT_GT(*next, 1.0);
    // Fast: capped at 20 fps.
    layers.apply(setupOf(OutlineLook::ruby, {0.1, 1.0}), kSize, 10);
    layers.advance(10);
    EXPECT_NEAR(*layers.nextFrameAt(10), 10.05, 1e-9);
    // Full: nothing to wake for.
    layers.advance(12);
    EXPECT_FALSE(layers.nextFrameAt(12));
}

} // namespace
} // namespace quillet
