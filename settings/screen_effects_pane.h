// The Screen effects pane: the chosen effect with a button that opens the
// picker and one that plays it now, the switch that turns the effect on with
// the Screen Recording row it may need, and the play-effect shortcut.
#pragma once

#include <QWidget>

#include <optional>

#include "core/screen_effect.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace quillet {

class EffectChoiceRow;
class PaneSection;
class ScreenRecordingRow;
class SettingsNavigation;
class ShortcutRecorderRow;
struct SettingsContext;

class ScreenEffectsPane : public QWidget {
    Q_OBJECT

public:
    ScreenEffectsPane(SettingsContext& context, SettingsNavigation& navigation, QWidget* parent = nullptr);

    QPushButton* nameButton() const { return name_; }
    QToolButton* tryButton() const { return try_; }
    EffectChoiceRow* chooseRow() const { return choose_; }
    QCheckBox* effectSwitch() const { return on_; }
    // Null while the chosen effect needs no row.
    ScreenRecordingRow* recordingRow() const { return recording_; }
    PaneSection* additionalSection() const { return additional_; }
    ShortcutRecorderRow* shortcutRow() const { return shortcut_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    SettingsContext& context_;
    SettingsNavigation& navigation_;
    QPushButton* name_ = nullptr;
    QToolButton* try_ = nullptr;
    EffectChoiceRow* choose_ = nullptr;
    QCheckBox* on_ = nullptr;
    PaneSection* additional_ = nullptr;
    ScreenRecordingRow* recording_ = nullptr;
    std::optional<std::optional<ScreenEffect>> recordingFor_;
    ShortcutRecorderRow* shortcut_ = nullptr;
};

} // namespace quillet
