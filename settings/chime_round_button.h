// A round play button of the chime rows and players: a play triangle, or a
// stop square while its sound plays. Painted, so it looks the same on every
// widget style.
#pragma once

#include <QAbstractButton>

namespace quillet {

class ChimeRoundButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Size { player, row };

    explicit ChimeRoundButton(Size size, QWidget* parent = nullptr);

    bool isPlaying() const { return playing_; }
    void setPlaying(bool playing);
    int diameter() const { return size_ == Size::player ? 36 : 26; }

    QSize sizeHint() const override { return {diameter(), diameter()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Size size_;
    bool playing_ = false;
};

} // namespace quillet
