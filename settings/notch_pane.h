// The Notch pane: the island's journey through a timer cycle with a button
// that shows the line and the companion on the notch for a moment, the island's panel look, the focus line and the
// companion with their switches and pickers, and how the island hides.
#pragma once

#include <QWidget>

#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace quillet {

class EffectChoiceRow;
class EffectSwitchRow;
class LookTile;
class PaneSection;
class SettingsNavigation;
struct SettingsContext;
class TimerJourneyPicture;

class NotchPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideWidth = 520;

    NotchPane(SettingsContext& context, SettingsNavigation& navigation, QWidget* parent = nullptr);

    TimerJourneyPicture* journey() const { return journey_; }
    QPushButton* showOnNotch() const { return showOnNotch_; }
    PaneSection* previewSection() const { return preview_; }
    PaneSection* panelSection() const { return panel_; }
    const std::vector<LookTile*>& lookTiles() const { return tiles_; }
    QCheckBox* lineSwitch() const;
    QLabel* lineDetail() const;
    EffectSwitchRow* lineRow() const { return lineOn_; }
    EffectChoiceRow* lineLook() const { return lineLook_; }
    QCheckBox* companionSwitch() const;
    EffectSwitchRow* companionRow() const { return companionOn_; }
    EffectChoiceRow* companionLook() const { return companionLook_; }
    bool isWide() const { return wide_; }
    QComboBox* pillHiding() const { return pillHiding_; }
    QLabel* pillDetail() const { return pillDetail_; }
    QCheckBox* hideInFullScreen() const { return fullScreen_; }
    QCheckBox* hideFromCapture() const { return capture_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void setWide(bool wide);

    SettingsContext& context_;
    SettingsNavigation& navigation_;
    PaneSection* preview_ = nullptr;
    TimerJourneyPicture* journey_ = nullptr;
    QPushButton* showOnNotch_ = nullptr;
    PaneSection* panel_ = nullptr;
    std::vector<LookTile*> tiles_;
    QBoxLayout* pair_ = nullptr;
    QFrame* pairDivider_ = nullptr;
    bool wide_ = true;
    EffectSwitchRow* lineOn_ = nullptr;
    EffectChoiceRow* lineLook_ = nullptr;
    EffectSwitchRow* companionOn_ = nullptr;
    EffectChoiceRow* companionLook_ = nullptr;
    QComboBox* pillHiding_ = nullptr;
    QLabel* pillDetail_ = nullptr;
    QCheckBox* fullScreen_ = nullptr;
    QCheckBox* capture_ = nullptr;
};

} // namespace quillet
