// Random picks that avoid repeating the previous one: the random try-it of a
// screen effect and the random chime.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_effect.h"

namespace quillet {

// Draws an index uniformly from [0, count); count is at least 1.
using RandomIndex = std::function<std::size_t(std::size_t count)>;

// The process's own random source (seeded once per thread).
std::size_t systemRandomIndex(std::size_t count);

// A candidate other than `last`, drawn uniformly; the first candidate when
// every one equals `last`; none for an empty list.
std::optional<ScreenEffect> randomEffectAvoiding(const std::vector<ScreenEffect>& candidates,
    std::optional<ScreenEffect> last, const RandomIndex& random = systemRandomIndex);
std::optional<std::string> randomChimeAvoiding(const std::vector<std::string>& candidates,
    const std::optional<std::string>& last, const RandomIndex& random = systemRandomIndex);

} // namespace quillet
