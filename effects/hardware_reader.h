// Reads the machine's profile from the firmware tables and the kernel.
#pragma once

#include "effects/hardware_profile.h"

namespace quillet {

struct HardwareReader {
    // Fields it cannot read stay unknown; never fails. Logs what it read.
    static HardwareProfile read();
};

} // namespace quillet
