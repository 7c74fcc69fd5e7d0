/*
 * Writes a usage state to JSON text, reads it back, and checks that damaged text gives no state at
 * all instead of a partial one. The round trip starts from a state with its optional parts unset
 * and then fills them in, so both forms are covered. The refusal and read-back tests put a
 * hand-written `today` object into an otherwise valid shell. Decoding uses one fixed UTC calendar,
 * so results don't depend on the machine's time zone.
 */
#include <gtest/gtest.h>

#include "core/usage_state.h"

namespace quillet {
namespace {

const DayCalendar utc = DayCalendar::fixed(0);

TEST(UsageState, RoundTripsAndLeavesOutWhatIsNotSet)
{
    UsageState state;
    state.queue.push_back({"First Launch", 1767256200, "019b78ad-9340-7607-8809-0a0b0c0d0e0f",
        {{"origin", usageWord("new")}, {"displays", usageWhole(2)}, {"dev", usageFlag(false)}}});
    const std::string bytes = state.encoded();
    // An unset optional has to be missing as a key, not written as null. The search covers the
    // whole text, so the event above must not contain these words itself.
    EXPECT_EQ(bytes.find("today"), std::string::npos);
    EXPECT_EQ(bytes.find("lastSentAt"), std::string::npos);
    EXPECT_TRUE(bytes.starts_with(R"({"version":1,"queue":[{"name":"First Launch","time":1767256200,)")) << bytes;
    EXPECT_EQ(UsageState::decoded(bytes, utc), state);

    DailyCounts today;
    today.began = WallDate {0};
    today.effects = {{"snowfall", 1}};
    today.settings = UsageSettings {};
    state.today = today;
    state.lastSent = state.queue;
    state.lastSentAt = WallDate {12.25};
    EXPECT_EQ(UsageState::decoded(state.encoded(), utc), state);
    // 0 is the first instant of 2001 in UTC.
    EXPECT_EQ(UsageState::decoded(state.encoded(), utc)->today->began.unixTime(), 978307200.0);
}

std::string withToday(const std::string& today)
{
    return R"({"version":1,"queue":[],"lastSent":[],"today":)" + today + "}";
}

// `effects` is left out of the shared counters so that one damaged case can omit it and the others
// can add their own.
const std::string kCounters = R"("breaksFinished":0,"breaksEsc":0,"breaksSkipped":0,"focusRounds":0,"effectFallbacks":0)";

TEST(UsageState, AnythingButAWholeVersion1StateIsNone)
{
    const std::string damaged[] = {
        R"({"version":2,"queue":[],"lastSent":[]})",
        R"({"queue":[],"lastSent":[]})",
        R"({"version":1,"lastSent":[]})",
        R"({"version":1,"queue":[],"lastSent":[{"name":"x"}]})",
        R"({"version":1,"queue":[],"lastSent":[],"lastSentAt":"soon"})",
        withToday(R"({"began":0,)" + kCounters + "}"),                            // no effects
        withToday(R"({"began":1e300,)" + kCounters + R"(,"effects":{}})"),        // a day no calendar places
        withToday(R"({"began":0,)" + kCounters + R"(,"effects":{"snowfall":1.5}})"),
        withToday(R"({"began":0,)" + kCounters + R"(,"effects":{},"settings":{}})"),
        R"({"version":1,"queue":[)",
        "[]",
        "",
    };
    for (const std::string& bytes : damaged)
        EXPECT_FALSE(UsageState::decoded(bytes, utc)) << bytes;
}

TEST(UsageState, ADayWithoutSettingsAndAFullCounterReadBack)
{
    // 9223372036854775807 is INT64_MAX and lies above 2^53, so a reader that went through double
    // would round it and fail here.
    const auto state = UsageState::decoded(
        withToday(R"({"began":5,"breaksFinished":9223372036854775807,"breaksEsc":0,"breaksSkipped":0,)"
                  R"("focusRounds":0,"effectFallbacks":0,"effects":{}})"),
        utc);
    ASSERT_TRUE(state && state->today);
    EXPECT_FALSE(state->today->settings);
    EXPECT_EQ(state->today->breaksFinished, INT64_MAX);
    // A plain increment would overflow a signed integer, which is undefined, so the counter has to
    // stay at its maximum.
    EXPECT_EQ(saturatingIncrement(state->today->breaksFinished), INT64_MAX);
}

} // namespace
} // namespace quillet
