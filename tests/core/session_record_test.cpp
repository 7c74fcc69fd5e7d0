/*
 * Checks how a session record compares and how it survives storage as JSON. The tests start from
 * one sample record, change a field or a stored key, and read the result back through fromJson,
 * which returns either a record or an error text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/session_record.h"

namespace quillet {
namespace {

using nlohmann::json;

// The dates lie 600 seconds apart, matching the ten minutes focused, and the goal of 25 minutes is
// missed. Tests that need another state change their own copy.
SessionRecord skippedAfterTenMinutes()
{
    return {2, WallDate {800000000.0}, WallDate {800000600.0}, Duration::minutes(25), Duration::minutes(10),
        PhaseEnding::skipped, std::nullopt};
}

TEST(SessionRecord, ReachedGoalWhenFocusedIsAtLeastTheGoal)
{
    SessionRecord r = skippedAfterTenMinutes();
    EXPECT_FALSE(r.reachedGoal());
    r.focused = r.goal;
    EXPECT_TRUE(r.reachedGoal());
}

TEST(SessionRecord, NoteTakesPartInEquality)
{
    SessionRecord a = skippedAfterTenMinutes();
    SessionRecord b = a;
    EXPECT_EQ(a, b);
    // An empty note is not the same as no note.
    b.note = "";
    EXPECT_NE(a, b);
    a.note = "";
    EXPECT_EQ(a, b);
}

TEST(SessionRecord, StoredFormUsesDateNumbersAndDurationHalves)
{
    SessionRecord r = skippedAfterTenMinutes();
    const json stored = r.toJson();
    const Duration goal = Duration::minutes(25);
    json expected = json::parse(R"({"round": 2, "startedAt": 800000000.0, "endedAt": 800000600.0, "ending": "skipped"})");
    // A duration is stored as an array of its two 64-bit halves, high one first, so no precision
    // is lost to a decimal number.
    expected["goal"] = {goal.high64(), goal.low64()};
    expected["focused"] = {Duration::minutes(10).high64(), Duration::minutes(10).low64()};
    EXPECT_EQ(stored, expected);
    EXPECT_FALSE(stored.contains("note"));
    // Through text, as the store keeps it.
    auto back = SessionRecord::fromJson(json::parse(stored.dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
    EXPECT_FALSE(back->note);
    EXPECT_FALSE(back->toJson().contains("note"));
}

TEST(SessionRecord, RoundTripsNotesEveryEndingAndNegativeDurations)
{
    for (PhaseEnding ending : allCases<PhaseEnding>()) {
        SessionRecord r = skippedAfterTenMinutes();
        r.ending = ending;
        // The quotes and the non-ASCII sign must come through escaping and parsing unchanged.
        r.note = "Wrote the \"intro\" ✍";
        r.focused = -Duration::milliseconds(1); // a wall clock set back must not break the record
        auto back = SessionRecord::fromJson(json::parse(r.toJson().dump()));
        ASSERT_TRUE(back) << toString(ending);
        EXPECT_EQ(*back, r);
    }
}

TEST(SessionRecord, ForcedReadsAsCompletedAndUnknownEndingsFail)
{
    json stored = skippedAfterTenMinutes().toJson();
    stored["ending"] = "forced";
    auto forced = SessionRecord::fromJson(stored);
    ASSERT_TRUE(forced);
    // An old "forced" therefore doesn't round-trip: the record keeps no sign of it.
    EXPECT_EQ(forced->ending, PhaseEnding::completed);

    stored["ending"] = "napped";
    auto unknown = SessionRecord::fromJson(stored);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "Unknown ending napped");
}

TEST(SessionRecord, DecodingRejectsMissingKeysAndWrongTypes)
{
    // A null value here means that the key is removed, not stored as null. A round of 2.5 is
    // refused, not cut to 2, and a duration needs exactly two halves with the low one not
    // negative.
    const std::pair<const char*, json> damage[] = {
        {"round", nullptr},
        {"round", "2"},
        {"round", 2.5},
        {"startedAt", "yesterday"},
        {"endedAt", true},
        {"goal", 1500},
        {"goal", {1, 2, 3}},
        {"focused", {0, -5}},
        {"ending", 3},
        {"note", 7},
    };
    for (const auto& [key, value] : damage) {
        // Starting from a fresh record keeps the damage to one key, so a failure points at that
        // key.
        json stored = skippedAfterTenMinutes().toJson();
        if (value.is_null())
            stored.erase(key);
        else
            stored[key] = value;
        EXPECT_FALSE(SessionRecord::fromJson(stored)) << key << " = " << value.dump();
    }
}

} // namespace
} // namespace quillet
