/*
 * Finds the settings panes that answer a typed query. results() walks the groups and asks
 * matches() about the panes that are not hidden; matches() splits the query with words(), joins
 * the pane's title and its phrases() into one string, passes both sides through fold() and looks
 * for every query word in that string. A few phrases come from the edition's callbacks or the
 * reminder wording. Those callbacks are the only state held, so the methods can be called in any
 * order.
 */
#include "settings/settings_search.h"

#include <QCoreApplication>

#include <initializer_list>

#include "core/chime_sound.h"
#include "core/companion.h"
#include "core/outline_look.h"
#include "core/screen_effect.h"
#include "settings/settings_texts.h"
#include "timer/reminder_words.h"

namespace quillet {
namespace {

void add(QStringList& out, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        out.push_back(SettingsTexts::localized(key));
}

// An edition may leave a callback unset. Calling an empty std::function throws
// std::bad_function_call, so an unset one adds no phrases instead.
void add(QStringList& out, const std::function<QStringList()>& source)
{
    if (source)
        out += source();
}

} // namespace

SettingsSearch::SettingsSearch(EditionWords edition) : edition_(std::move(edition)) {}

QStringList SettingsSearch::words(const QString& query)
{
    QStringList out;
    QString word;
    // "  log  in " gives "log" and "in": the second of two spaces finds the word already empty and
    // adds nothing.
    for (const QChar c : query) {
        if (c.isSpace()) {
            if (!word.isEmpty())
                out.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    // The last word may have no whitespace after it to end it, so it is added here. An empty or
    // blank query adds nothing and returns an empty list.
    if (!word.isEmpty())
        out.push_back(word);
    return out;
}

QString SettingsSearch::fold(const QString& text)
{
    // Decomposition has to come first: it splits "Ó" into "O" and a combining accent, and only
    // then can the accent be dropped as a mark of its own.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (!c.isMark())
            out.push_back(c);
    return out.toCaseFolded();
}

QStringList SettingsSearch::phrases(SettingsPane pane, const ReminderWords* words) const
{
    QStringList out;
    // With no default case, a compiler can warn when a new pane is not handled here. Such a pane
    // would get no phrases and be found by its title alone.
    switch (pane) {
    case SettingsPane::general:
        add(out, {"Open at login", "Open Quillet at login", "Show in menu bar", "Menu bar", "Login items"});
        add(out, edition_.updates);
        break;
    case SettingsPane::timer:
        out.push_back(SettingsTexts::direct("Pomodoro timer"));
        add(out, {"Pomodoro"});
        // The reminder wording replaces the pomodoro list as a whole, while the two entries above
        // stay in both modes.
        if (words)
            out += words->timerSearchWords;
        else
            add(out, {"Lengths", "Session lengths", "Focus", "Break", "Long break", "Daily goal", "Rounds a day",
                         "Start the next one automatically", "Ask what I was working on", "Breadcrumb", "Note"});
        break;
    case SettingsPane::smartPause:
        add(out, {"Pause after", "When I step away", "Time away counts as my break", "Always on",
                     "Typing and clicking", "Calls", "Call", "Camera", "Microphone", "Away"});
        break;
    case SettingsPane::stats:
        add(out, {"Today", "This week", "Rounds", "Time focused"});
        break;
    case SettingsPane::notch:
        add(out, {"Preview", "Show on notch", "Notch panel", "Panel", "Line", "Line around the notch",
                     "Fill around the notch"});
        if (words)
            out.push_back(words->companionTitle);
        else
            add(out, {"Companion"});
        // Screens, not Macs: the row it finds says so on this system.
        add(out, {"Companions", "Notch effects", "Behavior", "Screens without a notch", "Drawn notch", "Pill",
                     "Hint line", "Auto-hide", "External display", "Monitor", "Notch", "Hide in full-screen apps",
                     "Hide from screenshots and screen sharing", "Always show", "Hide, keep a thin line",
                     "Hide completely", "Black", "Smoked", "Glass", "Glass Clear"});
        // Looks and companions are taken from their enums rather than typed out, so the search
        // follows those lists.
        for (const OutlineLook look : allCases<OutlineLook>())
            out.push_back(SettingsTexts::localized(lookTitle(look)));
        for (const Companion companion : allCases<Companion>())
            out.push_back(SettingsTexts::localized(companionTitle(companion)));
        add(out, {"Cooking", "Growing", "Filling up", "Pets"});
        break;
    case SettingsPane::screenEffects:
        add(out, {"Screen effect", "Screen Recording", "Effects", "Try it", "Esc", "Random",
                     "Randomize screen effects"});
        if (words)
            out.push_back(words->screenEffectTitle);
        else
            add(out, {"When a focus ends"});
        add(out, {"Play a screen effect", "Choose Effect", "Additional settings", "Keyboard shortcut", "Play effect",
                     "Hotkey", "Falling letters"});
        for (const ScreenEffect effect : allCases<ScreenEffect>())
            out.push_back(SettingsTexts::localized(title(effect)));
        break;
    case SettingsPane::sound:
        if (words)
            out.push_back(words->chimeSwitch);
        else
            add(out, {"Chime when a focus or break ends"});
        add(out, {"Play", "Chime", "Notifications", "Mute", "Chime sound", "Choose Sound", "Sound", "Random",
                     "Randomize chimes", "Alert sound", "Additional settings"});
        //: Chime sound group: 8-bit game sounds
        out.push_back(QCoreApplication::translate("Localizable", "Games"));
        //: Chime sound group: old-computer beeps
        out.push_back(QCoreApplication::translate("Localizable", "Computers"));
        //: Chime sound group: the old Mac and Windows era
        out.push_back(QCoreApplication::translate("Localizable", "Classic"));
        //: Chime sound group: soft bells, wood, piano, guitar
        out.push_back(QCoreApplication::translate("Localizable", "Gentle"));
        for (const ChimeSound& sound : ChimeSound::catalog())
            out.push_back(SettingsTexts::localized(sound.name));
        break;
    case SettingsPane::about:
        add(out, {"Version", "Help", "Show welcome", "Reset and data", "Reset settings", "Delete stats",
                     "Delete all stats", "Erase everything", "Erase all Quillet data"});
        add(out, edition_.about);
        break;
    case SettingsPane::telemetry:
        add(out, edition_.telemetry);
        break;
    }
    return out;
}

// Words are looked up as substrings, each on its own, so their order does not count and they may
// come from different phrases: with English texts "menu log" finds General through "Menu bar" and
// "Login items".
bool SettingsSearch::matches(SettingsPane pane, const QString& query, const ReminderWords* words) const
{
    const QStringList queryWords = SettingsSearch::words(query);
    // A blank query passes any pane, so results() then lists everything that is not hidden.
    if (queryWords.isEmpty())
        return true;
    // The joining spaces keep the end of one phrase and the start of the next from running
    // together into a word that neither holds.
    const QString text = fold(SettingsTexts::pane(pane) + QLatin1Char(' ') + phrases(pane, words).join(QLatin1Char(' ')));
    for (const QString& word : queryWords)
        if (!text.contains(fold(word)))
            return false;
    return true;
}

std::vector<SettingsGroup> SettingsSearch::results(
    const QString& query, const std::set<SettingsPane>& hidden, const ReminderWords* words) const
{
    std::vector<SettingsGroup> out;
    for (const SettingsGroup& group : SettingsGroup::all()) {
        // Starts with no panes and takes them in the group's own order, so filtering never
        // reorders the sidebar.
        SettingsGroup kept {group.title, group.tint, {}};
        // The hidden test stands first, so no phrases are built for a pane that cannot be listed.
        for (const SettingsPane pane : group.panes)
            if (!hidden.contains(pane) && matches(pane, query, words))
                kept.panes.push_back(pane);
        if (!kept.panes.empty())
            out.push_back(std::move(kept));
    }
    return out;
}

} // namespace quillet
