// What depends on the edition the program is built as. This build is the
// direct edition, which updates itself; the rest of the program asks Edition
// instead of knowing which edition it is.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

#include "core/edition_action.h"
#include "core/enum_names.h"
#include "updates/updater.h"

class QWidget;

namespace quillet {

class AppModel;
class BreakModes;
class FocusEngine;
class ModeSettingsView;
struct AppCommand;
struct EditionMenuRow;

struct Edition {
    // The payload of the command `edition`.
    using Action = EditionAction;

    // The edition's own types. The island gets no glass of the edition's.
    using Modes = BreakModes;
    using ModeSettings = ModeSettingsView;

    // A link of the About pane.
    struct LinkRow {
        QString title;
        QUrl destination;
        bool operator==(const LinkRow&) const = default;
    };

    // Logged at launch.
    static constexpr const char* kWord = "quillet-edition:direct";
    // Where the privacy policy and the support page live.
    static constexpr const char* kSite = "https://quillet.app";

    static void perform(Action action, AppModel& model);
    // The timer command that Esc stands for in the engine's state: skip a
    // break; restart a break-reminder work stretch whose effect already plays.
    static std::optional<AppCommand> endBreakCommand(const FocusEngine& engine);

    // "Privacy policy", then "Support".
    static std::vector<LinkRow> aboutRows();
    // The same rows as the settings' link widgets, in one group. `open`
    // defaults to the desktop's way of opening an address.
    static QWidget* makeAboutRows(std::function<void(const QUrl&)> open = {}, QWidget* parent = nullptr);

    // The menu's update rows: none when hidden or without an updater.
    static std::vector<EditionMenuRow> updateMenuRows(bool hidden, AppModel& model);
    // What the menu-bar menu asks on every build.
    static std::function<std::vector<EditionMenuRow>()> updateMenuRowsOf(AppModel& model);
    // The row for an update state: an update to install, one held for the
    // focus (or break) to end, a check when idle; none while not running.
    static std::optional<EditionMenuRow> updateMenuEntry(const Updater::State& state, bool isBreakReminder);

    // Words under which the settings search finds the panes, in the current
    // language.
    static QStringList telemetrySearchWords();
    static QStringList aboutSearchWords();
    static QStringList updatesSearchWords();

    // Quits and starts the program again once this process has ended.
    static void relaunchApp(AppModel& model);
};

} // namespace quillet
