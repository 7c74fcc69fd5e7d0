// The round play and stop button of the chime rows: "stop.fill" while its
// chime plays, else "play.fill" (a point to the right, so it looks
// centred), on a faint circle; its label is its tooltip and its name.
#pragma once

#include <QAbstractButton>

namespace quillet {

class ChimeRoundButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Size { player, row };

    ChimeRoundButton(Size size, QWidget* parent = nullptr);

    void setPlaying(bool playing);
    bool isPlaying() const { return playing_; }
    void setLabel(const QString& label);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Size size_;
    bool playing_ = false;
};

} // namespace quillet
