// The sidebar's search: a pane is listed when every word of the query is
// found in its title or its phrases (the labels of its rows, their usual
// synonyms and the names of what it lets the user choose), ignoring case
// and accents. Phrases are built anew on every call, so they follow the
// timer mode and the language; nothing is kept.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

#include "core/settings_group.h"

namespace quillet {

struct ReminderWords;

class SettingsSearch {
public:
    // Phrases that come from the program's edition.
    struct EditionWords {
        std::function<QStringList()> updates;
        std::function<QStringList()> about;
        std::function<QStringList()> telemetry;
    };

    explicit SettingsSearch(EditionWords edition);

    // Split at every whitespace character; empty pieces dropped.
    static QStringList words(const QString& query);
    // Compatibility decomposition, marks dropped, case folded: "LÓGIN" → "login".
    static QString fold(const QString& text);

    // `words` is the break-reminder wording, null in the pomodoro mode.
    QStringList phrases(SettingsPane pane, const ReminderWords* words) const;
    bool matches(SettingsPane pane, const QString& query, const ReminderWords* words) const;
    // The sidebar's groups with only the panes that are not hidden and pass;
    // groups left empty are dropped.
    std::vector<SettingsGroup> results(
        const QString& query, const std::set<SettingsPane>& hidden, const ReminderWords* words) const;

private:
    EditionWords edition_;
};

} // namespace quillet
