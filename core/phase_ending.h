#pragma once

#include "core/enum_names.h"

namespace quillet {

// How a phase ended. Stored by name in session records.
enum class PhaseEnding { completed, skipped, restarted, stopped, missed, away };

template <>
struct EnumNames<PhaseEnding> {
    static constexpr std::array<std::pair<PhaseEnding, std::string_view>, 6> cases {{
        {PhaseEnding::completed, "completed"},
        {PhaseEnding::skipped, "skipped"},
        {PhaseEnding::restarted, "restarted"},
        {PhaseEnding::stopped, "stopped"},
        {PhaseEnding::missed, "missed"},
        {PhaseEnding::away, "away"},
    }};
};

} // namespace quillet
