/*
 * Hashes and prints the two totals; the mixing is asymmetric, so today and week are not
 * interchangeable in the hash.
 */
#include "core/stats_summary.h"

namespace quillet {

std::size_t StatsSummary::hash() const
{
    const std::size_t a = today.hash();
    return a ^ (week.hash() + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

std::string StatsSummary::toString() const { return "today " + today.toString() + "; week " + week.toString(); }

} // namespace quillet
