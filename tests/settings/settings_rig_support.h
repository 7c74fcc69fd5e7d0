// A settings store in a fresh folder and a context for the settings window
// over it, with the timer mode and Reduce Motion set by hand.
#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "core/display_options.h"
#include "platform/fake/fake_login_item.h"
#include "preferences/preferences.h"
#include "settings/settings_context.h"
#include "settings/settings_notifier.h"

namespace quillet {
class NumberField;
}

namespace quillet::testing {

struct SettingsRig {
    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    SettingsNotifier notifier;
    FakeLoginItem login;
    bool reminder = false;
    DisplayOptions display;
    int modeSettingsMade = 0;

    SettingsContext context();
    void setReminder(bool on);
    void setReduceMotion(bool on);
};

// Selects what a number field shows, types over it and presses Return.
void typeInto(NumberField* field, const char* keys);
// Every write of one setting, in order, from its change signal.
std::vector<Setting> changesOf(const std::vector<Setting>& heard, Setting setting);

// Runs the posted events a few times over.
void settle();

} // namespace quillet::testing
