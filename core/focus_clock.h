// The engine's only view of time: a monotonic instant and the wall-clock date.
#pragma once

#include <memory>

#include "core/duration.h"
#include "core/wall_date.h"

namespace quillet {

class FocusClock {
public:
    virtual ~FocusClock() = default;
    // Monotonic, measured from the clock's own start; the engine calls it an instant.
    virtual Duration now() const = 0;
    virtual WallDate date() const = 0;
};

using FocusClockPtr = std::shared_ptr<const FocusClock>;

} // namespace quillet
