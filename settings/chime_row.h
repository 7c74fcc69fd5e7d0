// One sound of the chime page: the whole row chooses the sound, its round
// button only plays it. The texts are drawn by the row, so they take no
// clicks and the row is read out as one element.
#pragma once

#include <QAbstractButton>

#include <functional>

#include "core/app_command.h"
#include "core/chime_sound.h"
#include "core/focus_clock.h"

namespace quillet {

class Chime;
class ChimeRoundButton;

class ChimeRow : public QAbstractButton {
    Q_OBJECT

public:
    using Perform = std::function<void(const AppCommand&)>;

    // Without a chime or a clock the waveform stands still.
    ChimeRow(const ChimeSound& sound, bool selected, bool dividerAbove, double trackWidth, Chime* chime,
        FocusClockPtr clock, Perform perform, QWidget* parent = nullptr);

    const ChimeSound& sound() const { return sound_; }
    bool isSelected() const { return selected_; }
    bool hasDividerAbove() const { return divider_; }
    double trackWidth() const { return trackWidth_; }
    ChimeRoundButton* button() const { return button_; }
    QWidget* track() const { return track_; }
    // Whether the round button now stands for stopping.
    bool showsStop() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect textRect() const;
    void follow();

    ChimeSound sound_;
    bool selected_;
    bool divider_;
    double trackWidth_;
    Chime* chime_;
    Perform perform_;
    ChimeRoundButton* button_ = nullptr;
    QWidget* track_ = nullptr;
};

} // namespace quillet
