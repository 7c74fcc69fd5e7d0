// A settings store in a fresh folder and a context for the settings window
// over it, with the timer mode and Reduce Motion set by hand.
#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "core/display_options.h"
#include "preferences/preferences.h"
#include "settings/settings_context.h"
#include "settings/settings_notifier.h"

namespace quillet::testing {

struct SettingsRig {
    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    SettingsNotifier notifier;
    bool reminder = false;
    DisplayOptions display;
    int modeSettingsMade = 0;

    SettingsContext context();
    void setReminder(bool on);
    void setReduceMotion(bool on);
};

// Runs the posted events a few times over.
void settle();

} // namespace quillet::testing
