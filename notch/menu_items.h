// The tray menu as plain values: which items, in which order, with their
// titles, badges, symbols, enabled states, shortcut texts and commands, for
// one moment of the timer. The menu widget only copies these onto actions,
// so the whole list can be checked without opening a menu.
#pragma once

#include <QKeySequence>
#include <QLocale>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "core/app_command.h"
#include "core/effect_shortcut.h"
#include "core/stats_summary.h"
#include "timer/timer_display.h"

namespace quillet {

// A row the edition adds to the menu (the update rows).
struct EditionMenuRow {
    QString title;
    std::string symbol;
    std::optional<QString> badge;
    std::optional<QString> spokenTitle;
    bool isEnabled = true;
    EditionAction action = EditionAction::checkForUpdates;

    bool operator==(const EditionMenuRow&) const = default;
};

struct MenuItems {
    enum class Role { card, separator, primary, skip, restart, stop, effect, effects, today, week, edition, settings, quit };

    struct Item {
        Role role = Role::separator;
        QString title;
        QString badge;          // shown in the shortcut column, after a tab
        QString accessibleName; // empty: the title
        std::string symbol;     // a SymbolPainter name; empty for none
        bool enabled = true;
        QKeySequence shortcut;  // shown only: the menu never has the keyboard
        // What choosing it performs; none for the card, the separators and
        // an edition row without an action. The primary item's command is
        // made anew when it is chosen.
        std::optional<AppCommand> command;

        // The action text: the title, then the badge after a tab.
        QString text() const;
    };

    // Everything but the timer that the list is made from.
    struct Inputs {
        bool effectPlaying = false;
        std::optional<EffectShortcut> effectShortcut; // none: the setting is off
        StatsSummary summary;
        QLocale locale = QLocale::system();
        std::vector<EditionMenuRow> updateRows;
    };

    static constexpr int kCardWidth = 268;

    static std::vector<Item> build(const TimerDisplay& display, const Inputs& inputs);
    // The card's height: 84 without round bars, else grown by their rows.
    static int cardHeight(const TimerDisplay& display);
    // The card item's screen-reader label.
    static QString cardAccessibleName(const TimerDisplay& display);
    // Control, Option, Shift and Command become Ctrl, Alt, Shift and Meta;
    // an empty sequence for a key without a menu character.
    static QKeySequence keySequence(const EffectShortcut& shortcut);
    // The stats row's badge: "3 rounds · 1h 15m".
    static QString statsBadge(const StatsTotals& totals, const QLocale& locale);
    static const char* primarySymbol(const TimerDisplay& display);
};

} // namespace quillet
