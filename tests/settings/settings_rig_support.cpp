#include "tests/settings/settings_rig_support.h"

#include <QCoreApplication>
#include <QLabel>

namespace quillet::testing {

SettingsContext SettingsRig::context()
{
    SettingsContext c;
    c.preferences = &preferences;
    c.reminderWords = [this]() -> std::optional<ReminderWords> {
        if (!reminder)
            return std::nullopt;
        return reminderWording(true);
    };
    c.displayOptions = [this] { return display; };
    c.updatesSearchWords = [] { return QStringList {"Updates"}; };
    c.aboutSearchWords = [] { return QStringList {"Privacy policy", "Support"}; };
    c.telemetrySearchWords = [] { return QStringList {"Usage data"}; };
    c.makeModeSettings = [this] {
        ++modeSettingsMade;
        auto* label = new QLabel(QStringLiteral("Mode rows"));
        label->setObjectName(QStringLiteral("modeRows"));
        return label;
    };
    c.notifier = &notifier;
    return c;
}

void SettingsRig::setReminder(bool on)
{
    reminder = on;
    emit notifier.modesChanged();
}

void SettingsRig::setReduceMotion(bool on)
{
    display.reduceMotion = on;
    emit notifier.displayOptionsChanged();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace quillet::testing
