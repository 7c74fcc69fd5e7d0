// The words of the usage reports: how the program came here, the timer mode
// and the screen-capture permission. Stored and sent by case name.
#pragma once

#include "core/enum_names.h"

namespace quillet {

enum class UsageOrigin { isNew, update };
enum class UsageMode { breakReminder, pomodoro, notChosen };
enum class UsageRecording { allowed, denied, notAsked, needsRestart };

template <>
struct EnumNames<UsageOrigin> {
    static constexpr std::array<std::pair<UsageOrigin, std::string_view>, 2> cases {{
        {UsageOrigin::isNew, "new"},
        {UsageOrigin::update, "update"},
    }};
};

template <>
struct EnumNames<UsageMode> {
    static constexpr std::array<std::pair<UsageMode, std::string_view>, 3> cases {{
        {UsageMode::breakReminder, "breakReminder"},
        {UsageMode::pomodoro, "pomodoro"},
        {UsageMode::notChosen, "notChosen"},
    }};
};

template <>
struct EnumNames<UsageRecording> {
    static constexpr std::array<std::pair<UsageRecording, std::string_view>, 4> cases {{
        {UsageRecording::allowed, "allowed"},
        {UsageRecording::denied, "denied"},
        {UsageRecording::notAsked, "notAsked"},
        {UsageRecording::needsRestart, "needsRestart"},
    }};
};

} // namespace quillet
