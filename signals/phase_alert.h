// The banner the running phase needs: what it says, when it is due on the
// engine's clock, and the chime that goes with it (played by the program; the
// banner itself stays silent).
#pragma once

#include <string>

#include "core/duration.h"
#include "signals/alert_kind.h"

namespace quillet {

struct PhaseAlert {
    AlertKind kind;
    // The phase's end on the engine's clock.
    Duration deadline;
    bool chime = false;
    // A chime identifier.
    std::string sound;
    bool operator==(const PhaseAlert&) const = default;
};

} // namespace quillet
