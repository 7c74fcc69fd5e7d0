// What the settings window needs of the program above it, handed in by the
// app: the settings store, readers of the timer mode and the display
// options, the edition's search words, and makers of the rows that live
// above this folder. Tests fill it with stand-ins.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/app_command.h"
#include "core/display_options.h"
#include "core/task.h"
#include "settings/pane_services.h"
#include "settings/settings_notifier.h"
#include "timer/reminder_words.h"

namespace quillet {

class LoginItem;
class Preferences;
class KeyLayout;
class PlayEffectShortcut;
class ScreenRecordingAccess;
class SystemShortcuts;
class Updater;

struct SettingsContext {
    Preferences* preferences = nullptr;
    // The break-reminder wording; none in the pomodoro mode.
    std::function<std::optional<ReminderWords>()> reminderWords;
    std::function<DisplayOptions()> displayOptions;
    std::function<QStringList()> updatesSearchWords;
    std::function<QStringList()> aboutSearchWords;
    std::function<QStringList()> telemetrySearchWords;
    // The timer pane's mode section; the pane owns what it returns.
    std::function<QWidget*()> makeModeSettings;
    // Whether the desktop opens the program at login; none hides the switch.
    LoginItem* loginItem = nullptr;
    // The update rows show only with an updater; the check is the edition's
    // command.
    Updater* updater = nullptr;
    std::function<void()> checkForUpdates;
    // Tells when the mode or the display options change; owned by the app.
    SettingsNotifier* notifier = nullptr;
    PaneServices services;

    ScreenRecordingAccess* screenRecording = nullptr;
    // The desktop's privacy page: whether it has one, and opening it (false
    // when nothing opened).
    std::function<bool()> canOpenPrivacySettings;
    std::function<bool()> openPrivacySettings;
    // For the play-effect shortcut's recorder; no row without `effectShortcut`.
    PlayEffectShortcut* effectShortcut = nullptr;
    KeyLayout* keyLayout = nullptr;
    SystemShortcuts* systemShortcuts = nullptr;
    std::function<bool()> hasScreenWithoutNotch;
    // Timed waits on the main thread (hover delays); none disables them.
    Schedule schedule;
};

} // namespace quillet
