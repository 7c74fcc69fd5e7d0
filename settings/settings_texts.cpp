/*
 * Turns keys, panes, groups and places into translated text through two translation contexts, with
 * titleIsDirect choosing the context for a pane's title.
 */
#include "settings/settings_texts.h"

#include <QCoreApplication>

#include <string>

#include "timer/reminder_words.h"

namespace quillet {

QString SettingsTexts::localized(std::string_view key)
{
    // A string_view need not end in a zero byte, which translate needs, hence the copy.
    return QCoreApplication::translate("Localizable", std::string(key).c_str());
}

QString SettingsTexts::direct(std::string_view key)
{
    return QCoreApplication::translate("Direct", std::string(key).c_str());
}

QString SettingsTexts::pane(SettingsPane pane)
{
    return titleIsDirect(pane) ? direct(title(pane)) : localized(title(pane));
}

QString SettingsTexts::group(const SettingsGroup& group)
{
    return group.title.empty() ? QString() : localized(group.title);
}

QString SettingsTexts::place(const SettingsPlace& place, const ReminderWords* words)
{
    // Chimes win over a picker; without either, the pane's title serves.
    if (place.chimes)
        return localized("Chime Sound");
    if (!place.picker)
        return pane(place.pane);
    if (!words || *place.picker == EffectPicker::look)
        return localized(title(*place.picker));
    // Here words is not null, since the test above has returned otherwise.
    return *place.picker == EffectPicker::companion ? words->companionTitle : words->screenEffectTitle;
}

} // namespace quillet
