/*
 * Passes the kept bag, the last pick and all current indices to the shuffle bag, then stores the
 * outcome; without a pick it returns before storing.
 */
#include "core/break_quote_bag.h"

#include <numeric>

#include "core/shuffle_bag.h"

namespace quillet {

std::optional<std::size_t> BreakQuoteBag::draw(std::size_t count, const RandomIndex& random)
{
    std::vector<std::size_t> every(count);
    std::iota(every.begin(), every.end(), std::size_t(0));
    auto drawn = ShuffleBag::draw(bag_, last_, every, random);
    if (!drawn)
        return std::nullopt;
    bag_ = std::move(drawn->remaining);
    last_ = drawn->pick;
    return drawn->pick;
}

} // namespace quillet
