/*
 * Hashes and prints one period's totals. The hash folds in the rounds, then the two 64-bit parts
 * of the focused time, and that order affects the result.
 */
#include "core/stats_totals.h"

namespace quillet {

namespace {
std::size_t combine(std::size_t seed, std::size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }
} // namespace

std::size_t StatsTotals::hash() const
{
    std::size_t h = std::hash<std::int64_t> {}(rounds);
    h = combine(h, std::hash<std::int64_t> {}(focused.high64()));
    return combine(h, std::hash<std::uint64_t> {}(focused.low64()));
}

std::string StatsTotals::toString() const { return std::to_string(rounds) + " rounds, " + focused.toString(); }

} // namespace quillet
