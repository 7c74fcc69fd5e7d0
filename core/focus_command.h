/*
 * Lists the commands the engine takes, with their text names, and the value it hands back when it
 * refuses one.
 */
#pragma once

#include <string>

#include "core/enum_names.h"
#include "core/focus_phase.h"

namespace quillet {

enum class FocusCommand { start, pause, resume, skip, restart, reset };

template <>
struct EnumNames<FocusCommand> {
    static constexpr std::array<std::pair<FocusCommand, std::string_view>, 6> cases {{
        {FocusCommand::start, "start"},
        {FocusCommand::pause, "pause"},
        {FocusCommand::resume, "resume"},
        {FocusCommand::skip, "skip"},
        {FocusCommand::restart, "restart"},
        {FocusCommand::reset, "reset"},
    }};
};

// A command the engine refused, with the state that refused it.
struct RejectedCommand {
    FocusCommand command;
    FocusPhase phase;
    // False also for a finished phase that is being held, since the engine does not count that as
    // paused.
    bool isPaused;

    bool operator==(const RejectedCommand&) const = default;
};

} // namespace quillet
