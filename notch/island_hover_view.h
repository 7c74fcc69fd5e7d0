// The island panel's content view: it watches the pointer over the island's
// closed area (the target, centred at the top edge) and reports when the
// pointer comes in and goes out. The window's own mouse events are watched,
// not a child widget's, so the island drawn on top never hides them.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>

#include "core/notch_geometry.h"

namespace quillet {

class IslandHoverView : public QWidget {
    Q_OBJECT

public:
    explicit IslandHoverView(QWidget* parent = nullptr);

    NotchGeometry::Size targetSize() const { return targetSize_; }
    // A different size moves the watched area and looks at the pointer again.
    void setTargetSize(NotchGeometry::Size size);
    // In this view's coordinates (y down): centred, touching the top edge.
    QRectF targetRect() const;
    int targetRebuilds() const { return rebuilds_; }

    bool isPointerInside() const { return inside_; }
    std::function<void(bool inside)> onHoverChange;

    // The pointer came into or left the target.
    void mouseEntered();
    void mouseExited();
    // Tests where the pointer is now; needed after the panel or the target
    // moved under a still pointer, which produces no mouse event.
    void recheckPointer();
    // The same, for a pointer at a position in this view. The right edge is
    // outside and the top edge inside, so a pointer pushed against the top
    // of the screen counts.
    void recheckPointer(QPointF local);
    bool targetContains(QPointF local) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuildTarget();
    void watchWindow();
    void track(QPointF local);

    NotchGeometry::Size targetSize_ {0, 0};
    QRectF target_;
    bool inside_ = false;
    int rebuilds_ = 0;
    QObject* watchedWindow_ = nullptr;
};

} // namespace quillet
