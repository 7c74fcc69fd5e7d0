// The two phase ends the program announces. The case name is also the name
// the log lines use.
#pragma once

#include <QString>

#include <optional>

#include "core/enum_names.h"
#include "core/focus_event.h"
#include "timer/reminder_words.h"

namespace quillet {

enum class AlertKind { focusDone, breakOver };

template <>
struct EnumNames<AlertKind> {
    static constexpr std::array<std::pair<AlertKind, std::string_view>, 2> cases {{
        {AlertKind::focusDone, "focusDone"},
        {AlertKind::breakOver, "breakOver"},
    }};
};

// The end a batch announces: a focus that reached its goal or a break that
// ran out; the last one wins. A phase that ended late after a sleep announces
// nothing at all.
std::optional<AlertKind> firingAlert(const FocusEvents& events);

// Looked up in the current language on every call; the break-reminder wording
// replaces three of the four texts.
QString alertTitle(AlertKind kind, const ReminderWords* words);
QString alertBody(AlertKind kind, const ReminderWords* words);

} // namespace quillet
