// Whether a microphone is in use for a call.
#pragma once

#include "signals/in_use_signal.h"

namespace quillet {

class MicrophoneSignal final : public InUseSignal {
public:
    MicrophoneSignal() : InUseSignal("Microphone") {}
};

} // namespace quillet
