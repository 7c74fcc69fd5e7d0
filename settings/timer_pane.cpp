/*
 * Builds the timer controls once and keeps them in step with Preferences. Each control stores its
 * value through a lambda, and settingChanged writes the stored value back into the one control
 * concerned. The mode is separate from this: modesChanged only shows or hides the group of
 * pomodoro sections and leaves the values alone. The context and its preferences have to outlive
 * the pane, since the lambdas refer to them.
 */
#include "settings/timer_pane.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "preferences/preference_keys.h"
#include "preferences/preferences.h"
#include "settings/form_row.h"
#include "settings/form_section.h"
#include "settings/minutes_row.h"
#include "settings/number_field.h"
#include "settings/settings_context.h"
#include "settings/settings_texts.h"

namespace quillet {

namespace {

QString text(const char* key) { return SettingsTexts::localized(key); }

// Takes the limits from the setting's own description, so a control offers the same range that is
// declared for the setting and no limits are repeated here.
NumberRange rangeOf(Setting setting)
{
    const ClosedRange bounds = settingInfo(setting).bounds;
    return {bounds.lower, bounds.upper};
}

// The setting supplies only the limits. The caller passes the matching current value and setter,
// and all three have to belong to the same setting.
MinutesRow* minutes(const QString& title, Setting setting, int value, std::function<void(int)> store)
{
    const NumberRange range = rangeOf(setting);
    return new MinutesRow(title, int(range.lower), int(range.upper), value, std::move(store));
}

} // namespace

TimerPane::TimerPane(SettingsContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Both the factory and the widget it returns are optional. Adding the widget to the layout
    // makes it a child of this pane, which then owns it.
    if (context.makeModeSettings) {
        if (QWidget* modes = context.makeModeSettings())
            layout->addWidget(modes);
    }

    Preferences& p = *context.preferences;
    // The three sections share one parent, so refreshMode() can hide them in a single call. The
    // stretch sits in the outer layout and keeps the mode settings at the top when the group is
    // hidden.
    pomodoro_ = new QWidget(this);
    auto* sections = new QVBoxLayout(pomodoro_);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);

    lengths_ = new FormSection(text("Lengths"), pomodoro_);
    // Capturing p by reference binds to the Preferences object, not to the local name, so the
    // setter still works after the constructor ends.
    focus_ = minutes(text("Focus"), Setting::focusMinutes, p.focusMinutes(), [&p](int v) { p.setFocusMinutes(v); });
    break_ = minutes(text("Break"), Setting::breakMinutes, p.breakMinutes(), [&p](int v) { p.setBreakMinutes(v); });
    longBreak_ = minutes(text("Long break"), Setting::longBreakMinutes, p.longBreakMinutes(),
        [&p](int v) { p.setLongBreakMinutes(v); });
    lengths_->addRow(focus_);
    lengths_->addRow(break_);
    lengths_->addRow(longBreak_);
    lengths_->setFooter(text("A long break follows every 4th round."));

    goal_ = new FormSection(text("Goal"), pomodoro_);
    dailyGoal_ = new NumberField(text("Daily goal"), rangeOf(Setting::dailyTarget), NumberField::Unit::rounds,
        p.dailyTarget(), [&p](int v) { p.setDailyTarget(v); });
    goal_->addRow(new FormRow(text("Daily goal"), text("The notch shows how many you’ve done, like 3/8."), dailyGoal_));
    goal_->setFooter(text("Only rounds that reach their goal count."));

    flow_ = new FormSection(text("Flow"), pomodoro_);
    autoStart_ = FormRow::makeSwitch(text("Start the next one automatically"),
        text("Runs one full set by itself (4 rounds, their breaks, the long break), then stops. Off: you start every "
           "focus and break."));
    breadcrumb_ = FormRow::makeSwitch(text("Ask what I was working on"),
        text("A short note when a round ends. The break starts after you save it, and the note shows again when the "
           "break ends."));
    flow_->addRow(autoStart_);
    flow_->addRow(breadcrumb_);
    // clicked is used because it stays quiet when setChecked() shows a stored value; only the
    // user's own action writes the setting.
    connect(autoStart_->check(), &QCheckBox::clicked, this, [&p](bool on) { p.setAutoStartNext(on); });
    connect(breadcrumb_->check(), &QCheckBox::clicked, this, [&p](bool on) { p.setBreadcrumb(on); });

    sections->addWidget(lengths_);
    sections->addWidget(goal_);
    sections->addWidget(flow_);
    layout->addWidget(pomodoro_);
    layout->addStretch(1);

    // Only the row's own setting replaces what is typed in it.
    connect(&p, &Preferences::settingChanged, this, [this](Setting setting) {
        const Preferences& p = *context_.preferences;
        // A new control needs a case here and a line in refreshValues(); without the case, a
        // change made elsewhere would not show until the pane is built again.
        switch (setting) {
        case Setting::focusMinutes: focus_->setValue(p.focusMinutes()); break;
        case Setting::breakMinutes: break_->setValue(p.breakMinutes()); break;
        case Setting::longBreakMinutes: longBreak_->setValue(p.longBreakMinutes()); break;
        case Setting::dailyTarget: dailyGoal_->setValue(p.dailyTarget()); break;
        case Setting::autoStartNext: autoStart_->check()->setChecked(p.autoStartNext()); break;
        case Setting::breadcrumb: breadcrumb_->check()->setChecked(p.breadcrumb()); break;
        default: break;
        }
    });
    if (context.notifier)
        connect(context.notifier, &SettingsNotifier::modesChanged, this, &TimerPane::refreshMode);
    // The two switches were made without a state and get their first one here.
    refreshValues();
    refreshMode();
}

// Words for the reminder mode being present is what marks that mode. A missing callback or an
// empty result leaves the sections visible, for example on the first start.
void TimerPane::refreshMode()
{
    // No mode chosen yet counts as the pomodoro mode.
    const bool reminder = context_.reminderWords && context_.reminderWords().has_value();
    pomodoro_->setVisible(!reminder);
}

// Overwrites every control, including text being typed, so it suits the constructor and not a
// reaction to a single changed setting.
void TimerPane::refreshValues()
{
    const Preferences& p = *context_.preferences;
    focus_->setValue(p.focusMinutes());
    break_->setValue(p.breakMinutes());
    longBreak_->setValue(p.longBreakMinutes());
    dailyGoal_->setValue(p.dailyTarget());
    autoStart_->check()->setChecked(p.autoStartNext());
    breadcrumb_->check()->setChecked(p.breadcrumb());
}

} // namespace quillet
