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

namespace quillet {

class EffectChoiceRow;
class EffectSwitchRow;
class OptionPictureView;
class PictureTryButton;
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
    PictureTryButton* tryButton() const { return try_; }
    // The chosen effect's picture the two buttons lie over.
    OptionPictureView* picture() const { return picture_; }
    EffectChoiceRow* chooseRow() const { return choose_; }
    EffectSwitchRow* switchRow() const { return on_; }
    QCheckBox* effectSwitch() const;
    // Null while the chosen effect needs no row.
    ScreenRecordingRow* recordingRow() const { return recording_; }
    PaneSection* additionalSection() const { return additional_; }
    ShortcutRecorderRow* shortcutRow() const { return shortcut_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fitPicture();

    SettingsContext& context_;
    SettingsNavigation& navigation_;
    QPushButton* name_ = nullptr;
    OptionPictureView* picture_ = nullptr;
    PictureTryButton* try_ = nullptr;
    EffectChoiceRow* choose_ = nullptr;
    EffectSwitchRow* on_ = nullptr;
    PaneSection* additional_ = nullptr;
    ScreenRecordingRow* recording_ = nullptr;
    std::optional<std::optional<ScreenEffect>> recordingFor_;
    ShortcutRecorderRow* shortcut_ = nullptr;
};

} // namespace quillet
