// Holds an activity exactly while a phase counts down, so the process keeps
// its wakes on time then and may idle freely otherwise.
#pragma once

#include <optional>

#include "platform/activity.h"

namespace quillet {

class FocusEngine;

class SessionActivity {
public:
    static constexpr const char* kReason = "A focus or break is counting down";

    explicit SessionActivity(Activity& activity) : activity_(activity) {}
    // Lets go of a held activity.
    ~SessionActivity();
    SessionActivity(const SessionActivity&) = delete;
    SessionActivity& operator=(const SessionActivity&) = delete;

    void update(const FocusEngine& engine);
    bool isHeld() const { return token_.has_value(); }

private:
    Activity& activity_;
    std::optional<Activity::Token> token_;
};

} // namespace quillet
