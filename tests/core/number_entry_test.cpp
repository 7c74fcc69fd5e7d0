/*
 * Checks the text side of a number field: cleaning what is typed, reading it as a number, stepping
 * or committing it, and sizing the box. Cleaning may leave a number outside the range, so that
 * typing isn't disturbed halfway; the clamp comes when the text is read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/number_entry.h"

namespace quillet {
namespace {

constexpr NumberRange kFocus {5, 120};

TEST(NumberEntry, TypingKeepsOnlyAsciiDigitsWithoutLeadingZerosUpToTheBoundsWidth)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Leading zeros go before the cut to the three digits of 120, and a lone 0 stays. Digits
    // outside ASCII are dropped byte by byte. The full-width literal is split in two because a hex
    // escape would otherwise swallow the 5 after it.
    const Case cases[] = {
        {"abc7x", "7"}, {"0007", "7"}, {"000", "0"}, {"1234", "123"}, {"", ""}, {"abc", ""},
        {"-45", "45"}, {"1,5", "15"}, {"1.000", "100"}, {" 4 2 ", "42"},
        {"\xd9\xa3", ""},              // Arabic-Indic three
        {"\xef\xbc\x95" "5", "5"},     // full-width five, then an ASCII one
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberEntry::cleanTyped(c.typed, kFocus), c.kept) << c.typed;
    EXPECT_EQ(NumberEntry::cleanTyped("99999", {1, 9}), "9");
}

TEST(NumberEntry, ParsingClampsToTheRangeAndReadsNoDigitsAsNothing)
{
    struct Case {
        const char* typed;
        std::optional<std::int64_t> value;
    };
    // Signs are dropped, so -7 reads as 7. Digits too many for 64 bits clamp to 120 instead of
    // overflowing, and leading zeros don't count towards the size.
    const Case cases[] = {
        {"123", 120}, {"0", 5}, {"", std::nullopt}, {"x", std::nullopt}, {"50", 50}, {"5", 5}, {"120", 120},
        {"-7", 7}, {"99999999999999999999", 120}, {"9223372036854775807", 120}, {"00000000000000000000042", 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberEntry::parseTyped(c.typed, kFocus), c.value) << c.typed;
}

TEST(NumberEntry, StepsAndCommitsStartFromTheTypedNumberElseTheValue)
{
    EXPECT_EQ(NumberEntry::step("50", 25, +1, kFocus), 51);
    EXPECT_EQ(NumberEntry::step("", 25, -1, kFocus), 24);
    EXPECT_EQ(NumberEntry::step("5", 25, -1, kFocus), 5);
    EXPECT_EQ(NumberEntry::step("120", 25, +1, kFocus), 120);
    // The stored value may itself lie outside the range; the result is still clamped.
    EXPECT_EQ(NumberEntry::step("", 500, +1, kFocus), 120);
    EXPECT_EQ(NumberEntry::committed("", 25, kFocus), 25);
    EXPECT_EQ(NumberEntry::committed("200", 25, kFocus), 120);
}

TEST(NumberEntry, TheBoxHasRoomForAtLeastThreeDigits)
{
    // Each digit beyond three adds 10, so 9999 needs 62, while the two digits of 16 still get the
    // width for three.
    EXPECT_EQ(NumberEntry::boxWidth({1, 16}), 52);
    EXPECT_EQ(NumberEntry::boxWidth({5, 120}), 52);
    EXPECT_EQ(NumberEntry::boxWidth({1, 9999}), 62);
}

} // namespace
} // namespace quillet
