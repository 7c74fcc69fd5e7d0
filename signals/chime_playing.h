// What the chime player is playing, for the play head of the chime pictures:
// they compute their progress from the start and the length.
#pragma once

#include <string>

#include "core/wall_date.h"

namespace quillet {

struct ChimePlaying {
    std::string id;
    WallDate startedAt;
    double duration = 0; // seconds

    bool operator==(const ChimePlaying&) const = default;
};

} // namespace quillet
