// What depends on the edition the program is built as. This build is the
// direct edition, which updates itself; the rest of the program asks Edition
// instead of knowing which edition it is.
#pragma once

#include <optional>

#include "core/enum_names.h"

namespace quillet {

class AppModel;
class FocusEngine;
struct AppCommand;

struct Edition {
    // The payload of the command `edition`.
    enum class Action {
        checkForUpdates,
        endBreak, // the break cover's Esc key
    };

    // Logged at launch.
    static constexpr const char* kWord = "quillet-edition:direct";

    static void perform(Action action, AppModel& model);
    // The timer command that Esc stands for in the engine's state: skip a
    // break; restart a break-reminder work stretch whose effect already plays.
    static std::optional<AppCommand> endBreakCommand(const FocusEngine& engine);
    // Quits and opens the program again.
    static void relaunchApp(AppModel& model);
};

template <>
struct EnumNames<Edition::Action> {
    using A = Edition::Action;
    static constexpr std::array<std::pair<A, std::string_view>, 2> cases {{
        {A::checkForUpdates, "checkForUpdates"},
        {A::endBreak, "endBreak"},
    }};
};

} // namespace quillet
