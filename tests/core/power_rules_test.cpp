/*
 * Checks the rules that turn power, heat, memory and processor readings into one strain rating.
 * Heat comes either from a raw thermal state number or from thermal zones with trip points, and
 * the processor share comes from tick counters recorded over time. MacStrainRule::rating then
 * takes the worst of these parts. The tables sit right on the thresholds, with one value just
 * below and one exactly at each limit, so a comparison changed from at-least to more-than shows up
 * at once.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/power_conditions.h"
#include "core/processor_load.h"
#include "core/thermal_zone.h"

namespace quillet {
namespace {

using H = HeatState;
using M = MemoryPressure;
using S = MacStrain;

TEST(HeatState, FromTheThermalStateAnythingUnknownIsFair)
{
    const std::pair<int, HeatState> cases[] = {
        {0, H::nominal}, {1, H::fair}, {2, H::serious}, {3, H::critical}, {4, H::fair}, {-1, H::fair}, {99, H::fair},
    };
    for (const auto& [raw, heat] : cases)
        EXPECT_EQ(heatStateFromThermalState(raw), heat) << raw;
    // The rating and the choice among zones look for the greatest value, so the enumerators must
    // stay ordered from mild to severe.
    EXPECT_LT(H::fair, H::serious);
    EXPECT_EQ(macStrainFromRaw(2), S::heavy);
    // An unknown raw strain gives nothing, unlike an unknown thermal state, which gives fair.
    EXPECT_EQ(macStrainFromRaw(3), std::nullopt);
    EXPECT_EQ(fromString<MemoryPressure>("low"), M::low);
}

TEST(PowerConditions, Description)
{
    // The three conditions are the heat, Low Power Mode and whether the machine runs on battery.
    struct Case {
        PowerConditions conditions;
        const char* text;
    };
    const Case cases[] = {
        {{H::nominal, false, false}, "heat nominal, Low Power Mode off, on AC power"},
        {{H::serious, true, true}, "heat serious, Low Power Mode on, on battery"},
        {PowerConditions::standard(), "heat nominal, Low Power Mode off, power source unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.conditions.description(), c.text);
}

TEST(MacStrain, RatingIsTheGreatestPart)
{
    struct Case {
        PowerConditions conditions;
        MemoryPressure memory;
        std::optional<double> share;
        MacStrain expected;
    };
    // The share counts as some strain from 0.6 and as heavy from 0.8. The parts do not add up:
    // fair heat together with Low Power Mode is still only some. A missing share adds nothing, and
    // the last row is heavy through its share of 0.85 alone.
    const Case cases[] = {
        {{}, M::normal, std::nullopt, S::none},
        {{}, M::normal, 0.59, S::none},
        {{}, M::normal, 0.6, S::some},
        {{}, M::normal, 0.79, S::some},
        {{}, M::normal, 0.8, S::heavy},
        {{H::nominal, false, true}, M::normal, std::nullopt, S::none}, // battery alone
        {{H::nominal, true, false}, M::normal, std::nullopt, S::some},
        {{H::fair, true, false}, M::normal, std::nullopt, S::some},
        {{H::fair, false, false}, M::normal, std::nullopt, S::some},
        {{H::serious, true, false}, M::normal, std::nullopt, S::heavy},
        {{H::critical, false, false}, M::normal, 0.1, S::heavy},
        {{}, M::low, std::nullopt, S::some},
        {{}, M::critical, 0.1, S::heavy},
        {{H::fair, false, false}, M::low, 0.85, S::heavy},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacStrainRule::rating(c.conditions, c.memory, c.share), c.expected)
            << c.conditions.description() << ", memory " << toString(c.memory) << ", share "
            << (c.share ? std::to_string(*c.share) : "none");
}

// Ticks hold user, system, idle and nice in that order, so only the user count is busy here.
ProcessorLoad::Ticks busy(std::uint32_t user, std::uint32_t idle) { return {user, 0, idle, 0}; }

TEST(ProcessorLoad, IsDueEvery2sOrWhenTheClockWentBack)
{
    ProcessorLoad load;
    // With no reading yet, a reading is due at any time.
    EXPECT_TRUE(load.isDue(100));
    load.record({}, 100);
    EXPECT_FALSE(load.isDue(100));
    EXPECT_FALSE(load.isDue(101.99));
    EXPECT_TRUE(load.isDue(102));
    // A time before the last reading counts as due. Otherwise a clock set back would stop the
    // readings until it had caught up again.
    EXPECT_TRUE(load.isDue(99.9));
}

TEST(ProcessorLoad, ShareNeeds8sOfReadings)
{
    ProcessorLoad load;
    // 70 % busy: 70 busy ticks, 30 idle ones every 2 s.
    for (int i = 0; i <= 3; ++i)
        load.record(busy(std::uint32_t(70 * i), std::uint32_t(30 * i)), 2.0 * i);
    EXPECT_EQ(load.busyShare(), std::nullopt) << "6 s of readings";
    // This fifth reading stretches the span from 6 s to 8 s. The share is taken between the first
    // and the last reading: 280 busy ticks out of 280 + 120 is 0.7.
    load.record(busy(280, 120), 8);
    ASSERT_TRUE(load.busyShare());
    EXPECT_DOUBLE_EQ(*load.busyShare(), 0.7);
    // 0.7 lies between the limits 0.6 and 0.8.
    EXPECT_EQ(MacStrainRule::rating({}, M::normal, load.busyShare()), S::some);
}

TEST(ProcessorLoad, KeepsAWindowOf10To12s)
{
    ProcessorLoad load;
    // The readings cover 40 s, so old ones must have been dropped from the front to meet the
    // bounds below.
    for (int i = 0; i <= 20; ++i)
        load.record(busy(std::uint32_t(i), 0), 2.0 * i);
    ASSERT_GE(load.readings.size(), 3u);
    const double span = load.readings.back().first - load.readings.front().first;
    EXPECT_GE(span, 10);
    EXPECT_LE(span, 12);
}

TEST(ProcessorLoad, ReadingsStartOverAfterAGapOrWhenTheClockWentBack)
{
    struct Case {
        double next;
        std::size_t expectedCount;
    };
    // The last reading before each case is at 10 s. A gap of exactly 4 s still joins on, so 14
    // makes four readings, while 14.01 and the earlier 9.5 leave only themselves.
    const Case cases[] = {{14, 4}, {14.01, 1}, {9.5, 1}, {11, 4}};
    for (const Case& c : cases) {
        ProcessorLoad load;
        for (double t : {0.0, 5.0, 10.0})
            load.record({}, t);
        ASSERT_EQ(load.readings.size(), 1u) << "5 s gaps start over each time";
        load.readings.clear();
        // The step from 6 to 10 is itself a 4 s gap and must not start over, or the counts of four
        // below could not be reached.
        for (double t : {4.0, 6.0, 10.0})
            load.record({}, t);
        load.record({}, c.next);
        EXPECT_EQ(load.readings.size(), c.expectedCount) << c.next;
    }
}

TEST(ProcessorLoad, CountersThatWrapStillGiveTheirSmallDifference)
{
    // The first three counters stand just short of the 32-bit limit. Unsigned subtraction wraps as
    // well, so 0x50 − 0xFFFFFFF0 is 0x60, or 96. In a wider or signed type the same difference
    // would be hugely negative.
    const ProcessorLoad::Ticks before {0xFFFF'FFF0u, 0xFFFF'FFFFu, 0xFFFF'FF00u, 7};
    ProcessorLoad load;
    for (double t : {0.0, 2.0, 4.0, 6.0})
        load.record(before, t);
    // user +96, system +4 and idle +356, each across the wrap; nice unchanged.
    load.record({0x50u, 0x3u, 0x64u, 7}, 8);
    ASSERT_TRUE(load.busyShare());
    // Busy is 96 + 4 = 100 out of 96 + 4 + 356 = 456 ticks.
    EXPECT_DOUBLE_EQ(*load.busyShare(), 100.0 / 456.0);
}

TEST(ProcessorLoad, NoShareWhenNothingCounted)
{
    ProcessorLoad load;
    load.record(busy(5, 5), 0);
    // The 8 s span is long enough here, but the total difference is 0, and there must be no share
    // instead of 0 / 0.
    for (double t : {2.0, 4.0, 6.0, 8.0})
        load.record(busy(5, 5), t);
    EXPECT_EQ(load.busyShare(), std::nullopt);
}

TEST(ThermalZone, HeatAgainstTheZonesTripPoints)
{
    constexpr auto none = std::nullopt;
    struct Case {
        ThermalZone zone;
        HeatState expected;
    };
    // Temperatures and trip points are in thousandths of a degree Celsius, so 85'000 is 85 °C. The
    // leading true marks a zone whose temperature could be read.
    const auto at = [](long temperature, std::optional<long> passive, std::optional<long> hot,
                        std::optional<long> critical) { return ThermalZone {true, temperature, passive, hot, critical}; };
    const Case cases[] = {
        // All three trips: fair 10 °C below passive, serious from passive, critical from hot.
        {at(40'000, 85'000, 95'000, 105'000), H::nominal},
        {at(74'999, 85'000, 95'000, 105'000), H::nominal},
        {at(75'000, 85'000, 95'000, 105'000), H::fair},
        {at(84'999, 85'000, 95'000, 105'000), H::fair},
        {at(85'000, 85'000, 95'000, 105'000), H::serious},
        {at(94'999, 85'000, 95'000, 105'000), H::serious},
        {at(95'000, 85'000, 95'000, 105'000), H::critical},
        // No hot trip: critical 5 °C below the critical trip.
        {at(99'999, 85'000, none, 105'000), H::serious},
        {at(100'000, 85'000, none, 105'000), H::critical},
        // Only a critical trip: nothing short of critical.
        {at(94'999, none, none, 100'000), H::nominal},
        {at(95'000, none, none, 100'000), H::critical},
        // Only a hot trip.
        {at(89'999, none, 90'000, none), H::nominal},
        {at(90'000, none, 90'000, none), H::critical},
        // No trips: fixed 80, 90 and 95 °C.
        {at(79'999, none, none, none), H::nominal},
        {at(80'000, none, none, none), H::fair},
        {at(89'999, none, none, none), H::fair},
        {at(90'000, none, none, none), H::serious},
        {at(94'999, none, none, none), H::serious},
        {at(95'000, none, none, none), H::critical},
        // A zone that exists but cannot be read.
        {ThermalZone {false, 0, 85'000, none, none}, H::fair},
        {ThermalZone {false, 0, none, none, none}, H::fair},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.zone.heat(), c.expected) << c.zone.temperature;
}

TEST(ThermalZone, TheHottestVerdictOfAllZonesCountsAndNoZoneIsNominal)
{
    // Having no zone at all is nominal, while a zone that cannot be read is fair; the two must not
    // be confused.
    EXPECT_EQ(ThermalZone::heat({}), H::nominal);
    const std::vector<ThermalZone> zones {
        {true, 99'000, std::nullopt, std::nullopt, 120'000}, // hot, but far from its trip
        {true, 70'000, 65'000, std::nullopt, 90'000}, // cooler, yet past its passive trip
        {true, 82'000, std::nullopt, std::nullopt, std::nullopt}, // no trips, fair
    };
    // The zones rate nominal, serious and fair. The first is the warmest in degrees, yet 99 °C
    // stays below its limit of 120 − 5 = 115 °C, so picking the highest temperature would give the
    // wrong answer.
    EXPECT_EQ(ThermalZone::heat(zones), H::serious);
}

} // namespace
} // namespace quillet
