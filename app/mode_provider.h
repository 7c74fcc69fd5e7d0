// What the rest of the program asks of the timer-mode store, and what the store
// asks of the composition root when it starts.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/intro_controller.h"
#include "core/break_mode.h"
#include "timer/reminder_words.h"

namespace quillet {

// The break reminder's lengths, in minutes.
struct ReminderMinutes {
    int work = 0;
    int rest = 0;
    bool operator==(const ReminderMinutes&) const = default;
};

// The composition root as the mode store sees it. All calls on the main thread.
class ModeHost {
public:
    virtual ~ModeHost() = default;
    // Starts the next work stretch; nothing in the pomodoro mode, while the
    // intro is pending or while a phase runs.
    virtual void startReminder() = 0;
    // Stops a running phase, removes delivered notifications, runs `change`,
    // applies the new mode's plan and starts the reminder.
    virtual void switchMode(const std::function<void()>& change) = 0;
    // A new intro that shows nothing until started; `onClose` runs when it ends.
    virtual std::unique_ptr<IntroController> makeIntro(
        std::optional<IntroReturn> returning, std::function<void()> onClose) = 0;
};

// The store of the timer mode, held by reference. The two modes are told apart
// by whether the reminder's words and minutes are present.
class ModeProvider {
public:
    virtual ~ModeProvider() = default;
    virtual std::optional<BreakMode> mode() const = 0;
    virtual bool introPending() const = 0;
    virtual std::optional<ReminderWords> reminderWords() const = 0;
    virtual std::optional<ReminderMinutes> reminderMinutes() const = 0;

    // Once, after the program's windows exist.
    virtual void start(ModeHost& host) = 0;
    // The reminder's lengths and quote back to their defaults; the mode stays.
    virtual void reset() = 0;
};

} // namespace quillet
