/*
 * Shows the updater's state and passes the user's actions on to it. Updater::changed leads to
 * refresh(), which reads everything anew, so no copy of the state is kept here. The title and date
 * functions work only from their arguments. menuTitle() and buttonTitle() map the same states to
 * the same wording in different capitals, so a new state has to be added to both.
 */
#include "settings/update_settings_section.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "settings/form_row.h"
#include "settings/form_section.h"

namespace quillet {
namespace {

// Looks the text up in the "Direct" translation context; Qt returns the key itself when there is
// no translation, so keys are written as readable English.
QString direct(const char* key) { return QCoreApplication::translate("Direct", key); }

} // namespace

// The updater is held by reference and must outlive this widget. check is not kept as a member but
// moved into the click handler, and an empty one makes the button do nothing.
UpdateSettingsSection::UpdateSettingsSection(Updater& updater, std::function<bool()> isBreakReminder,
    std::function<void()> check, QWidget* parent)
    : QWidget(parent)
    , updater_(updater)
    , isBreakReminder_(std::move(isBreakReminder))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new FormSection(direct("Updates"), this);
    FormRow* automatic = FormRow::makeSwitch(direct("Check automatically"));
    automatic_ = automatic->check();
    section->addRow(automatic);
    lastChecked_ = new QLabel;
    lastChecked_->setForegroundRole(QPalette::PlaceholderText);
    section->addRow(new FormRow(direct("Last checked"), {}, lastChecked_));
    button_ = new QPushButton;
    section->addRow(new FormRow(direct("Updates"), {}, button_));
    layout->addWidget(section);

    // clicked ignores the setChecked() in refresh(), so showing the state does not write it back.
    connect(automatic_, &QCheckBox::clicked, this, [this](bool on) { updater_.setAutomaticallyChecks(on); });
    connect(button_, &QPushButton::clicked, this, [check = std::move(check)] {
        if (check)
            check();
    });
    connect(&updater_, &Updater::changed, this, &UpdateSettingsSection::refresh);
    refresh();
}

void UpdateSettingsSection::refresh()
{
    const Updater::State& state = updater_.state();
    // Without the callback the wording is the one for a focus.
    const bool reminder = isBreakReminder_ && isBreakReminder_();
    automatic_->setChecked(updater_.automaticallyChecks());
    automatic_->setEnabled(state.kind != Updater::State::Kind::notRunning);
    lastChecked_->setText(lastCheckText(updater_.lastCheck()));
    button_->setText(buttonTitle(state, reminder));
    // The button is also disabled while an install waits, when its title is a notice and not an
    // action; the automatic switch stays usable then.
    button_->setEnabled(
        state.kind != Updater::State::Kind::notRunning && state.kind != Updater::State::Kind::waitingForFocus);
}

QString UpdateSettingsSection::menuTitle(const Updater::State& state, bool isBreakReminder)
{
    switch (state.kind) {
    case Updater::State::Kind::available:
        return direct("Update Available");
    case Updater::State::Kind::waitingForFocus:
        return direct(isBreakReminder ? "Installs After This Break" : "Installs After This Focus");
    case Updater::State::Kind::idle:
    case Updater::State::Kind::notRunning:
        break;
    }
    return direct("Check for Updates");
}

QString UpdateSettingsSection::buttonTitle(const Updater::State& state, bool isBreakReminder)
{
    switch (state.kind) {
    case Updater::State::Kind::available:
        return direct("Update available");
    case Updater::State::Kind::waitingForFocus:
        return direct(isBreakReminder ? "Installs after this break" : "Installs after this focus");
    case Updater::State::Kind::idle:
    case Updater::State::Kind::notRunning:
        break;
    }
    return direct("Check for updates");
}

// A missing date means no check is on record and gives "Never".
QString UpdateSettingsSection::lastCheckText(const std::optional<QDateTime>& date, const QLocale& locale)
{
    if (!date)
        return direct("Never");
    // The long date without its weekday and with the month abbreviated:
    // "Jan 1, 2026", then the short time.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // For US English, "dddd, MMMM d, yyyy" loses its weekday with the comma and space and becomes
    // "MMMM d, yyyy", then "MMM d, yyyy". Trimming removes the space left over where a locale puts
    // the weekday last.
    format.remove(QRegularExpression(QStringLiteral("dddd[,.]?\\s*")));
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    format = format.trimmed();
    // Converted once for both parts, so date and time agree near midnight: 23:30 UTC is 00:30 on
    // the next day at UTC+1.
    const QDateTime local = date->toLocalTime();
    return locale.toString(local.date(), format) + QLatin1Char(' ')
        + locale.toString(local.time(), locale.timeFormat(QLocale::ShortFormat));
}

} // namespace quillet
