// The timer's two modes. Stored by case name in the settings and in the secret
// item; those names are part of both formats.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "core/enum_names.h"

namespace quillet {

enum class BreakMode { breakReminder, pomodoro };

template <>
struct EnumNames<BreakMode> {
    static constexpr std::array<std::pair<BreakMode, std::string_view>, 2> cases {{
        {BreakMode::breakReminder, "breakReminder"},
        {BreakMode::pomodoro, "pomodoro"},
    }};
};

// Anything but the break reminder, no mode yet included, runs as pomodoro.
bool isBreakReminder(std::optional<BreakMode> mode);

} // namespace quillet
