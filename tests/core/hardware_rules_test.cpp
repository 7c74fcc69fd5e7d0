/*
 * Checks the chain from machine facts to drawing effort. FanRule turns a model code and an
 * optional fan count into a FanVerdict, HardwareProfile combines that verdict with the memory size
 * into a tier and its reason, and EffectBudget turns the profile plus display headroom into a
 * colour depth and a flag. The tables concentrate on the edges where an answer flips: zero against
 * unreadable fan counts, memory at exactly 8 GiB, and headroom at 1.2.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/effect_budget.h"
#include "core/fan_rule.h"
#include "core/hardware_profile.h"

namespace quillet {
namespace {

using Basis = FanVerdict::Basis;
// The unsigned 64-bit literal matters because the sizes built from it, such as 32 * kGiB, exceed
// 32 bits.
constexpr std::uint64_t kGiB = 1ull << 30;

TEST(FanRule, TablesHoldEveryModelOnceAndDoNotOverlap)
{
    // The exact sizes are pinned, so adding or removing a model in either table means updating
    // these numbers too.
    EXPECT_EQ(FanRule::fanlessModels().size(), 10u);
    EXPECT_EQ(FanRule::fanCooledModels().size(), 55u);
    // One direction is enough: a model in both tables would be met while walking either of them.
    for (const std::string& model : FanRule::fanlessModels())
        EXPECT_FALSE(FanRule::fanCooledModels().contains(model)) << model;
}

TEST(FanRule, VerdictByModelAndMachineCount)
{
    struct Case {
        const char* model;
        std::optional<int> count;
        FanVerdict expected;
    };
    // Expected values read as has-a-fan, where the answer came from, and whether the machine
    // contradicts the table. The contradiction concerns presence, not number: counts of 1 and 2
    // both agree with a fan-cooled entry. An empty count means unreadable and must not be treated
    // as 0.
    const Case cases[] = {
        // Known fan-cooled: the table wins; a count of 0 disagrees.
        {"Mac15,3", 2, {true, Basis::knownModel, false}},
        {"Mac15,3", 0, {true, Basis::knownModel, true}},
        {"Mac15,3", std::nullopt, {true, Basis::knownModel, false}},
        {"Mac14,8", 1, {true, Basis::knownModel, false}},
        // Known fanless: any fan the machine reports disagrees; unreadable does not.
        {"Mac14,2", 2, {false, Basis::knownModel, true}},
        {"Mac14,2", 0, {false, Basis::knownModel, false}},
        {"MacBookAir10,1", std::nullopt, {false, Basis::knownModel, false}},
        // Unlisted: the machine decides, or no fan when it cannot say.
        {"unknown", 1, {true, Basis::readFromMachine, false}},
        {"unknown", 0, {false, Basis::readFromMachine, false}},
        {"unknown", std::nullopt, {false, Basis::assumedUnknownModel, false}},
        // Exact and case-sensitive.
        {"mac15,3", 3, {true, Basis::readFromMachine, false}},
        {"Mac15,3 ", std::nullopt, {false, Basis::assumedUnknownModel, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FanRule::verdict(c.model, c.count), c.expected)
            << c.model << " count " << (c.count ? std::to_string(*c.count) : "none");
}

TEST(FanVerdict, Descriptions)
{
    // The extra parentheses are required: the preprocessor does not treat braces as grouping, so
    // the commas inside would otherwise split the macro's arguments.
    EXPECT_EQ((FanVerdict {true, Basis::knownModel, true}).description(),
        "has a fan (known model; the machine's own fan count disagrees)");
    EXPECT_EQ((FanVerdict {false, Basis::readFromMachine, false}).description(),
        "no fan (read from the machine, model not in the table)");
    EXPECT_EQ((FanVerdict {false, Basis::assumedUnknownModel, false}).description(),
        "no fan (assumed: model not in the table, fan count unreadable)");
}

TEST(HardwareProfile, TierAndReasonAtTheMemoryBoundary)
{
    struct Case {
        bool fan;
        std::uint64_t ram;
        HardwareTier tier;
        const char* reason;
    };
    // A machine is tight if it has no fan or at most 8 GiB, and the reason names whichever causes
    // apply. The tier compares exact bytes while the text shows rounded gigabytes, so 8 GiB plus
    // one byte is roomy although it still prints as 8 GB.
    const Case cases[] = {
        {true, 8 * kGiB, HardwareTier::tight, "8 GB of memory"},
        {true, 8 * kGiB + 1, HardwareTier::roomy, "a fan and 8 GB of memory"},
        {true, 16 * kGiB, HardwareTier::roomy, "a fan and 16 GB of memory"},
        {false, 24 * kGiB, HardwareTier::tight, "no fan"},
        {false, 8 * kGiB, HardwareTier::tight, "no fan and 8 GB of memory"},
        // A Linux "8 GB" machine reports a little less: still tight, still 8 GB.
        {true, 7'900'000'000ull, HardwareTier::tight, "7 GB of memory"},
        {true, kGiB * 15 / 2, HardwareTier::tight, "8 GB of memory"}, // 7.5 rounds away from zero
        {false, 0, HardwareTier::tight, "no fan and 0 GB of memory"},
    };
    for (const Case& c : cases) {
        HardwareProfile profile;
        profile.ramBytes = c.ram;
        profile.fan.hasFan = c.fan;
        EXPECT_EQ(profile.tier(), c.tier) << c.ram;
        EXPECT_EQ(profile.tierReason(), c.reason) << c.ram;
    }
}

TEST(HardwareProfile, DescriptionReadsAsOneLine)
{
    // A GPU family level of 0 stands for a value that was not read, and the description says so
    // instead of printing the number.
    HardwareProfile profile {"Mac15,3", "Apple M3", 8 * kGiB, 0, FanRule::verdict("Mac15,3", 2)};
    EXPECT_EQ(profile.description(),
        "Mac15,3, Apple M3, 8 GB, GPU family not read, has a fan (known model); tier tight (8 GB of memory)");
    profile.gpuFamilyLevel = 9;
    // Raising the memory on the same object must change both the size and the tier in the text, so
    // the description follows the current fields.
    profile.ramBytes = 32 * kGiB;
    EXPECT_EQ(profile.description(),
        "Mac15,3, Apple M3, 32 GB, GPU family 9, has a fan (known model); tier roomy (a fan and 32 GB of memory)");
    EXPECT_EQ((HardwareProfile {}).modelCode, "unknown");
    EXPECT_EQ((HardwareProfile {}).chipName, "unknown chip");
    EXPECT_EQ(fromString<HardwareTier>("roomy"), HardwareTier::roomy);
    // Name lookup is case-sensitive, and an unmatched name gives an empty optional, not a default
    // tier.
    EXPECT_EQ(fromString<HardwareTier>("Tight"), std::nullopt);
}

TEST(EffectBudget, SettlingMachinesDrawRichColourOnlyWithHeadroom)
{
    // The fan is present in both profiles, so memory alone separates the tight one from the roomy
    // copy.
    HardwareProfile tight;
    tight.ramBytes = 8 * kGiB;
    tight.fan.hasFan = true;
    HardwareProfile roomy = tight;
    roomy.ramBytes = 16 * kGiB;
    struct Case {
        // Held by reference, so the two profiles above must outlive the table.
        const HardwareProfile& profile;
        double headroom;
        EffectBudget expected;
    };
    // On a tight machine the flag is set at each headroom tried, and rich colour begins at 1.2
    // inclusive; 1.19 still gets normal depth. On a roomy machine headroom makes no difference,
    // even at 1.0.
    const Case cases[] = {
        {tight, 1.0, {true, EffectColorDepth::normal8}},
        {tight, 1.19, {true, EffectColorDepth::normal8}},
        {tight, 1.2, {true, EffectColorDepth::rich16}},
        {tight, 2.0, {true, EffectColorDepth::rich16}},
        {roomy, 1.0, {false, EffectColorDepth::rich16}},
        {roomy, 4.0, {false, EffectColorDepth::rich16}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectBudget::forProfile(c.profile, c.headroom), c.expected) << c.headroom;
    // The standard budget equals what a roomy machine gets.
    EXPECT_EQ(EffectBudget::standard(), (EffectBudget {false, EffectColorDepth::rich16}));
}

} // namespace
} // namespace quillet
