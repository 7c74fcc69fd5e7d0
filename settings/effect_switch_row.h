// A row with a switch that turns one picker's effect on or off. The switch
// always shows the stored setting: a flip performs the command and the
// switch then shows what the store holds, so it moves only when the
// command changed the setting.
#pragma once

#include <QWidget>

#include "core/app_command.h"
#include "core/effect_picker.h"

class QCheckBox;
class QLabel;

namespace quillet {

struct SettingsContext;

class EffectSwitchRow : public QWidget {
    Q_OBJECT

public:
    EffectSwitchRow(SettingsContext& context, EffectPicker picker, const QString& title, QWidget* parent = nullptr);

    // The command a flip to `on` performs.
    static AppCommand command(EffectPicker picker, bool on);

    EffectPicker picker() const { return picker_; }
    QCheckBox* toggle() const { return toggle_; }
    QLabel* detailLabel() const { return detail_; }
    // Empty hides the line under the title.
    void setDetail(const QString& detail);

private:
    void flipped(bool on);
    void refresh();

    SettingsContext& context_;
    EffectPicker picker_;
    QCheckBox* toggle_ = nullptr;
    QLabel* detail_ = nullptr;
};

} // namespace quillet
