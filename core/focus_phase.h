/*
 * Defines the timer's phases and pause reasons, with tables that pair each enumerator with its
 * text.
 */
#pragma once

#include "core/enum_names.h"

namespace quillet {

enum class FocusPhase { idle, focus, shortBreak, longBreak };

// idle is neither break nor focus, so a false result here does not mean focus.
constexpr bool isBreak(FocusPhase p) { return p == FocusPhase::shortBreak || p == FocusPhase::longBreak; }
constexpr bool isFocus(FocusPhase p) { return p == FocusPhase::focus; }

template <>
struct EnumNames<FocusPhase> {
    // The size must match the rows: a larger count still compiles and leaves entries with empty
    // names.
    static constexpr std::array<std::pair<FocusPhase, std::string_view>, 4> cases {{
        {FocusPhase::idle, "idle"},
        {FocusPhase::focus, "focus"},
        {FocusPhase::shortBreak, "shortBreak"},
        {FocusPhase::longBreak, "longBreak"},
    }};
};

// Why a paused phase is paused.
enum class PauseReason { user, away };

template <>
struct EnumNames<PauseReason> {
    static constexpr std::array<std::pair<PauseReason, std::string_view>, 2> cases {{
        {PauseReason::user, "user"},
        {PauseReason::away, "away"},
    }};
};

} // namespace quillet
