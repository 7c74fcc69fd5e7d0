// The no-repeat random draw: every eligible item comes once before any comes
// again, and the same item never twice in a row while another is eligible.
// The caller keeps the bag and the last pick, and stores a draw only when the
// pick really plays.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/random_pick.h"
#include "core/screen_effect.h"

namespace quillet {

struct ShuffleBag {
    template <class T>
    struct Draw {
        T pick;
        // The bag to store if the pick is used up.
        std::vector<T> remaining;

        bool operator==(const Draw&) const = default;
    };

    // None when nothing is eligible, whatever the stored bag holds.
    template <class T>
    static std::optional<Draw<T>> draw(const std::vector<T>& bag, const std::optional<T>& last,
        const std::vector<T>& eligible, const RandomIndex& random = systemRandomIndex);

    // In declaration order. The alarm never plays at random; the effects drawn
    // over a still of the screen need Screen Recording, and the real ripple
    // also moves too much for Reduce Motion.
    static std::vector<ScreenEffect> eligibleEffects(bool screenRecordingAllowed, bool reduceMotion);

private:
    // A source that answers out of range must not read past the list.
    static std::size_t below(const RandomIndex& random, std::size_t count) { return random(count) % count; }
};

template <class T>
std::optional<ShuffleBag::Draw<T>> ShuffleBag::draw(const std::vector<T>& bag, const std::optional<T>& last,
    const std::vector<T>& eligible, const RandomIndex& random)
{
    const auto contains = [](const std::vector<T>& list, const T& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };

    std::vector<T> kept;
    for (const T& item : bag)
        if (contains(eligible, item) && !contains(kept, item))
            kept.push_back(item);

    const bool onlyLast = last && std::all_of(kept.begin(), kept.end(), [&](const T& item) { return item == *last; });
    if (kept.empty() || onlyLast) {
        kept.clear();
        for (const T& item : eligible)
            if (!contains(kept, item))
                kept.push_back(item);
        // Fisher-Yates: every order equally likely.
        for (std::size_t i = kept.size(); i > 1; --i)
            std::swap(kept[i - 1], kept[below(random, i)]);
    }
    if (kept.empty())
        return std::nullopt;

    if (last && kept.size() >= 2 && kept.front() == *last)
        std::swap(kept.front(), kept[1 + below(random, kept.size() - 1)]);

    Draw<T> result {kept.front(), {}};
    result.remaining.assign(kept.begin() + 1, kept.end());
    return result;
}

} // namespace quillet
