/*
 * Ties a settings context to the rig's own fields and gives the tests helpers for typing,
 * filtering changes and running events. The context keeps pointers into the rig and lambdas that
 * read it when called, so the rig has to stay in place and outlive it.
 */
#include "tests/settings/settings_rig_support.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include "settings/number_field.h"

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
    c.loginItem = &login;
    return c;
}

void SettingsRig::setReminder(bool on)
{
    // The field changes before the signal, because slots connected directly ask for the words
    // while the emit is still running.
    reminder = on;
    emit notifier.modesChanged();
}

void SettingsRig::setReduceMotion(bool on)
{
    display.reduceMotion = on;
    emit notifier.displayOptionsChanged();
}

void typeInto(NumberField* field, const char* keys)
{
    field->box()->selectAll();
    QTest::keyClicks(field->box(), keys);
    QTest::keyClick(field->box(), Qt::Key_Return);
}

std::vector<Setting> changesOf(const std::vector<Setting>& heard, Setting setting)
{
    std::vector<Setting> out;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(out), [&](Setting s) { return s == setting; });
    return out;
}

void settle()
{
    // Handling one event can post another, such as a layout request after a resize, so one pass
    // may not be enough.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace quillet::testing
