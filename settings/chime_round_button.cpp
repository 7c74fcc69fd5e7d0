/*
 * Draws a play or stop symbol on a faint circle and takes clicks inside that circle. A click does
 * not change the symbol: the owner pushes the state in through setPlaying. The size given at
 * construction fixes both the widget's square and the symbol's.
 */
#include "settings/chime_round_button.h"

#include <QPainter>

#include "notch/symbol_painter.h"

namespace quillet {

ChimeRoundButton::ChimeRoundButton(Size size, QWidget* parent)
    : QAbstractButton(parent)
    , size_(size)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize ChimeRoundButton::sizeHint() const { return size_ == Size::player ? QSize(44, 44) : QSize(28, 28); }

void ChimeRoundButton::setPlaying(bool playing)
{
    // An unchanged state needs no repaint, so owners may call this on each change of the chime.
    if (playing == playing_)
        return;
    playing_ = playing;
    update();
}

void ChimeRoundButton::setLabel(const QString& label)
{
    setToolTip(label);
    setAccessibleName(label);
}

// Only the circle takes the click, not the square's corners.
bool ChimeRoundButton::hitButton(const QPoint& pos) const
{
    // Compares squared distances from the centre. On the 44 px button the corner (0, 0) gives 22²
    // + 22² = 968 against 22² = 484, so it misses.
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    const double radius = width() / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= radius * radius;
}

void ChimeRoundButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::WindowText);
    QColor faint = primary;
    faint.setAlphaF(isDown() ? 0.2f : 0.1f);
    // Inset by half the 0.5 pen, so the outline's outer edge meets the widget's edge and is not
    // cut.
    const QRectF circle = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    painter.setPen(QPen(faint, 0.5));
    painter.setBrush(faint);
    painter.drawEllipse(circle);
    const double symbol = size_ == Size::player ? 18 : 10;
    QRectF box(0, 0, symbol, symbol);
    box.moveCenter(QRectF(rect()).center());
    if (!playing_)
        box.translate(1, 0);
    SymbolPainter::paint(painter, playing_ ? "stop.fill" : "play.fill", box, primary);
}

} // namespace quillet
