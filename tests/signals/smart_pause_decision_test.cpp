/*
 * Calls SmartPause's static functions with hand-built readings, so no timer, device or clock takes
 * part. One table pins what becomes of an effect (play, wait, skip for a call, hold for the
 * break), a second how long until the next look at the user, and the last test the text of a
 * duration. Both tables build readings from User, whose defaults describe somebody idle for ten
 * minutes.
 */
#include <gtest/gtest.h>

#include "signals/smart_pause.h"

namespace quillet {
namespace {

using Kind = SmartPause::Decision::Kind;
constexpr auto ms = Duration::milliseconds;
constexpr auto s = Duration::seconds;

struct User {
    bool call = false;
    bool speechOnly = false;
    Duration sinceTyping = s(600);
    Duration sinceClicking = s(600);
    bool video = false;

    // Filled by position, so the order must follow Reading's fields. The fifth value stays zero in
    // every row.
    SmartPause::Reading reading() const { return {call, speechOnly, sinceTyping, sinceClicking, s(0), video}; }
};

struct DecisionRow {
    const char* name;
    User user;
    Duration waited;
    bool breakRunning;
    SmartPause::Decision expected;
};

class DecisionRule : public ::testing::TestWithParam<DecisionRow> {};

TEST_P(DecisionRule, Decides)
{
    const DecisionRow& row = GetParam();
    EXPECT_EQ(SmartPause::decide(row.user.reading(), row.waited, row.breakRunning), row.expected);
}

const WaitReasons typing {WaitReason::typing};
const WaitReasons clicking {WaitReason::clicking};
const WaitReasons both {WaitReason::typing, WaitReason::clicking};

// Rows sit on both sides of each edge. A key press 2999 ms old holds the effect, one 3 s old does
// not. A wait of 119999 ms goes on, while 120 s ends it, with atBreak outside a break and play
// inside one. A call is decided first, so it still gives skipForCall after 200 s.
INSTANTIATE_TEST_SUITE_P(Rows, DecisionRule,
    ::testing::Values(
        DecisionRow {"nobody", {}, s(0), false, {Kind::play, {}}},
        DecisionRow {"aCallWinsOverTyping", {true, false, s(0), s(0)}, s(0), false, {Kind::skipForCall, {}}},
        DecisionRow {"aCallAtTheLimit", {true, false, s(0)}, s(200), true, {Kind::skipForCall, {}}},
        DecisionRow {"typingJustInsideTheWindow", {false, false, ms(2999)}, s(0), false, {Kind::wait, typing}},
        DecisionRow {"typingJustOutside", {false, false, s(3)}, s(0), false, {Kind::play, {}}},
        DecisionRow {"clicking", {false, false, s(9), ms(100)}, s(0), false, {Kind::wait, clicking}},
        DecisionRow {"clickingJustOutside", {false, false, s(9), s(3)}, s(0), false, {Kind::play, {}}},
        DecisionRow {"typingAndClicking", {false, false, s(1), s(2)}, s(0), false, {Kind::wait, both}},
        DecisionRow {"dictationCountsAsTyping", {false, true}, s(0), false, {Kind::wait, typing}},
        DecisionRow {"dictationAndClicking", {false, true, s(600), s(1)}, s(0), false, {Kind::wait, both}},
        DecisionRow {"videoAloneDoesNotHold", {false, false, s(600), s(600), true}, s(0), false, {Kind::play, {}}},
        DecisionRow {"stillWithinTheLimit", {false, false, s(0)}, ms(119999), false, {Kind::wait, typing}},
        DecisionRow {"limitOutsideABreak", {false, false, s(0)}, s(120), false, {Kind::atBreak, {}}},
        DecisionRow {"limitInABreak", {false, false, s(0)}, s(120), true, {Kind::play, {}}},
        DecisionRow {"freeAfterTheLimit", {}, s(300), false, {Kind::play, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LookRow {
    const char* name;
    User user;
    Duration waited;
    Duration expected;
};

class LookInterval : public ::testing::TestWithParam<LookRow> {};

TEST_P(LookInterval, IsBounded)
{
    const LookRow& row = GetParam();
    EXPECT_EQ(SmartPause::lookInterval(row.user.reading(), row.waited), row.expected);
}

// The result is the smaller of what is left of the latest input's 3 s window and of the 120 s
// limit, but at least 250 ms. A key press 2900 ms old leaves 100 ms, raised to 250. After waiting
// 119500 ms, the limit's 500 ms beat a fresh key's 3 s. Dictation uses 5 s in place of the window.
INSTANTIATE_TEST_SUITE_P(Rows, LookInterval,
    ::testing::Values(
        // The key press leaves the 3 s window 1 s from now.
        LookRow {"keyTwoSecondsAgo", {false, false, s(2)}, s(0), s(1)},
        LookRow {"keyJustNow", {false, false, s(0)}, s(0), s(3)},
        LookRow {"theLatestInputDecides", {false, false, s(2), ms(500)}, s(0), ms(2500)},
        LookRow {"neverBelowAQuarterSecond", {false, false, ms(2900)}, s(0), ms(250)},
        LookRow {"dictationLooksEveryFiveSeconds", {false, true, s(0)}, s(0), s(5)},
        LookRow {"dictationNearTheLimit", {false, true}, s(118), s(2)},
        LookRow {"typingNearTheLimit", {false, false, s(0)}, ms(119500), ms(500)},
        LookRow {"limitAlmostReached", {false, false, s(0)}, ms(119900), ms(250)},
        LookRow {"pastTheLimit", {false, false, s(0)}, s(130), ms(250)}),
    [](const auto& info) { return std::string(info.param.name); });

// Fractions are cut off, not rounded. Minutes do not carry into hours: 3725 s is 62 * 60 + 5. A
// negative duration reads as zero.
TEST(SmartPauseDurationText, WholeMinutesAndSecondsWithZeroUnitsLeftOut)
{
    EXPECT_EQ(SmartPause::durationText(s(0)), QStringLiteral("0s"));
    EXPECT_EQ(SmartPause::durationText(ms(59999)), QStringLiteral("59s"));
    EXPECT_EQ(SmartPause::durationText(s(180)), QStringLiteral("3m"));
    EXPECT_EQ(SmartPause::durationText(ms(185900)), QStringLiteral("3m 5s"));
    EXPECT_EQ(SmartPause::durationText(s(3725)), QStringLiteral("62m 5s"));
    EXPECT_EQ(SmartPause::durationText(s(-4)), QStringLiteral("0s"));
}

} // namespace
} // namespace quillet
