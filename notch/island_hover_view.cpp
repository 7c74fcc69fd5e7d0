/*
 * Turns the window's pointer events into enter and exit reports for a target rectangle. An event
 * filter on the native window feeds positions to track, and recheckPointer covers moves of the
 * target itself. All these paths share one inside flag and call onHoverChange only when it flips,
 * so reports alternate between in and out.
 */
#include "notch/island_hover_view.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWindow>

namespace quillet {

IslandHoverView::IslandHoverView(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    rebuildTarget();
}

void IslandHoverView::setTargetSize(NotchGeometry::Size size)
{
    Q_ASSERT(thread() == QThread::currentThread());
    if (size == targetSize_)
        return;
    targetSize_ = size;
    rebuildTarget();
    // Must follow the rebuild, because the test reads the stored rectangle, not the new size.
    recheckPointer();
}

QRectF IslandHoverView::targetRect() const
{
    // In a view 400 wide, a target 180 wide starts at x = 110 and ends at 290.
    return {(width() - targetSize_.width) / 2, 0, targetSize_.width, targetSize_.height};
}

void IslandHoverView::rebuildTarget()
{
    target_ = targetRect();
    ++rebuilds_;
}

bool IslandHoverView::targetContains(QPointF p) const
{
    // With that target, x = 110 is inside and x = 290 is not; both the top and the bottom edge
    // count as inside.
    return target_.left() <= p.x() && p.x() < target_.right() && target_.top() <= p.y() && p.y() <= target_.bottom();
}

void IslandHoverView::mouseEntered()
{
    Q_ASSERT(thread() == QThread::currentThread());
    if (inside_)
        return;
    // Set before the callback, so a handler that asks isPointerInside gets the new answer.
    inside_ = true;
    if (onHoverChange)
        onHoverChange(true);
}

void IslandHoverView::mouseExited()
{
    Q_ASSERT(thread() == QThread::currentThread());
    if (!inside_)
        return;
    inside_ = false;
    if (onHoverChange)
        onHoverChange(false);
}

void IslandHoverView::recheckPointer()
{
    // Until a native window exists the pointer isn't tested, and the last known answer stands.
    if (!window() || !window()->windowHandle())
        return;
    recheckPointer(mapFromGlobal(QCursor::pos(window()->screen())));
}

void IslandHoverView::recheckPointer(QPointF local)
{
    const bool inside = targetContains(local);
    if (inside == inside_)
        return;
    inside_ = inside;
    if (onHoverChange)
        onHoverChange(inside);
}

void IslandHoverView::track(QPointF local)
{
    if (targetContains(local))
        mouseEntered();
    else
        mouseExited();
}

bool IslandHoverView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The target stays centred; a new width moves it.
        if (targetRect() != target_)
            rebuildTarget();
        break;
    case QEvent::Show:
    case QEvent::ParentChange:
    case QEvent::WinIdChange:
        // The native window can appear or be replaced at these events, so the filter is moved to
        // the current one.
        watchWindow();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void IslandHoverView::watchWindow()
{
    QWindow* handle = window() ? window()->windowHandle() : nullptr;
    // Already watching this window, or there is still none.
    if (handle == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = handle;
    if (handle)
        handle->installEventFilter(this);
}

bool IslandHoverView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_) {
        switch (event->type()) {
        case QEvent::Enter:
            // The event's local position is relative to the window, so the global one is mapped
            // into this view.
            track(mapFromGlobal(static_cast<QEnterEvent*>(event)->globalPosition()));
            break;
        case QEvent::MouseMove:
            track(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition()));
            break;
        case QEvent::Leave:
            // Leaving the window ends the hover without a position test.
            mouseExited();
            break;
        default:
            break;
        }
    }
    // Watched events are observed, not consumed here; the base class decides the result.
    return QWidget::eventFilter(watched, event);
}

} // namespace quillet
