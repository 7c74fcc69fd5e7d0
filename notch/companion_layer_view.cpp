/*
 * Wraps a CompanionView in a fixed square widget. The view asks for repaints through update(), and
 * the widget's show and hide events tell it whether it is in sight.
 */
#include "notch/companion_layer_view.h"

#include <QPainter>

#include <cmath>

namespace quillet {

CompanionLayerView::CompanionLayerView(NotchFrameClock* clock, double size, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , view_(clock, [this] { update(); })
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up so that a fractional size is not cut: 16.5 gives a widget of 17 while the picture
    // is still drawn at 16.5.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    // The view takes itself to be in sight from the start, but a new widget is hidden until its
    // first show event.
    view_.setInSight(false);
}

void CompanionLayerView::show(Companion companion, const QColor& color, bool isLive, const DisplayOptions& options)
{
    view_.show(companion, color, isLive, size_, options);
}

QSize CompanionLayerView::sizeHint() const
{
    const int side = int(std::ceil(size_));
    return {side, side};
}

void CompanionLayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    view_.paint(painter, QRectF(0, 0, size_, size_));
}

void CompanionLayerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    view_.setInSight(true);
}

void CompanionLayerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    view_.setInSight(false);
}

} // namespace quillet
