// Whether a camera is in use by any program.
#pragma once

#include "signals/in_use_signal.h"

namespace quillet {

class CameraSignal final : public InUseSignal {
public:
    CameraSignal() : InUseSignal("Camera") {}
};

} // namespace quillet
