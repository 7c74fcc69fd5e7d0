// One sound of the chime page: the whole row chooses the sound, its round
// button only plays it. The texts are drawn by the row, so they take no
// clicks and the row is read out as one element.
#pragma once

#include <QAbstractButton>

#include <functional>

#include "core/chime_sound.h"
#include "settings/chime_player.h"

namespace quillet {

class ChimeRow : public QAbstractButton {
    Q_OBJECT

public:
    ChimeRow(const ChimeSound& sound, bool selected, bool dividerAbove, double trackWidth, Chime* chime,
        ChimePlayer::Perform perform, QWidget* parent = nullptr);

    const ChimeSound& sound() const { return sound_; }
    bool isSelected() const { return selected_; }
    bool hasDividerAbove() const { return divider_; }
    double trackWidth() const { return trackWidth_; }
    ChimePlayer* player() const { return player_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect textRect() const;

    ChimeSound sound_;
    bool selected_;
    bool divider_;
    double trackWidth_;
    ChimePlayer* player_ = nullptr;
};

} // namespace quillet
