/*
 * Checks the mascot's pose at chosen seconds of a 14 second loop, including a time before zero.
 */
#include <gtest/gtest.h>

#include "core/intro_mascot_motion.h"

namespace quillet {
namespace {

using namespace IntroMascotMotion;

TEST(IntroMascotMotion, PoseAtKnownTimes)
{
    // Start and end share the rest pose, so the loop repeats without a jump.
    EXPECT_EQ(pose(0), Pose {});
    EXPECT_EQ(pose(14), Pose {});

    const Pose tilted = pose(2.2);
    EXPECT_NEAR(tilted.head, -4, 1e-9);
    EXPECT_NEAR(tilted.look.x, -30, 1e-9);
    EXPECT_NEAR(tilted.look.y, 0, 1e-9);

    const Pose squint = pose(10.36);
    EXPECT_NEAR(squint.eyes.x, 1.15, 1e-9);
    EXPECT_NEAR(squint.eyes.y, 0.3, 1e-9);
    EXPECT_NEAR(squint.head, 5, 1e-9);

    // A blink of 1 is the open eye; 0.08 is nearly shut.
    EXPECT_NEAR(pose(4.39).blink, 0.08, 1e-9);
    EXPECT_NEAR(pose(4.0).blink, 1, 1e-9);
}

TEST(IntroMascotMotion, NegativeTimesWrapIntoTheLoop)
{
    // -1 + 14 = 13, so both calls name the same moment.
    EXPECT_EQ(pose(-1), pose(13));
    // Half-way between two keyframes the smoothstep gives half the change.
    EXPECT_NEAR(pose(14 * 0.10).head, -2, 1e-9);
}

} // namespace
} // namespace quillet
