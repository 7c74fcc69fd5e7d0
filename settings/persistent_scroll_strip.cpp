/*
 * Draws a scroll track and thumb from the last metrics it was given and turns left-button drags
 * into content offsets. The strip doesn't move its own thumb: a press or move hands an offset to
 * the scroll_ callback, and the thumb follows once the owner passes new metrics to setMetrics.
 * dragStartOffset_ holds a value exactly while a left drag is on, and the pointer state, the move
 * handler and drag depend on it.
 */
#include "settings/persistent_scroll_strip.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillet {

PersistentScrollStrip::PersistentScrollStrip(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setFixedWidth(int(ScrollerMetrics::kStripWidth));
}

void PersistentScrollStrip::setMetrics(const ScrollerMetrics& metrics)
{
    // Equal metrics cost no repaint, so the owner may call this as often as it likes.
    if (metrics == metrics_)
        return;
    metrics_ = metrics;
    update();
}

void PersistentScrollStrip::setIncreasedContrast(bool on)
{
    contrast_ = on;
    update();
}

ScrollerMetrics::Pointer PersistentScrollStrip::pointer() const
{
    if (dragStartOffset_)
        return ScrollerMetrics::Pointer::dragging;
    return hovering_ ? ScrollerMetrics::Pointer::hovering : ScrollerMetrics::Pointer::idle;
}

void PersistentScrollStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double w = ScrollerMetrics::kTrackWidth;
    const double x = (width() - w) / 2;
    QColor ink = palette().color(QPalette::WindowText);
    ink.setAlphaF(float(ScrollerMetrics::trackOpacity(contrast_)));
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(x, 0, w, height()), w / 2, w / 2);
    ink.setAlphaF(float(ScrollerMetrics::thumbOpacity(pointer(), contrast_)));
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(x, thumbTop(), w, thumbHeight()), w / 2, w / 2);
}

void PersistentScrollStrip::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QWidget::enterEvent(event);
}

void PersistentScrollStrip::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QWidget::leaveEvent(event);
}

void PersistentScrollStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressY_ = event->position().y();
    // The start offset and press point stay fixed for the whole drag. Moves are measured from them
    // and not from the previous event, so rounding can't add up.
    dragStartOffset_ = metrics_.dragStart(pressY_, height());
    // A drag of zero distance, so that a press on the track already reports its offset.
    drag(pressY_);
    update();
}

void PersistentScrollStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (dragStartOffset_)
        drag(event->position().y());
}

void PersistentScrollStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragStartOffset_.reset();
        update();
    }
}

void PersistentScrollStrip::drag(double y)
{
    // Reads dragStartOffset_ unchecked: a caller must make sure it is set.
    if (scroll_)
        scroll_(metrics_.dragOffset(*dragStartOffset_, y - pressY_, height()));
}

} // namespace quillet
