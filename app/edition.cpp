/*
 * Gives the direct edition's answers to the rest of the program: the command Esc stands for, the
 * About links, the menu's update row and the settings' search words. The functions keep no state;
 * each builds its result from its arguments and from texts looked up at the call. Those texts go
 * through direct(), whose keys must match the entries of kDirectTexts letter for letter, since the
 * translation tools collect them from that list.
 */
#include "app/edition.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "core/app_command.h"
#include "core/focus_engine.h"
#include "notch/menu_items.h"
#include "settings/settings_link_row.h"

namespace quillet {

namespace {

// The edition's texts, listed so the translation tools find them; the
// English text is the key.
[[maybe_unused]] constexpr const char* kDirectTexts[] = {
    QT_TRANSLATE_NOOP("Direct", "Privacy policy"),
    QT_TRANSLATE_NOOP("Direct", "Support"),
    QT_TRANSLATE_NOOP("Direct", "Update Available, version "),
    QT_TRANSLATE_NOOP("Direct", "Installs After This Focus, version "),
    QT_TRANSLATE_NOOP("Direct", "Installs After This Break, version "),
    QT_TRANSLATE_NOOP("Direct", "Update Available"),
    QT_TRANSLATE_NOOP("Direct", "Installs After This Focus"),
    QT_TRANSLATE_NOOP("Direct", "Installs After This Break"),
    QT_TRANSLATE_NOOP("Direct", "Check for Updates"),
    QT_TRANSLATE_NOOP("Direct", "Usage data"),
    QT_TRANSLATE_NOOP("Direct", "Analytics"),
    QT_TRANSLATE_NOOP("Direct", "Privacy"),
    QT_TRANSLATE_NOOP("Direct", "Share"),
    QT_TRANSLATE_NOOP("Direct", "Statistics"),
    QT_TRANSLATE_NOOP("Direct", "Updates"),
    QT_TRANSLATE_NOOP("Direct", "Check for updates"),
    QT_TRANSLATE_NOOP("Direct", "Check automatically"),
    QT_TRANSLATE_NOOP("Direct", "Last checked"),
};

// Looked up on every call, so a change of language shows at once.
QString direct(const char* key) { return QCoreApplication::translate("Direct", key); }

QStringList directWords(std::initializer_list<const char*> keys)
{
    QStringList words;
    for (const char* key : keys)
        words.push_back(direct(key));
    return words;
}

// The path brings its own leading slash, since kSite ends without one.
QUrl sitePage(const char* path) { return QUrl(QString::fromLatin1(Edition::kSite) + QLatin1String(path)); }

} // namespace

std::optional<AppCommand> Edition::endBreakCommand(const FocusEngine& engine)
{
    switch (engine.phase()) {
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak:
        return AppCommand::plain(AppCommand::Kind::skip);
    // A focus stretch yields a command only in a plan that repeats forever, while it is not done
    // and no more than the lead remains. With a lead of 10 seconds, 10 remaining gives restart and
    // 11 gives nothing.
    case FocusPhase::focus:
        // The break reminder's effect already plays: Esc starts the stretch over.
        if (!engine.isDone() && engine.plan().repeatsForever && engine.remaining() <= engine.plan().lead)
            return AppCommand::plain(AppCommand::Kind::restart);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::vector<Edition::LinkRow> Edition::aboutRows()
{
    return {
        {direct("Privacy policy"), sitePage("/privacy")},
        {direct("Support"), sitePage("/support")},
    };
}

// The group belongs to `parent` and the rows to the group, so they go with the parent; with a null
// parent the caller has to free the group.
QWidget* Edition::makeAboutRows(std::function<void(const QUrl&)> open, QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const LinkRow& row : aboutRows())
        layout->addWidget(new SettingsLinkRow(row.title, row.destination, open, group));
    return group;
}

// isBreakReminder changes the wording of the waiting state and nothing else.
std::optional<EditionMenuRow> Edition::updateMenuEntry(const Updater::State& state, bool isBreakReminder)
{
    using Kind = Updater::State::Kind;
    const QString version = QString::fromStdString(state.version);
    EditionMenuRow row;
    // Set once for all states that yield a row, including the waiting one, which is disabled
    // further down.
    row.action = Action::checkForUpdates;
    switch (state.kind) {
    case Kind::available:
        row.title = direct("Update Available");
        row.symbol = "arrow.down.circle";
        row.badge = version;
        // The spoken keys end in a space because the version is appended directly: version 1.2 is
        // read as "Update Available, version 1.2".
        row.spokenTitle = direct("Update Available, version ") + version;
        return row;
    case Kind::waitingForFocus:
        // Only says when it installs; there is nothing to choose.
        row.title = direct(isBreakReminder ? "Installs After This Break" : "Installs After This Focus");
        row.symbol = "arrow.down.circle";
        row.badge = version;
        row.spokenTitle
            = direct(isBreakReminder ? "Installs After This Break, version " : "Installs After This Focus, version ")
            + version;
        row.isEnabled = false;
        return row;
    case Kind::idle:
        row.title = direct("Check for Updates");
        row.symbol = "arrow.down.circle";
        return row;
    case Kind::notRunning:
        // No framework to check with: a row would do nothing.
        return std::nullopt;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new kind is left unhandled.
    return std::nullopt;
}

QStringList Edition::telemetrySearchWords()
{
    return directWords({"Usage data", "Analytics", "Privacy", "Share", "Statistics"});
}

QStringList Edition::aboutSearchWords() { return directWords({"Privacy policy", "Support"}); }

QStringList Edition::updatesSearchWords()
{
    // "Check for updates" here and the menu's "Check for Updates" differ in one capital, so they
    // are two keys with a translation each.
    return directWords({"Updates", "Check for updates", "Check automatically", "Last checked"});
}

} // namespace quillet
