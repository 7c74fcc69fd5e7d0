#include "notch/menu_items.h"

#include <QCoreApplication>

#include "timer/stats.h"

namespace quillet {

namespace {

using Role = MenuItems::Role;
using Item = MenuItems::Item;
using K = AppCommand::Kind;

// The menu's fixed titles, for lupdate.
[[maybe_unused]] constexpr const char* kTitles[] = {
    QT_TRANSLATE_NOOP("Localizable", "Stop Timer"),
    QT_TRANSLATE_NOOP("Localizable", "Play Effect"),
    QT_TRANSLATE_NOOP("Localizable", "Stop Effect"),
    QT_TRANSLATE_NOOP("Localizable", "Effects"),
    QT_TRANSLATE_NOOP("Localizable", "Today"),
    QT_TRANSLATE_NOOP("Localizable", "This Week"),
    QT_TRANSLATE_NOOP("Localizable", "Settings"),
    QT_TRANSLATE_NOOP("Localizable", "Quit Quillet"),
};

QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

Item titled(Role role, QString title, std::string symbol, std::optional<AppCommand> command, bool enabled = true)
{
    Item item;
    item.role = role;
    item.title = std::move(title);
    item.symbol = std::move(symbol);
    item.command = std::move(command);
    item.enabled = enabled;
    return item;
}

Item separator() { return Item {}; }

AppCommand primaryCommand(const TimerDisplay& display)
{
    switch (display.primaryAction) {
    case TimerDisplay::PrimaryAction::pause:
        return AppCommand::plain(K::pause);
    case TimerDisplay::PrimaryAction::resume:
        return AppCommand::plain(K::resume);
    case TimerDisplay::PrimaryAction::start:
        break;
    }
    return AppCommand::plain(K::start);
}

Item primaryItem(const TimerDisplay& display)
{
    return titled(Role::primary, display.primaryTitle, MenuItems::primarySymbol(display), primaryCommand(display));
}

Item statsRow(Role role, const char* title, std::string symbol, const StatsTotals& totals, const QLocale& locale)
{
    // It informs and cannot be chosen.
    Item item = titled(role, localized(title), std::move(symbol), AppCommand::plain(K::openSettings), false);
    item.badge = MenuItems::statsBadge(totals, locale);
    item.accessibleName = item.title + QStringLiteral(", ") + Stats::totalsText(totals, locale);
    return item;
}

// Qt's key for a menu key-equivalent character; 0 for none.
int qtKey(const std::string& equivalent)
{
    const QString text = QString::fromStdString(equivalent);
    if (text.size() != 1)
        return 0;
    const char16_t c = text.front().unicode();
    switch (c) {
    case u' ': return Qt::Key_Space;
    case u'\r': return Qt::Key_Return;
    case u'\t': return Qt::Key_Tab;
    case u'\b': return Qt::Key_Backspace;
    case u'\x1B': return Qt::Key_Escape;
    case u'\uF728': return Qt::Key_Delete;
    case u'\uF702': return Qt::Key_Left;
    case u'\uF703': return Qt::Key_Right;
    case u'\uF700': return Qt::Key_Up;
    case u'\uF701': return Qt::Key_Down;
    case u'\uF729': return Qt::Key_Home;
    case u'\uF72B': return Qt::Key_End;
    case u'\uF72C': return Qt::Key_PageUp;
    case u'\uF72D': return Qt::Key_PageDown;
    default: break;
    }
    // The function keys follow the right arrow: F1 is one above it.
    if (c >= 0xF704 && c <= 0xF704 + 34)
        return Qt::Key_F1 + (c - 0xF704);
    if (c >= 0xF700)
        return 0;
    return QChar(c).toUpper().unicode();
}

} // namespace

QString MenuItems::Item::text() const
{
    return badge.isEmpty() ? title : title + QLatin1Char('\t') + badge;
}

std::vector<Item> MenuItems::build(const TimerDisplay& display, const Inputs& inputs)
{
    std::vector<Item> items;
    Item card;
    card.role = Role::card;
    card.accessibleName = cardAccessibleName(display);
    items.push_back(card);
    items.push_back(separator());

    if (display.isReminder) {
        if (display.hasPrimary) {
            items.push_back(primaryItem(display));
            items.push_back(separator());
        }
    } else {
        items.push_back(primaryItem(display));
        items.push_back(titled(Role::skip, display.skipTitle, "forward.end.fill", AppCommand::plain(K::skip),
            display.canSkip));
        items.push_back(titled(Role::restart, display.restartTitle, "arrow.counterclockwise",
            AppCommand::plain(K::restart), display.canRestart));
        items.push_back(titled(Role::stop, localized("Stop Timer"), "stop.fill", AppCommand::plain(K::stop),
            display.canStop));
        items.push_back(separator());
    }

    Item effect = inputs.effectPlaying
        ? titled(Role::effect, localized("Stop Effect"), "stop.circle", AppCommand::plain(K::toggleShortcutEffect))
        : titled(Role::effect, localized("Play Effect"), "play.rectangle", AppCommand::plain(K::toggleShortcutEffect));
    if (inputs.effectShortcut)
        effect.shortcut = keySequence(*inputs.effectShortcut);
    items.push_back(effect);
    items.push_back(titled(Role::effects, localized("Effects"), "sparkles", AppCommand::plain(K::openEffectsSettings)));
    items.push_back(separator());

    if (!display.isReminder) {
        items.push_back(statsRow(Role::today, "Today", "sun.max", inputs.summary.today, inputs.locale));
        items.push_back(statsRow(Role::week, "This Week", "calendar", inputs.summary.week, inputs.locale));
        items.push_back(separator());
    }

    for (const EditionMenuRow& row : inputs.updateRows) {
        Item item = titled(Role::edition, row.title, row.symbol, AppCommand::edition(row.action), row.isEnabled);
        item.badge = row.badge.value_or(QString());
        item.accessibleName = row.spokenTitle.value_or(QString());
        items.push_back(item);
    }
    Item settings = titled(Role::settings, localized("Settings"), "gearshape", AppCommand::plain(K::openSettings));
    settings.shortcut = QKeySequence(Qt::CTRL | Qt::Key_Comma);
    items.push_back(settings);
    Item quit = titled(Role::quit, localized("Quit Quillet"), "power", AppCommand::plain(K::quit));
    quit.shortcut = QKeySequence(Qt::CTRL | Qt::Key_Q);
    items.push_back(quit);
    return items;
}

int MenuItems::cardHeight(const TimerDisplay& display)
{
    const int rows = static_cast<int>(display.segmentRows().size());
    if (rows == 0)
        return 84;
    return 4 * rows + 5 * (rows - 1) - 4 + 96;
}

QString MenuItems::cardAccessibleName(const TimerDisplay& display)
{
    switch (display.look) {
    case TimerDisplay::Look::running:
        return display.label + QStringLiteral(", ") + display.spokenTime;
    case TimerDisplay::Look::focusDone:
        return display.label;
    case TimerDisplay::Look::ready:
        break;
    }
    return display.label + QStringLiteral(", ") + display.dayText();
}

QKeySequence MenuItems::keySequence(const EffectShortcut& shortcut)
{
    const int key = qtKey(EffectShortcut::keyEquivalent(shortcut.keyCode));
    if (key == 0)
        return {};
    using M = EffectShortcut::Modifiers;
    int modifiers = 0;
    if (shortcut.modifiers.contains(M::control))
        modifiers |= Qt::CTRL;
    if (shortcut.modifiers.contains(M::option))
        modifiers |= Qt::ALT;
    if (shortcut.modifiers.contains(M::shift))
        modifiers |= Qt::SHIFT;
    if (shortcut.modifiers.contains(M::command))
        modifiers |= Qt::META;
    return QKeySequence(QKeyCombination::fromCombined(modifiers | key));
}

QString MenuItems::statsBadge(const StatsTotals& totals, const QLocale& locale)
{
    return Stats::roundsText(totals.rounds) + QStringLiteral(" · ") + Stats::focusTimeText(totals.focused, locale);
}

const char* MenuItems::primarySymbol(const TimerDisplay& display)
{
    return display.primaryAction == TimerDisplay::PrimaryAction::pause ? "pause.fill" : "play.fill";
}

} // namespace quillet
