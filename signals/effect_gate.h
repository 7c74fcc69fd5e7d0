// What the effect director asks before a due screen effect starts; smart
// pause answers. The director holds its gate weakly (the owner outlives it).
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "core/enum_names.h"

namespace quillet {

// The answer for a due effect.
enum class EffectVerdict {
    play,
    wait, // the user types or clicks: the answer comes later as a WaitEnd
    skipThisRound, // a call is on
};

template <>
struct EnumNames<EffectVerdict> {
    static constexpr std::array<std::pair<EffectVerdict, std::string_view>, 3> cases {{
        {EffectVerdict::play, "play"},
        {EffectVerdict::wait, "wait"},
        {EffectVerdict::skipThisRound, "skipThisRound"},
    }};
};

class EffectGate {
public:
    virtual ~EffectGate() = default;
    // Asked in place of a verdict where an effect plays at a break: true
    // exactly while a call is on.
    virtual bool skipsEffectForCall() = 0;
    // `breakRunning`: the phase is a break and it is not done.
    virtual EffectVerdict effectVerdict(bool breakRunning) = 0;
    // The timer moved on: the waiting effect is forgotten without a report.
    virtual void dropWaitingEffect() = 0;
};

} // namespace quillet
