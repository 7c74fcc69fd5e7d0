/*
 * Hosts one effect picture in a widget and keeps its ticker subscription in step with its state.
 * The setters that can change motion store the value, call resubscribe() and ask for a repaint;
 * show and hide events adjust the subscription too. paintEvent() clips to the rounded shape and
 * lets the picture draw, with the ticker's cache if there is a ticker.
 */
#include "previews/effect_preview_view.h"

#include <QPainter>
#include <QPainterPath>

namespace quillet {

// picture_ takes its start from clock_, so clock_ must stay declared before it in the class.
EffectPreviewView::EffectPreviewView(ScreenEffect effect, PreviewClock clock, QWidget* parent)
    : QWidget(parent)
    , clock_(std::move(clock))
    , picture_(effect, clock_())
{
}

void EffectPreviewView::setEffect(ScreenEffect effect)
{
    if (effect == picture_.effect())
        return;
    // Replaced before resubscribe(), which reads both motion and rate from the new picture.
    picture_ = EffectPreviewPicture(effect, clock_());
    resubscribe();
    update();
}

void EffectPreviewView::setLive(bool live)
{
    if (live == live_)
        return;
    live_ = live;
    resubscribe();
    update();
}

void EffectPreviewView::setReduceMotion(bool on)
{
    if (on == reduceMotion_)
        return;
    reduceMotion_ = on;
    resubscribe();
    update();
}

void EffectPreviewView::setCornerRadius(double radius)
{
    radius_ = radius;
    update();
}

void EffectPreviewView::resubscribe()
{
    PreviewTicker* ticker = PreviewTicker::of(this);
    if (!ticker)
        return;
    if (isVisible() && moves())
        ticker->subscribe(this, EffectPreviewPicture::rate(picture_.effect()));
    else
        ticker->unsubscribe(this);
}

void EffectPreviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resubscribe();
}

void EffectPreviewView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Unsubscribes directly, so the result does not hang on what isVisible() reports during the
    // event.
    if (PreviewTicker* ticker = PreviewTicker::of(this))
        ticker->unsubscribe(this);
}

void EffectPreviewView::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.setClipPath(shape);
    PreviewTicker* ticker = PreviewTicker::of(this);
    picture_.paint(painter, QRectF(rect()), now(), ticker ? &ticker->cache() : nullptr);
}

} // namespace quillet
