/*
 * Passes a flip of the check box on as a command and then sets the box from the preferences again.
 * Changes made elsewhere arrive through the Preferences signal and take the same path through
 * refresh().
 */
#include "settings/effect_switch_row.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "preferences/preferences.h"
#include "settings/effect_picker_page.h"
#include "settings/pane_section.h"
#include "settings/settings_context.h"

namespace quillet {

EffectSwitchRow::EffectSwitchRow(SettingsContext& context, EffectPicker picker, const QString& title, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , picker_(picker)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    toggle_ = new QCheckBox(title, this);
    layout->addWidget(toggle_);
    detail_ = PaneSection::note({}, this);
    detail_->hide();
    layout->addWidget(detail_);
    connect(toggle_, &QCheckBox::toggled, this, &EffectSwitchRow::flipped);
    if (context_.preferences)
        connect(context_.preferences, &Preferences::changed, this, &EffectSwitchRow::refresh);
    refresh();
}

AppCommand EffectSwitchRow::command(EffectPicker picker, bool on)
{
    switch (picker) {
    case EffectPicker::look: return AppCommand::setLineOn(on);
    case EffectPicker::companion: return AppCommand::setCompanionOn(on);
    case EffectPicker::screenEffect: return AppCommand::setScreenEffectOn(on);
    }
    // Reached only for a value outside the cases above, which is then treated as a screen effect.
    return AppCommand::setScreenEffectOn(on);
}

void EffectSwitchRow::setDetail(const QString& detail)
{
    detail_->setText(detail);
    detail_->setVisible(!detail.isEmpty());
}

void EffectSwitchRow::flipped(bool on)
{
    // The box has already flipped itself; the store decides what it shows.
    if (context_.services.perform)
        context_.services.perform(command(picker_, on));
    // Needed even though the signal also refreshes: a command that changes nothing may bring no
    // signal, and the box would keep its flipped state.
    refresh();
}

void EffectSwitchRow::refresh()
{
    // Without preferences the switch shows off.
    const bool stored = context_.preferences && isOn(picker_, EffectPickerPage::choices(*context_.preferences));
    // Otherwise setChecked() would emit toggled, and flipped() would send a command for a change
    // the store already holds.
    const QSignalBlocker block(toggle_);
    toggle_->setChecked(stored);
}

} // namespace quillet
