// The random chime picked for the coming alert and not yet committed to the
// stored bag: it is committed only when the alert really fires.
#pragma once

#include <optional>
#include <string>

#include "core/shuffle_bag.h"

namespace quillet {

struct ChimeDraw {
    std::optional<ShuffleBag::Draw<std::string>> pending;

    bool operator==(const ChimeDraw&) const = default;
};

} // namespace quillet
