/*
 * Checks how an effect's frame rate is brought down by its age, heat, Low Power Mode and power
 * source, and when the frame load counts as heavy. EffectPace::make takes all its conditions as
 * arguments and stepDown() gives the next lower rate, so no clock or sensor is needed.
 * FrameLoad::strain also takes the previous strain, because its answer depends on it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/effect_pace.h"

namespace quillet {
namespace {

using H = HeatState;

struct PaceCase {
    int base;
    bool isLong;
    bool settles;
    HeatState heat;
    bool lowPower;
    std::optional<bool> onBattery;
    double elapsed;
    EffectPace expected;
};

TEST(EffectPace, RateFromBaseAgeAndConditions)
{
    // Power source is a three-way value. Unknown gets the mains cap of 30, not the battery cap of
    // 20.
    const std::optional<bool> ac = false, battery = true, unknown = std::nullopt;
    // The order of the rules shows in the long, settling effect at 60 under fair heat on battery.
    // At 20 s the age cap makes it 20 and the ladder then steps it to 15; stepping first would
    // give 30, then 20. Caps only lower a rate, so 24 stays 24 under a cap of 30, while the floor
    // of 15 lifts even a base of 0.
    const PaceCase cases[] = {
        // The floor.
        {10, false, false, H::nominal, false, ac, 0, {15, false}},
        {15, false, false, H::nominal, false, ac, 0, {15, false}},
        {16, false, false, H::nominal, false, ac, 0, {16, false}},
        {0, true, true, H::nominal, false, ac, 30, {15, false}},
        // Settling: capped from 20 s, by the power source.
        {60, true, true, H::nominal, false, ac, 19.9, {60, false}},
        {60, true, true, H::nominal, false, ac, 20, {30, false}},
        {60, true, true, H::nominal, false, unknown, 20, {30, false}},
        {60, true, true, H::nominal, false, battery, 19.9, {60, false}},
        {60, true, true, H::nominal, false, battery, 20, {20, false}},
        {24, true, true, H::nominal, false, ac, 25, {24, false}},
        // Not settling, or not long: never capped by age.
        {60, true, false, H::nominal, false, battery, 600, {60, false}},
        {120, false, true, H::nominal, false, battery, 600, {120, false}},
        // Fair heat steps a long effect down the ladder, a short one not at all.
        {24, true, false, H::fair, false, ac, 0, {20, false}},
        {31, true, false, H::fair, false, ac, 0, {30, false}},
        {61, true, false, H::fair, false, ac, 0, {60, false}},
        {60, true, true, H::fair, false, battery, 0, {30, false}},
        {60, true, true, H::fair, false, battery, 20, {15, false}},
        {120, false, false, H::fair, false, ac, 0, {120, false}},
        // Low Power Mode caps every effect at 30.
        {24, false, false, H::nominal, true, ac, 0, {24, false}},
        {60, false, false, H::nominal, true, ac, 0, {30, false}},
        {120, false, false, H::nominal, true, ac, 0, {30, false}},
        // Serious and critical heat: the floor, and critical ends the effect.
        {120, false, false, H::serious, false, ac, 0, {15, false}},
        {60, true, true, H::serious, true, battery, 30, {15, false}},
        {60, false, false, H::critical, false, ac, 0, {15, true}},
    };
    for (const PaceCase& c : cases) {
        const PowerConditions conditions {c.heat, c.lowPower, c.onBattery};
        EXPECT_EQ(EffectPace::make(c.base, c.isLong, c.settles, conditions, c.elapsed), c.expected)
            << "base " << c.base << " long " << c.isLong << " settles " << c.settles << " at "
            << conditions.description() << " after " << c.elapsed << " s";
    }
}

TEST(EffectPace, StepDownLadder)
{
    // The rungs are 120, 60, 30, 20 and 15. The result is the highest rung strictly below the
    // rate, so 61 gives 60 but 60 gives 30. From 15 down there is no lower rung, and the answer
    // stays 15.
    const std::pair<int, int> cases[] = {
        {120, 60}, {61, 60}, {60, 30}, {31, 30}, {30, 20}, {21, 20}, {20, 15}, {15, 15}, {1, 15}, {0, 15},
    };
    for (const auto& [rate, expected] : cases)
        EXPECT_EQ(EffectPace::stepDown(rate), expected) << rate;
}

TEST(FrameLoad, HeavyAboveTheLimitsAndStaysHeavyDownToTheLowerOnes)
{
    struct Case {
        FrameLoad load;
        MacStrain previous;
        MacStrain expected;
    };
    // Either share alone can make the load heavy: above 0.6 for the GPU or above 0.08 for skipped
    // frames, with the limits themselves still fine. Once heavy, 0.45 or 0.03 is enough to stay
    // so, and it ends at 0.4 and 0.02. The gap keeps a load that hovers near one limit from
    // flipping back and forth.
    const Case cases[] = {
        {FrameLoad::idle(), MacStrain::none, MacStrain::none},
        {FrameLoad::idle(), MacStrain::some, MacStrain::none},
        {FrameLoad::idle(), MacStrain::heavy, MacStrain::none},
        {{0.6, 0}, MacStrain::none, MacStrain::none},
        {{0.61, 0}, MacStrain::none, MacStrain::heavy},
        {{0.61, 0}, MacStrain::some, MacStrain::heavy},
        {{0.45, 0}, MacStrain::heavy, MacStrain::heavy},
        {{0.4, 0}, MacStrain::heavy, MacStrain::none},
        {{0, 0.08}, MacStrain::none, MacStrain::none},
        {{0, 0.09}, MacStrain::none, MacStrain::heavy},
        {{0, 0.03}, MacStrain::heavy, MacStrain::heavy},
        {{0.4, 0.02}, MacStrain::heavy, MacStrain::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.load.strain(c.previous), c.expected)
            << c.load.gpuShare << " / " << c.load.skippedShare << " after " << toString(c.previous);
}

} // namespace
} // namespace quillet
