/*
 * Drives the random picture from two sides: a one-shot task that advances it and then starts the
 * next wait, and a ticker that repaints it while something moves. The setters change the stored
 * inputs and put the affected side right. resubscribe has to follow whatever can change
 * needsTicks, such as visibility, width, an input or a step; otherwise the view could stand still
 * or tick for nothing.
 */
#include "previews/random_preview_view.h"

#include <QPainter>
#include <QPainterPath>

#include "previews/preview_ticker.h"

namespace quillet {

RandomPreviewView::RandomPreviewView(Schedule schedule, PreviewClock clock, QWidget* parent)
    : QWidget(parent)
    , schedule_(std::move(schedule))
    , clock_(std::move(clock))
{
}

RandomPreviewPicture::Inputs RandomPreviewView::inputs() const
{
    // The stored inputs hold no useful time; it is read from the clock into a copy at each call.
    RandomPreviewPicture::Inputs now = inputs_;
    now.now = clock_();
    return now;
}

std::optional<ScreenEffect> RandomPreviewView::effect()
{
    const auto& shown = picture_.current(inputs());
    return shown ? std::optional(shown->effect()) : std::nullopt;
}

void RandomPreviewView::setLive(bool live)
{
    if (live == inputs_.isLive)
        return;
    inputs_.isLive = live;
    restartStepping();
}

void RandomPreviewView::setReduceMotion(bool on)
{
    if (on == inputs_.reduceMotion)
        return;
    inputs_.reduceMotion = on;
    restartStepping();
}

void RandomPreviewView::setScreenRecording(ScreenRecordingStatus status)
{
    if (status == inputs_.screenRecording)
        return;
    // The running wait goes on: the status changes the list that the step picks from, not the
    // step.
    inputs_.screenRecording = status;
    resubscribe();
    update();
}

void RandomPreviewView::setShowsSign(bool shows)
{
    inputs_.showsSign = shows;
    update();
}

void RandomPreviewView::restartStepping()
{
    // Cancelled even when no new wait follows, so a view that stops animating keeps its step.
    stepping_.cancel();
    if (isAnimating())
        waitForStep();
    resubscribe();
    update();
}

void RandomPreviewView::waitForStep()
{
    // The task goes with the widget, so the action never outlives it.
    stepping_ = Task::start(schedule_, RandomPreviewPicture::kStep, Duration::zero(), [this] {
        // Advancing comes before resubscribe, which must already see the new fade to ask for
        // ticks. The next wait starts only now, so a late step delays those after it instead of
        // being caught up.
        picture_.advance(inputs());
        waitForStep();
        resubscribe();
        update();
    });
}

void RandomPreviewView::resubscribe()
{
    PreviewTicker* ticker = PreviewTicker::of(this);
    if (!ticker)
        return;
    if (isVisible() && picture_.needsTicks(inputs(), width())) {
        const auto& shown = picture_.current(inputs());
        ticker->subscribe(this,
            shown && !picture_.isFading(clock_()) ? EffectPreviewPicture::rate(shown->effect())
                                                  : PreviewTicker::Rate::thirty);
    } else {
        ticker->unsubscribe(this);
    }
}

void RandomPreviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resubscribe();
}

void RandomPreviewView::hideEvent(QHideEvent* event)
{
    // Only the ticks stop here; the step task runs on, so another effect may show when the view
    // comes back.
    QWidget::hideEvent(event);
    if (PreviewTicker* ticker = PreviewTicker::of(this))
        ticker->unsubscribe(this);
}

void RandomPreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Crossing kLiveWidth, say from 99 to 100 points, can set the inner picture moving.
    resubscribe();
}

void RandomPreviewView::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(shape);
    PreviewTicker* ticker = PreviewTicker::of(this);
    picture_.paint(painter, QRectF(rect()), inputs(), ticker ? &ticker->cache() : nullptr);
    // A fade that just ended lets the ticker go when nothing else moves.
    if (ticker && ticker->isSubscribed(this) && !picture_.needsTicks(inputs(), width()))
        ticker->unsubscribe(this);
}

} // namespace quillet
