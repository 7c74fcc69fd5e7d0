// The Screen Recording permission as the program sees it. The effects drawn
// over a still of the screen need it.
#pragma once

#include "core/enum_names.h"

namespace quillet {

enum class ScreenRecordingStatus { allowed, notAsked, denied, needsRestart };

template <>
struct EnumNames<ScreenRecordingStatus> {
    using S = ScreenRecordingStatus;
    static constexpr std::array<std::pair<S, std::string_view>, 4> cases {{
        {S::allowed, "allowed"},
        {S::notAsked, "notAsked"},
        {S::denied, "denied"},
        {S::needsRestart, "needsRestart"},
    }};
};

} // namespace quillet
