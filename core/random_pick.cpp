/*
 * Picks at random from a list while leaving out the previous pick. Both public pickers share one
 * template, which filters the list first and then draws once from what is left, so no redraw loop
 * is needed.
 */
#include "core/random_pick.h"

#include <random>

namespace quillet {

namespace {

template <class T>
std::optional<T> pickAvoiding(const std::vector<T>& candidates, const std::optional<T>& last, const RandomIndex& random)
{
    if (candidates.empty())
        return std::nullopt;
    std::vector<T> rest;
    rest.reserve(candidates.size());
    // Repeated candidates stay repeated and so weigh more: from a, b, b, c with last a, b is drawn
    // twice as often as c.
    for (const T& c : candidates)
        if (!last || c != *last)
            rest.push_back(c);
    if (rest.empty())
        return candidates.front();
    if (rest.size() == 1)
        return rest.front();
    // A source that answers out of range must not read past the list.
    return rest[random(rest.size()) % rest.size()];
}

} // namespace

std::size_t systemRandomIndex(std::size_t count)
{
    thread_local std::mt19937_64 engine {std::random_device {}()};
    // Both ends of the distribution are inclusive, hence count - 1; a count of 0 would wrap to the
    // largest value. The pickers here ask only with two or more left.
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine);
}

std::optional<ScreenEffect> randomEffectAvoiding(
    const std::vector<ScreenEffect>& candidates, std::optional<ScreenEffect> last, const RandomIndex& random)
{
    return pickAvoiding(candidates, last, random);
}

std::optional<std::string> randomChimeAvoiding(
    const std::vector<std::string>& candidates, const std::optional<std::string>& last, const RandomIndex& random)
{
    return pickAvoiding(candidates, last, random);
}

} // namespace quillet
