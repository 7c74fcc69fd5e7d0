// The settings window's own texts, looked up on every call so they follow
// the current language: the default table "Localizable", and "Direct" for
// the texts that table does not hold.
#pragma once

#include <QString>

#include <string_view>

#include "core/settings_group.h"
#include "core/settings_place.h"

namespace quillet {

struct ReminderWords;

struct SettingsTexts {
    static QString localized(std::string_view key);
    static QString direct(std::string_view key);

    static QString pane(SettingsPane pane);
    // Empty for a group without a heading.
    static QString group(const SettingsGroup& group);
    // The window's title at a place; `words` is the break-reminder wording,
    // null in the pomodoro mode.
    static QString place(const SettingsPlace& place, const ReminderWords* words);
};

} // namespace quillet
