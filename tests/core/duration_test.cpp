/*
 * Checks Duration as an exact signed count of attoseconds that can be split into two 64-bit
 * halves. Values built from whole units are compared for exact equality; the double conversions
 * get cases of their own for rounding, non-finite input and values beyond the int64 range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/duration.h"

namespace quillet {
namespace {

TEST(Duration, UnitsAgree)
{
    EXPECT_EQ(Duration::minutes(2), Duration::seconds(120));
    EXPECT_EQ(Duration::seconds(1), Duration::milliseconds(1000));
    EXPECT_EQ(Duration::milliseconds(1), Duration::nanoseconds(1'000'000));
    EXPECT_EQ(Duration::seconds(1).attoseconds(), Duration::kAttoPerSecond);
}

TEST(Duration, FromSecondsKeepsWholeSecondsExactAndRoundsTheFraction)
{
    EXPECT_EQ(Duration::fromSeconds(1500.0), Duration::minutes(25));
    EXPECT_EQ(Duration::fromSeconds(-1.5), -Duration::milliseconds(1500));
    EXPECT_EQ(Duration::fromSeconds(0.25), Duration::milliseconds(250));
    EXPECT_DOUBLE_EQ(Duration::fromSeconds(12.3456).toSeconds(), 12.3456);
}

TEST(Duration, FromSecondsGivesZeroForNonFiniteAndSaturatesHugeValues)
{
    EXPECT_EQ(Duration::fromSeconds(std::nan("")), Duration::zero());
    // Infinity is treated like NaN and gives zero; only finite values keep their size and sign.
    EXPECT_EQ(Duration::fromSeconds(std::numeric_limits<double>::infinity()), Duration::zero());
    // Around the int64 limit of whole seconds and far beyond it: no overflow,
    // the sign is kept and the value stays ordered.
    for (double s : {9.1e18, 9.3e18, 1e19, 1e25, 1e300}) {
        EXPECT_GT(Duration::fromSeconds(s), Duration::seconds(9'000'000'000'000'000'000)) << s;
        EXPECT_LT(Duration::fromSeconds(-s), -Duration::seconds(9'000'000'000'000'000'000)) << s;
    }
    // This value lies just above the int64 limit of about 9.22e18. Cutting it off there would give
    // a ratio near 0.992 and fail.
    EXPECT_NEAR(Duration::fromSeconds(9.3e18).toSeconds() / 9.3e18, 1.0, 1e-12);
}

TEST(Duration, HalvesRoundTripThroughTheSign)
{
    // The last value, 1e20 s, is 1e38 attoseconds and needs the high half too.
    for (Duration d : {Duration::zero(), Duration::minutes(25), -Duration::seconds(3), Duration::fromSeconds(1e20)}) {
        EXPECT_EQ(Duration::fromHalves(d.high64(), d.low64()), d) << d.toString();
    }
    // In two's complement -1 has every bit set, so the low half reads as the largest unsigned
    // value.
    EXPECT_EQ((-Duration::fromAttoseconds(1)).high64(), -1);
    EXPECT_EQ((-Duration::fromAttoseconds(1)).low64(), std::numeric_limits<std::uint64_t>::max());
}

TEST(Duration, ArithmeticAndRatios)
{
    EXPECT_EQ(Duration::seconds(10) * 60.0, Duration::seconds(600));
    EXPECT_EQ(Duration::seconds(10) * 0.0, Duration::zero());
    EXPECT_EQ(Duration::seconds(7).clamped(Duration::zero(), Duration::seconds(5)), Duration::seconds(5));
    EXPECT_DOUBLE_EQ(Duration::seconds(90) / Duration::seconds(60), 1.5);
    // Dividing by a zero duration gives 0, not infinity or NaN.
    EXPECT_EQ(Duration::seconds(1) / Duration::zero(), 0.0);
    // Whole seconds are cut towards zero and the remainder keeps the sign: -2.5 s splits into -2 s
    // and -0.5 s, which add up to the value again.
    EXPECT_EQ(Duration::milliseconds(-2500).wholeSeconds(), -2);
    EXPECT_EQ(Duration::milliseconds(-2500).attosecondRemainder(), -Duration::kAttoPerSecond / 2);
    EXPECT_EQ(Duration::milliseconds(12500).toString(), "12.500s");
}

} // namespace
} // namespace quillet
