/*
 * Paints a checkable button as a track with a knob at one end. QAbstractButton handles the input
 * and holds the checked state, which paintEvent() only reads.
 */
#include "intro/welcome_switch.h"

#include <QPainter>
#include <QPainterPath>

namespace quillet {

WelcomeSwitch::WelcomeSwitch(const QString& accessibleName, QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setAccessibleName(accessibleName);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void WelcomeSwitch::setTint(const QColor& tint)
{
    tint_ = tint;
    update();
}

void WelcomeSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The hint of 38 by 22 gives a track of 37 by 21 and a knob of 17, whose left edge is at 2.5
    // when off and 18.5 when on.
    const QRectF track = QRectF(QPointF(0, 0), QSizeF(sizeHint())).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    QPainterPath path;
    path.addRoundedRect(track, radius, radius);
    p.fillPath(path, isChecked() ? tint_ : QColor(128, 128, 128, 110));
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(isDown() ? QColor(235, 235, 235) : QColor(Qt::white));
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    // The focus ring uses the tint even when the switch is off.
    if (hasFocus()) {
        p.setPen(QPen(tint_, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

} // namespace quillet
