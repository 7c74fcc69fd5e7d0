/*
 * Pins the seeding and the first draws of a Park–Miller generator, so that a given seed keeps
 * yielding the same sequence.
 */
#include <gtest/gtest.h>

#include "core/park_miller.h"

namespace quillet {
namespace {

TEST(ParkMiller, SeedsMoveIntoTheGeneratorsRange)
{
    struct Row {
        std::int64_t seed;
        std::int64_t state;
    };
    // The seed is reduced modulo 2147483646 and a result of 0 or less is raised by that amount, so
    // −1 becomes 2147483645 and 0 never becomes the state.
    for (const Row& row : {Row {0, 2147483646}, Row {-1, 2147483645}, Row {2147483646, 2147483646},
             Row {2147483647, 1}, Row {7, 7}, Row {-2147483647, 2147483645}})
        EXPECT_EQ(ParkMiller(row.seed).state(), row.state) << row.seed;
}

TEST(ParkMiller, TheFirstDrawsOfSeedSeven)
{
    ParkMiller g(7);
    // 7 × 16807 = 117649, divided by the modulus 2147483647.
    EXPECT_DOUBLE_EQ(g.next(), 117649 / 2147483647.0);
    EXPECT_EQ(g.state(), 117649);
    EXPECT_DOUBLE_EQ(g.next(), 1977326743 / 2147483647.0);
    EXPECT_DOUBLE_EQ(g.next(0, 2), 2 * (621132276 / 2147483647.0));
}

} // namespace
} // namespace quillet
