// What the welcome window reads of the program above it and asks it to do.
// Empty members leave out what needs them: no login card without a login
// item, no Screen Recording card without the access.
#pragma once

#include <QObject>

#include <functional>

#include "core/app_command.h"
#include "core/display_options.h"
#include "core/focus_phase.h"
#include "core/focus_plan.h"

namespace quillet {

class LoginItem;
class ScreenRecordingAccess;

struct WelcomeSources {
    // The plan of the timer mode in force.
    std::function<FocusPlan()> plan;
    std::function<FocusPhase()> phase;
    std::function<DisplayOptions()> displayOptions;
    // The dark colour scheme is in use.
    std::function<bool()> dark;
    std::function<void(const AppCommand&)> perform;
    ScreenRecordingAccess* screenRecording = nullptr;
    LoginItem* loginItem = nullptr;
    // The desktop's privacy page: whether it has one, and opening it (false
    // when nothing opened).
    std::function<bool()> hasPrivacySettings;
    std::function<bool()> openPrivacySettings;
    // Where the desktop approves login items; none has such a place.
    std::function<bool()> openLoginItems;
    // Calls `changed` on every change of the plan, the phase or the display
    // options while `receiver` lives.
    std::function<void(QObject* receiver, std::function<void()> changed)> watch;
};

} // namespace quillet
