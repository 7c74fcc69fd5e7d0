/*
 * Checks the path of usage data from JSON value to stored record. Values are decoded into a flag,
 * a whole number or a word, counts and context turn into property maps, and a record joins an
 * event with its context. The remaining tests cover the two helpers for event IDs and for short
 * text codes.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/usage_event.h"
#include "core/usage_text.h"

namespace quillet {
namespace {

using nlohmann::json;

TEST(UsageValue, DecodesFlagThenWholeThenWord)
{
    // The JSON type decides and nothing is converted: "3" in quotes stays a word, and 3.5 is
    // refused, not rounded. 2^62 still fits, 2^63 does not.
    struct Row {
        const char* json;
        std::optional<UsageValue> value;
    } rows[] = {
        {"true", usageFlag(true)},
        {"3", usageWhole(3)},
        {"\"3\"", usageWord("3")},
        {"4611686018427387904", usageWhole(std::int64_t(1) << 62)},
        {"9223372036854775808", std::nullopt}, // past int64
        {"3.5", std::nullopt},
        {"null", std::nullopt},
        {"[]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(usageValueFromJson(json::parse(row.json)), row.value) << row.json;
    EXPECT_EQ(usageValueJson(usageFlag(true)).dump(), "true");
    EXPECT_EQ(usageValueJson(usageWhole(3)).dump(), "3");
}

// Fixed settings apart from the effect. The values are given by position, so their order must
// follow the fields of UsageSettings.
UsageSettings someSettings(std::string effect)
{
    return {UsageMode::pomodoro, 25, 5, std::move(effect), true, false, true, true, false, true, UsageRecording::allowed};
}

TEST(DailyCounts, ReportsKnownPlaysAndTheSettings)
{
    DailyCounts counts;
    counts.breaksFinished = 1;
    counts.breaksEsc = 2;
    counts.breaksSkipped = 3;
    counts.focusRounds = 4;
    counts.effectFallbacks = 5;
    // Only snowfall gets through, as played_snowfall: wildfire has a count of zero, and bogus is
    // not a known effect.
    counts.effects = {{"snowfall", 2}, {"wildfire", 0}, {"bogus", 5}};
    // An effect name that is not known is reported as "other", so the stored word itself does not
    // leave in the report.
    counts.settings = someSettings("retired");
    const UsageProperties expected {
        {"breaks_finished", usageWhole(1)},
        {"breaks_esc", usageWhole(2)},
        {"breaks_skipped", usageWhole(3)},
        {"focus_rounds", usageWhole(4)},
        {"effect_fallbacks", usageWhole(5)},
        {"played_snowfall", usageWhole(2)},
        {"mode", usageWord("pomodoro")},
        {"work_minutes", usageWhole(25)},
        {"break_minutes", usageWhole(5)},
        {"effect", usageWord("other")},
        {"smart_pause", usageFlag(true)},
        {"auto_start", usageFlag(false)},
        {"open_at_login", usageFlag(true)},
        {"sound", usageFlag(true)},
        {"notch_line", usageFlag(false)},
        {"companion", usageFlag(true)},
        {"screen_recording", usageWord("allowed")},
    };
    EXPECT_EQ(counts.reportProperties(), expected);

    for (const char* word : {"random", "off", "codeRain"})
        EXPECT_EQ(someSettings(word).reportProperties().at("effect"), usageWord(word));

    counts.settings.reset();
    // Without settings, the five counters and played_snowfall remain.
    EXPECT_EQ(counts.reportProperties().size(), 6u);
}

TEST(UsageContext, LeavesOutAnEmptyRegionOnly)
{
    UsageContext context {"1.4.2", "142", "12", false, 2, "de", "", false};
    const auto properties = context.reportProperties();
    EXPECT_FALSE(properties.contains("region"));
    EXPECT_EQ(properties.size(), 10u);
    EXPECT_EQ(properties.at("$os"), usageWord("Linux"));
    EXPECT_EQ(properties.at("$geoip_disable"), usageFlag(true));
    EXPECT_EQ(properties.at("displays"), usageWhole(2));
    context.region = "DE";
    EXPECT_EQ(context.reportProperties().at("region"), usageWord("DE"));
}

TEST(UsageRecord, TakesTheEventsPropertiesOverTheContext)
{
    const UsageContext context {"1.0", "1", "12", false, 1, "en", "US", false};
    // The event adds origin and the context adds language. The .9 is cut off and not rounded up,
    // so the record's time is 1767256200.
    const auto record
        = UsageRecord::make(UsageEvent::firstLaunch(UsageOrigin::isNew), WallDate::fromUnix(1767256200.9), context, {});
    EXPECT_EQ(record.name, "First Launch");
    EXPECT_EQ(record.time, 1767256200);
    EXPECT_EQ(record.properties.at("origin"), usageWord("new"));
    EXPECT_EQ(record.properties.at("language"), usageWord("en"));
    EXPECT_EQ(UsageRecord::fromStored(json::parse(record.stored().dump())), record);
}

TEST(EventId, IsATimeOrderedVersion7Uuid)
{
    std::array<std::uint8_t, 16> bytes {};
    // Counting bytes make it visible where each one lands in the ID.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i);
    // The first 48 bits are the time in milliseconds, and bytes 6 to 15 come from the input. Two
    // of them give up bits to fixed marks: 06 becomes 76 for the version and 08 becomes 88 for the
    // variant.
    EXPECT_EQ(makeEventID(1767256200, bytes), "019b78ad-9340-7607-8809-0a0b0c0d0e0f");
    // A time before 1970 is held at zero.
    EXPECT_TRUE(makeEventID(-5, bytes).starts_with("00000000-0000-7"));

    // A fixed seed, so each run sees the same bytes.
    std::mt19937 random(7);
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        for (auto& b : bytes)
            b = std::uint8_t(random());
        const std::string id = makeEventID(1767256200.123, bytes);
        // Asserted first, because the next lines index into the text.
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id[14], '7');
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        // 93bb is 9340 plus 7b, which is 123 in decimal, the milliseconds in the time.
        EXPECT_EQ(id.substr(0, 13), "019b78ad-93bb"); // the same millisecond
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 1000u);
    // With equal random bytes, one millisecond is enough to order the IDs as text.
    EXPECT_LT(makeEventID(1767256200.001, {}), makeEventID(1767256200.002, {}));
}

// Twelve characters are kept and thirteen give an empty result: a text that does not qualify is
// dropped whole, never shortened. Spaces, brackets and non-ASCII bytes disqualify it too.
TEST(SanitizeUsageText, KeepsShortPlainCodesOnly)
{
    struct Row {
        std::optional<std::string> text;
        std::string kept;
    } rows[] = {
        {"26.1.2", "26.1.2"},
        {"en", "en"},
        {"1.0 beta", ""},
        {"(1)", ""},
        {"abcdefghijkl", "abcdefghijkl"},
        {"abcdefghijklm", ""},
        {"\xc3\xa9", ""},
        {std::nullopt, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(sanitizeUsageText(row.text), row.kept) << row.text.value_or("(none)");
}

} // namespace
} // namespace quillet
