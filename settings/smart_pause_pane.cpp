/*
 * Builds all widgets once in the constructor and afterwards only updates them. A click writes
 * straight to Preferences, and the settingChanged signal sets the widgets from the stored values,
 * so a change made elsewhere shows up by the same path. The footer also depends on the timer mode,
 * so modesChanged leads to refresh() too. The context is held by reference and has to outlive the
 * pane.
 */
#include "settings/smart_pause_pane.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "preferences/preference_keys.h"
#include "preferences/preferences.h"
#include "settings/form_row.h"
#include "settings/form_section.h"
#include "settings/minutes_row.h"
#include "settings/settings_context.h"
#include "settings/settings_texts.h"

namespace quillet {

namespace {

QString text(const char* key) { return SettingsTexts::localized(key); }

// The value is a plain label, not a switch, so the row has no signal to connect and no setting
// behind it.
FormRow* alwaysOnRow(const char* symbol, const QString& title, const QString& detail)
{
    auto* value = new QLabel(text("Always on"));
    value->setTextFormat(Qt::PlainText);
    value->setForegroundRole(QPalette::PlaceholderText);
    auto* row = new FormRow(title, detail, value);
    row->setSymbol(symbol);
    return row;
}

} // namespace

SmartPausePane::SmartPausePane(SettingsContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Used without a null check, so the context must carry preferences before the pane is made.
    // The lambdas below capture the Preferences object behind p, so they stay valid after the
    // constructor returns.
    Preferences& p = *context.preferences;

    auto* master = new FormSection({}, this);
    smartPause_ = FormRow::makeSwitch(text("Smart Pause"), text("Pauses the timer while you’re away from your computer."));
    master->addRow(smartPause_);
    // clicked does not fire for setChecked(), so refresh() can set the box without writing the
    // setting back.
    connect(smartPause_->check(), &QCheckBox::clicked, this, [&p](bool on) { p.setSmartPause(on); });

    away_ = new FormSection(text("When I step away"), this);
    const ClosedRange bounds = settingInfo(Setting::awayMinutes).bounds;
    pauseAfter_ = new MinutesRow(text("Pause after"), bounds.lower, bounds.upper, p.awayMinutes(),
        [&p](int v) { p.setAwayMinutes(v); });
    awayCounts_ = FormRow::makeSwitch(text("Time away counts as my break"));
    away_->addRow(pauseAfter_);
    away_->addRow(awayCounts_);
    connect(awayCounts_->check(), &QCheckBox::clicked, this, [&p](bool on) { p.setAwayCountsAsBreak(on); });

    alwaysOn_ = new FormSection(text("Always on"), this);
    alwaysOn_->addRow(alwaysOnRow("keyboard", text("Typing and clicking"), text("A screen effect waits until you stop.")));
    alwaysOn_->addRow(alwaysOnRow("video.fill", text("Calls"),
        text("A meeting app using the microphone, or a camera in use. No screen effect, and the notch shrinks and "
           "stays silent.")));

    layout->addWidget(master);
    layout->addWidget(away_);
    layout->addWidget(alwaysOn_);
    layout->addStretch(1);

    // A new minutes value touches only its own row; the two switches share refresh(), because
    // Smart Pause also enables or disables the section below it.
    connect(&p, &Preferences::settingChanged, this, [this](Setting setting) {
        if (setting == Setting::awayMinutes)
            pauseAfter_->setValue(context_.preferences->awayMinutes());
        else if (setting == Setting::smartPause || setting == Setting::awayCountsAsBreak)
            refresh();
    });
    if (context.notifier)
        connect(context.notifier, &SettingsNotifier::modesChanged, this, &SmartPausePane::refresh);
    refresh();
}

void SmartPausePane::refresh()
{
    const Preferences& p = *context_.preferences;
    smartPause_->check()->setChecked(p.smartPause());
    awayCounts_->check()->setChecked(p.awayCountsAsBreak());
    // Turning Smart Pause off only disables these rows; their stored values stay and apply again
    // when it is turned back on.
    away_->setEnabled(p.smartPause());
    // Both a missing callback and an empty result end in the default footer.
    const auto words = context_.reminderWords ? context_.reminderWords() : std::nullopt;
    away_->setFooter(words ? words->awayFooter
                           : text("No keyboard, mouse or trackpad for that long pauses your focus. It picks up when "
                                "you’re back. Gone as long as a break? That counts as your break and a new focus "
                                "starts."));
}

} // namespace quillet
