/*
 * Keeps a custom strip in step with the hidden vertical scroll bar, which stays the one source of
 * the offset and range. Bar signals, resizes and showing lead to refresh, which passes new metrics
 * to the strip and shows or hides it; a drag on the strip sets the bar's value, which comes back
 * through the same path. The first refresh that finds a visible, overflowing view also schedules
 * the one-time jump to the startAt_ row.
 */
#include "settings/persistent_scroll_view.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "settings/persistent_scroll_strip.h"

namespace quillet {

PersistentScrollView::PersistentScrollView(std::optional<QString> startAt, QWidget* parent)
    : QScrollArea(parent), startAt_(std::move(startAt))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hidden bar still tracks the range, so its value is the offset.
    setViewportMargins(0, 0, int(ScrollerMetrics::kStripWidth), 0);
    // Must exist before the signals below are connected, since refresh uses strip_ unchecked.
    strip_ = new PersistentScrollStrip(this);
    strip_->hide();
    strip_->onScroll([this](double offset) { verticalScrollBar()->setValue(int(std::lround(offset))); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &PersistentScrollView::refresh);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PersistentScrollView::refresh);
    viewport()->installEventFilter(this);
}

ScrollerMetrics PersistentScrollView::metrics() const
{
    // The bar's range is what the area laid out; the content widget's own
    // height lags behind until its layout runs.
    const QScrollBar* bar = verticalScrollBar();
    const double visible = viewport()->height();
    // The bar's maximum is the content height less the visible height, so adding them gives the
    // content: 200 visible and a maximum of 300 make 500. Without a widget the content counts as
    // 0.
    return {double(bar->value()), widget() ? visible + bar->maximum() : 0.0, visible};
}

void PersistentScrollView::setIncreasedContrast(bool on) { strip_->setIncreasedContrast(on); }

void PersistentScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    const QRect area = viewport()->geometry();
    // QRect::right() is the last column inside the rectangle, hence the + 1: a viewport 300 wide
    // at x 0 puts the strip at 300, within the margin reserved for it.
    strip_->setGeometry(area.right() + 1, area.top(), int(ScrollerMetrics::kStripWidth), area.height());
    refresh();
}

void PersistentScrollView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    refresh();
}

bool PersistentScrollView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::Resize)
        refresh();
    return QScrollArea::eventFilter(watched, event);
}

void PersistentScrollView::refresh()
{
    const ScrollerMetrics now = metrics();
    strip_->setMetrics(now);
    strip_->setVisible(now.overflows());
    // Sizes before the view is on screen are not the ones it opens with.
    if (!didStart_ && startAt_ && now.overflows() && isVisible()) {
        // Set before the timer fires, so refreshes in between can't queue a second jump. It also
        // stays set if the row isn't found.
        didStart_ = true;
        // Runs from the event loop, once the current resize or show handling is done. With this as
        // context, the call is dropped if the view is destroyed first.
        QTimer::singleShot(0, this, &PersistentScrollView::startScroll);
    }
}

void PersistentScrollView::startScroll()
{
    QWidget* content = widget();
    QWidget* row = content ? content->findChild<QWidget*>(*startAt_) : nullptr;
    if (!row)
        return;
    const QPoint top = row->mapTo(content, QPoint(0, 0));
    const int centre = top.y() + row->height() / 2;
    QScrollBar* bar = verticalScrollBar();
    // A row centred at 420 in a viewport 200 high asks for 320; rows near either end stop at the
    // bar's limits.
    bar->setValue(std::clamp(centre - viewport()->height() / 2, bar->minimum(), bar->maximum()));
}

} // namespace quillet
