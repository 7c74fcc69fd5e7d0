// What the welcome window's open-at-login card shows for the login item's
// state and the last failed change. The texts are the keys of their
// translations.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct LoginCardLook {
    enum class State { off, on, needsApproval };

    bool switchOn = false;
    // "Waiting for your approval in the system's settings." with its button.
    bool approvalNote = false;
    // The failed change's own words, shown as they are, after the note.
    std::optional<std::string> errorLine;

    static constexpr std::string_view kTitle = "Open Quillet at login";
    static constexpr std::string_view kApproval = "Waiting for your approval in the system's settings.";
    static constexpr std::string_view kOpenLoginItems = "Open Login Items";

    static LoginCardLook of(State state, const std::optional<std::string>& errorMessage)
    {
        return {state != State::off, state == State::needsApproval, errorMessage};
    }
};

} // namespace quillet
