/*
 * Pins how a FocusPlan turns raw numbers into a usable plan and how that plan survives storage.
 * The constructor clamps its minutes and round count, the length getters choose between real
 * minutes and two test overrides, and autoStartsBreak() combines three flags. toJson() keeps the
 * five constructor values, so a plan read back has the other settings at their defaults. Decoding
 * treats bad input in two ways: a number out of range is clamped, while a missing key or wrong
 * type yields no plan.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/focus_plan.h"

namespace quillet {
namespace {

// Serves as both input and expected result in the clamp table. The rows are positional, so
// reordering these fields would silently change what each row means.
struct Minutes {
    int focus, shortBreak, longBreak, rounds;
};

TEST(FocusPlan, InitClampsEveryNumberIntoItsLimits)
{
    // The rows fix the ranges: focus 5 to 120, short break 1 to 30, long break 5 to 60, rounds 2
    // to 8. The two rows sitting on the limits must come back unchanged, so both ends are
    // inclusive. In the last row a long break of 4 rises to 5 and 1 round rises to 2.
    const std::pair<Minutes, Minutes> cases[] = {
        {{0, 0, 0, 0}, {5, 1, 5, 2}},
        {{500, 90, 90, 20}, {120, 30, 60, 8}},
        {{5, 1, 5, 2}, {5, 1, 5, 2}},
        {{120, 30, 60, 8}, {120, 30, 60, 8}},
        {{-7, -1, 4, 1}, {5, 1, 5, 2}},
    };
    for (const auto& [given, expected] : cases) {
        FocusPlan plan(given.focus, given.shortBreak, given.longBreak, given.rounds, true);
        EXPECT_EQ(plan.focusMinutes, expected.focus);
        EXPECT_EQ(plan.shortBreakMinutes, expected.shortBreak);
        EXPECT_EQ(plan.longBreakMinutes, expected.longBreak);
        EXPECT_EQ(plan.roundsPerLongBreak, expected.rounds);
        EXPECT_TRUE(plan.autoStartNext);
        EXPECT_EQ(plan.lead, Duration::seconds(5));
        EXPECT_FALSE(plan.testLength || plan.testMinutes || plan.holdsBreakAfterFocus || plan.repeatsForever);
    }
}

TEST(FocusPlan, StandardIsTwentyFiveFiveFifteenFourRounds)
{
    const FocusPlan& plan = FocusPlan::standard();
    // Compares addresses, not values: standard() must hand out the same object on each call.
    EXPECT_EQ(&plan, &FocusPlan::standard());
    EXPECT_EQ(plan, FocusPlan(25, 5, 15, 4, false));
    EXPECT_EQ(plan.focusLength(), Duration::minutes(25));
    EXPECT_EQ(plan.shortBreakLength(), Duration::minutes(5));
    EXPECT_EQ(plan.longBreakLength(), Duration::minutes(15));
}

TEST(FocusPlan, TestLengthWinsOverTestMinutesWhichWinOverMinutes)
{
    FocusPlan plan = FocusPlan::standard();
    // One focus minute is below the constructor's minimum of 5, yet gives 60 seconds, so test
    // minutes bypass the clamp.
    plan.testMinutes = FocusPlan::TestMinutes {1, 1, 2};
    EXPECT_EQ(plan.focusLength(), Duration::seconds(60));
    EXPECT_EQ(plan.shortBreakLength(), Duration::seconds(60));
    EXPECT_EQ(plan.longBreakLength(), Duration::seconds(120));
    // testMinutes stays set here, which is what shows that testLength takes precedence. The single
    // value replaces all three lengths.
    plan.testLength = Duration::seconds(3);
    EXPECT_EQ(plan.focusLength(), Duration::seconds(3));
    EXPECT_EQ(plan.shortBreakLength(), Duration::seconds(3));
    EXPECT_EQ(plan.longBreakLength(), Duration::seconds(3));
}

TEST(FocusPlan, AutoStartsBreakOnlyWhenNotHeldOrRepeating)
{
    struct Case {
        bool autoStart, holds, forever, expected;
    };
    // repeatsForever wins outright, even with auto-start off and the hold on, as the last row
    // shows. Without it, a break starts by itself when autoStart is set and holds is not.
    const Case cases[] = {
        {false, false, false, false},
        {true, false, false, true},
        {true, true, false, false},
        {false, true, true, true},
    };
    for (const auto& c : cases) {
        FocusPlan plan(25, 5, 15, 4, c.autoStart);
        plan.holdsBreakAfterFocus = c.holds;
        plan.repeatsForever = c.forever;
        EXPECT_EQ(plan.autoStartsBreak(), c.expected) << c.autoStart << c.holds << c.forever;
    }
}

TEST(FocusPlan, PlansDifferingOnlyInLeadAreNotEqual)
{
    FocusPlan other = FocusPlan::standard();
    other.lead = Duration::seconds(6);
    EXPECT_NE(other, FocusPlan::standard());
}

TEST(FocusPlan, StoredFormHasFiveKeysAndDecodesClamped)
{
    FocusPlan plan(50, 10, 20, 3, true);
    // These three settings are moved off their defaults so that any of them leaking into the
    // stored form would break the exact comparison below.
    plan.repeatsForever = true;
    plan.testLength = Duration::seconds(3);
    plan.lead = Duration::seconds(30);
    const auto stored = plan.toJson();
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"focusMinutes": 50, "shortBreakMinutes": 10,
        "longBreakMinutes": 20, "roundsPerLongBreak": 3, "autoStartNext": true})"));
    auto back = FocusPlan::fromJson(stored);
    ASSERT_TRUE(back);
    // The lead of 30 seconds is gone after the round trip; equality with a newly built plan means
    // it is back at 5.
    EXPECT_EQ(*back, FocusPlan(50, 10, 20, 3, true));

    // The round count does not fit a 32-bit int, but it is still an integer, so decoding must
    // accept it and clamp it to 8.
    auto clamped = FocusPlan::fromJson(nlohmann::json::parse(R"({"focusMinutes": 3, "shortBreakMinutes": 5,
        "longBreakMinutes": 15, "roundsPerLongBreak": 99999999999999, "autoStartNext": true})"));
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->focusMinutes, 5);
    EXPECT_EQ(clamped->roundsPerLongBreak, 8);
    EXPECT_TRUE(clamped->autoStartNext);
    EXPECT_EQ(clamped->lead, Duration::seconds(5));
}

TEST(FocusPlan, DecodingNeedsEveryKeyWithItsType)
{
    // In order: last key missing, first key missing, a string for a number, a fraction, a number
    // for a bool, and an array instead of an object. Each text is well-formed JSON, so parse()
    // succeeds and the refusal comes from fromJson().
    const char* bad[] = {
        R"({"focusMinutes": 25, "shortBreakMinutes": 5, "longBreakMinutes": 15, "roundsPerLongBreak": 4})",
        R"({"shortBreakMinutes": 5, "longBreakMinutes": 15, "roundsPerLongBreak": 4, "autoStartNext": false})",
        R"({"focusMinutes": "25", "shortBreakMinutes": 5, "longBreakMinutes": 15, "roundsPerLongBreak": 4, "autoStartNext": false})",
        R"({"focusMinutes": 25.5, "shortBreakMinutes": 5, "longBreakMinutes": 15, "roundsPerLongBreak": 4, "autoStartNext": false})",
        R"({"focusMinutes": 25, "shortBreakMinutes": 5, "longBreakMinutes": 15, "roundsPerLongBreak": 4, "autoStartNext": 1})",
        R"([25, 5, 15, 4, false])",
    };
    for (const char* text : bad) {
        auto plan = FocusPlan::fromJson(nlohmann::json::parse(text));
        EXPECT_FALSE(plan) << text;
    }
}

} // namespace
} // namespace quillet
