// Which quote the cover shows next: every quote once before any comes again,
// and never the same one twice in a row, also across refills. Lives in memory
// for the life of the process.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/random_pick.h"

namespace quillet {

class BreakQuoteBag {
public:
    // Draws from quotes 0...count-1 and takes the index out of the bag.
    // Indices the table no longer has are dropped first; an empty bag is
    // refilled in a random order. A count of 0 gives none.
    std::optional<std::size_t> draw(std::size_t count, const RandomIndex& random = systemRandomIndex);

    // Indices not yet shown in this pass, next first.
    const std::vector<std::size_t>& bag() const { return bag_; }
    std::optional<std::size_t> last() const { return last_; }

private:
    std::vector<std::size_t> bag_;
    std::optional<std::size_t> last_;
};

} // namespace quillet
