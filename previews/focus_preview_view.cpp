/*
 * Shows either a line look or a companion, held in one variant that the constructor settles.
 * Changes to the live state or display options go through resubscribe(), which ties the ticker
 * subscription to being visible and moving, and then request a repaint. paintEvent() asks the
 * variant which picture it holds and passes on the times and settings that picture takes.
 */
#include "previews/focus_preview_view.h"

#include <QPainter>
#include <QPainterPath>

#include "notch/notch_frame_clock.h"
#include "previews/preview_ticker.h"

namespace quillet {

// clock_ must be declared before picture_, whose start is read from it here.
FocusPreviewView::FocusPreviewView(OutlineLook look, PreviewClock clock, std::function<double()> notchNow, QWidget* parent)
    : QWidget(parent)
    , clock_(std::move(clock))
    , notchNow_(std::move(notchNow))
    , picture_(LinePreviewPicture(look, clock_()))
{
}

// The companion path in paintEvent() reads neither clock, so notchNow_ can stay empty.
FocusPreviewView::FocusPreviewView(Companion companion, QWidget* parent)
    : QWidget(parent)
    , clock_(steadyPreviewNow)
    , picture_(CompanionPreviewPicture(companion))
{
}

void FocusPreviewView::setLive(bool live)
{
    if (live == live_)
        return;
    live_ = live;
    resubscribe();
    update();
}

void FocusPreviewView::setDisplayOptions(const DisplayOptions& display)
{
    if (display == display_)
        return;
    display_ = display;
    resubscribe();
    update();
}

void FocusPreviewView::setCornerRadius(double radius)
{
    radius_ = radius;
    update();
}

void FocusPreviewView::resubscribe()
{
    PreviewTicker* ticker = PreviewTicker::of(this);
    if (!ticker)
        return;
    // Both pictures run at the focus pictures' rate.
    if (isVisible() && moves())
        ticker->subscribe(this, LinePreviewPicture::kRate);
    else
        ticker->unsubscribe(this);
}

void FocusPreviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resubscribe();
}

void FocusPreviewView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (PreviewTicker* ticker = PreviewTicker::of(this))
        ticker->unsubscribe(this);
}

void FocusPreviewView::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.setClipPath(shape);
    if (auto* line = std::get_if<LinePreviewPicture>(&picture_)) {
        // Two times are passed: clock_ for the line's own time and this one for its pulse. Calling
        // an empty std::function would throw, hence the test.
        const double notch = notchNow_ ? notchNow_() : NotchFrameClock::wallNow();
        line->paint(painter, QRectF(rect()), {clock_(), notch, live_, display_});
    } else if (auto* companion = std::get_if<CompanionPreviewPicture>(&picture_)) {
        companion->paint(painter, QRectF(rect()), {live_, display_});
    }
}

} // namespace quillet
