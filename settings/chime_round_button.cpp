#include "settings/chime_round_button.h"

#include <QPainter>

#include "notch/symbol_painter.h"

namespace quillet {

ChimeRoundButton::ChimeRoundButton(Size size, QWidget* parent) : QAbstractButton(parent), size_(size)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ChimeRoundButton::setPlaying(bool playing)
{
    if (playing_ == playing)
        return;
    playing_ = playing;
    update();
}

bool ChimeRoundButton::hitButton(const QPoint& pos) const
{
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= diameter() * diameter() / 4.0;
}

void ChimeRoundButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor accent = palette().color(QPalette::Highlight);
    QColor disc = accent;
    disc.setAlphaF(isDown() ? 0.32 : (playing_ ? 0.24 : 0.16));
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(hasFocus() ? QPen(accent, 1.5) : Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(circle);
    const double side = diameter() * 0.42;
    // The play triangle looks centred a little right of the middle.
    const double nudge = playing_ ? 0 : side * 0.08;
    const QRectF glyph(circle.center().x() - side / 2 + nudge, circle.center().y() - side / 2, side, side);
    SymbolPainter::paint(painter, playing_ ? "stop.fill" : "play.fill", glyph, accent);
}

} // namespace quillet
