/*
 * Wraps another effect surface in a parent view and varies that surface's opacity over time. make
 * builds the inner surface; the constructor then parents its view, chooses how to fade it and, if
 * it breathes, runs the first step. Each step books the next one until stop or destruction cancels
 * it. start and leavingChanged are only passed on and leave the breath as it is.
 */
#include "cover/breathing_surface.h"

#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "core/unit_bezier.h"
#include "effects/frame_link.h"
#include "effects/redalert/red_alert_surface.h"
#include "platform/main_schedule.h"

namespace quillet {

namespace {

constexpr Duration kTolerance = Duration::milliseconds(8);

// Keeps its one child over the whole of it.
class BreathingView final : public QWidget {
public:
    BreathingView() { setAttribute(Qt::WA_NoSystemBackground); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

} // namespace

BreathingSurface::Timing BreathingSurface::Timing::standard() { return {mainThreadSchedule(), FrameLink::hostClock()}; }

double BreathingSurface::level(double seconds, const LookTable& look)
{
    const double a = look.value(LookKnob::redAlertBreathLow);
    const double b = look.value(LookKnob::redAlertBreathHigh);
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    // At least one second, so half is never zero in the divisions below.
    const double breath = std::max(1.0, look.value(LookKnob::redAlertBreathSeconds));
    const double half = breath / 2;
    // fmod would give a negative or NaN position for such a time, so it counts as the start of a
    // breath.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const double into = std::fmod(seconds, breath);
    // Rises to 1 at half and falls back to 0. With a breath of 4 s, 1 s gives 0.5, 2 s gives 1 and
    // 3 s gives 2 - 1.5 = 0.5.
    const double way = into <= half ? into / half : 2 - into / half;
    return low + (high - low) * UnitBezier::easeInEaseOut().value(way);
}

std::shared_ptr<BreathingSurface> BreathingSurface::make(const ScreenEffectScene::MakeSurface& inner,
    const EffectScreen& screen, EffectClock& clock, bool still, Timing timing, const LookTable& look)
{
    std::shared_ptr<EffectSurface> surface = inner ? inner(screen, clock) : nullptr;
    return std::shared_ptr<BreathingSurface>(new BreathingSurface(std::move(surface), !still, std::move(timing), look));
}

BreathingSurface::BreathingSurface(std::shared_ptr<EffectSurface> inner, bool breathes, Timing timing, const LookTable& look)
    : inner_(std::move(inner))
    , view_(new BreathingView)
    , breathes_(breathes && inner_)
    , timing_(std::move(timing))
    , look_(look)
{
    if (!inner_)
        return;
    picture_ = dynamic_cast<RedAlertSurface*>(inner_.get());
    if (QWidget* view = inner_->view()) {
        view->setParent(view_);
        view->setGeometry(view_->rect());
        view->show();
        // Any other picture fades through a copy of itself.
        if (!picture_ && breathes_) {
            // The view owns the effect, so fader_ turns null when the view is deleted and apply
            // then skips it.
            fader_ = new QGraphicsOpacityEffect;
            view->setGraphicsEffect(fader_);
        }
    }
    if (!breathes_)
        return;
    madeAt_ = timing_.clock ? timing_.clock->now() : Duration::zero();
    step();
}

BreathingSurface::~BreathingSurface()
{
    // The booked step holds a bare this, so it must not outlive the object.
    next_.cancel();
    // The inner view goes with ours; ours goes with us unless a window took it.
    if (view_ && !view_->parent())
        delete view_.data();
}

void BreathingSurface::apply(double opacity)
{
    opacity_ = opacity;
    if (picture_)
        picture_->setOpacity(opacity);
    else if (fader_)
        fader_->setOpacity(opacity);
}

void BreathingSurface::step()
{
    // Without a clock the elapsed time stays zero, which gives the lower level.
    const Duration now = timing_.clock ? timing_.clock->now() : madeAt_;
    apply(level((now - madeAt_).toSeconds(), look_));
    if (!timing_.schedule)
        return;
    // The level comes from the time since madeAt_, not from a count of steps, so a late step
    // doesn't shift the breath.
    next_ = Task::start(timing_.schedule, kStep, kTolerance, [this] { step(); });
}

QWidget* BreathingSurface::view() { return view_; }

void BreathingSurface::start()
{
    if (!inner_)
        return;
    // Qt holds back resize events while a widget is hidden, so the inner view may still have an
    // old size here.
    if (QWidget* view = inner_->view(); view && view_)
        view->setGeometry(view_->rect());
    inner_->start();
}

void BreathingSurface::leavingChanged()
{
    if (inner_)
        inner_->leavingChanged();
}

void BreathingSurface::stop()
{
    next_.cancel();
    if (inner_)
        inner_->stop();
}

} // namespace quillet
