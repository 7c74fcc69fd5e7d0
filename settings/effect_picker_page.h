// The page on which one option of an effect picker is chosen: the current
// selection at the top (pinned when the page has room), then every option
// as tiles in its groups, the Random group as a switch. A click chooses at
// once; screen effects can be tried from their tiles. Everything shown is
// read from the settings and follows them.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "core/effect_picker.h"
#include "core/effect_picker_layout.h"
#include "timer/reminder_words.h"

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quillet {

class EffectTile;
class OptionPictureHost;
class OptionPictureView;
class Preferences;
struct SettingsContext;

class EffectPickerPage : public QWidget {
    Q_OBJECT

public:
    EffectPickerPage(SettingsContext& context, EffectPicker picker, QWidget* parent = nullptr);

    static EffectChoices choices(const Preferences& preferences);

    EffectPicker picker() const { return picker_; }
    const EffectPickerLayout& layoutNow() const { return layout_; }
    const std::vector<EffectTile*>& tiles() const { return tiles_; }
    EffectTile* tile(const QString& id) const;
    // Only on the screen-effect page.
    QCheckBox* randomSwitch() const { return random_; }
    QLabel* explanation() const { return explanation_; }
    QLabel* shownTitle() const { return shownTitle_; }
    QLabel* shownDetail() const { return shownDetail_; }
    QLabel* shownNote() const { return shownNote_; }
    // The chosen option's picture, and the Screen Recording note under it
    // (null when none shows).
    OptionPictureView* preview() const { return preview_; }
    QWidget* recordingNote() const { return note_; }
    // The picture each tile shows, in tile order.
    const std::vector<OptionPictureHost*>& tilePictures() const { return pictures_; }
    // The tile brought into view when the page opens; empty for random.
    QString startAt() const;
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Grid {
        QGridLayout* layout;
        std::vector<EffectTile*> tiles;
    };

    void buildSelection();
    void buildList();
    void refresh();
    void relayout();
    void choose(const EffectOption& option);
    void refreshPictures();
    void placeNote(const EffectOption& shown);

    SettingsContext& context_;
    EffectPicker picker_;
    std::optional<ReminderWords> words_;
    EffectPickerLayout layout_;
    bool laidOut_ = false;
    std::vector<EffectOption> options_;
    std::vector<EffectTile*> tiles_;
    std::vector<OptionPictureHost*> pictures_;
    std::vector<Grid> grids_;

    QVBoxLayout* outer_ = nullptr;
    QVBoxLayout* inner_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* block_ = nullptr;
    QWidget* selection_ = nullptr;
    QLabel* explanation_ = nullptr;
    QLabel* shownTitle_ = nullptr;
    QLabel* shownDetail_ = nullptr;
    QLabel* shownNote_ = nullptr;
    QBoxLayout* previewRow_ = nullptr;
    OptionPictureView* preview_ = nullptr;
    QVBoxLayout* texts_ = nullptr;
    QWidget* note_ = nullptr;
    // What the note was made for: the effect, or none for random.
    std::optional<std::optional<ScreenEffect>> noteFor_;
    QCheckBox* random_ = nullptr;
    QLabel* randomDetail_ = nullptr;
};

} // namespace quillet
