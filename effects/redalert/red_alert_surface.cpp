/*
 * Shows a veil and a glow in a widget, working the picture out from the current time at each
 * paint. start() creates the frame link; its callback adjusts the pace, queues a repaint and stops
 * the link once the picture has settled, and leavingChanged() starts it again for the exit.
 * Painting does not depend on the link, so a repaint before start() or after stop() still shows
 * the picture for that moment.
 */
#include "effects/redalert/red_alert_surface.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/red_alert.h"
#include "core/scene_variant.h"
#include "effects/paint_view.h"
#include "effects/redalert/red_alert_paint.h"
#include "platform/log.h"
#include "platform/main_schedule.h"

namespace quillet {

namespace {

// Paints through its surface; keeps the stretched glow for its own pixel size.
class RedAlertView final : public PaintView {
public:
    // Cleared when the surface goes, since a window may still hold the view and repaint it.
    std::function<void(QPainter&)> onPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!onPaint)
            return;
        QPainter painter(this);
        onPaint(painter);
    }
};

} // namespace

struct RedAlertSurface::Private {
    QPointer<RedAlertView> view;
    // The glow at the view's pixels, made once per size.
    QImage stretched;
};

RedAlertSurface::Timing RedAlertSurface::Timing::standard() { return {mainThreadSchedule(), FrameLink::hostClock()}; }

std::shared_ptr<RedAlertSurface> RedAlertSurface::make(
    const EffectScreen& screen, EffectClock& clock, bool still, Timing timing, const LookTable& look)
{
    return std::shared_ptr<RedAlertSurface>(new RedAlertSurface(screen, clock, still, std::move(timing), look));
}

// Members are initialised in the order the class declares them, and timing_ has to stay ahead of
// the two anchors, which read its clock. The anchors pair one monotonic instant with the date at
// that instant.
RedAlertSurface::RedAlertSurface(
    const EffectScreen& screen, EffectClock& clock, bool still, Timing timing, const LookTable& look)
    : name_(SceneVariant {SceneKind::redAlert, still, std::nullopt}.name()), clock_(&clock), still_(still),
      timing_(std::move(timing)), anchorNow_(timing_.clock->now()), anchorDate_(timing_.clock->date()),
      veilAlpha_(std::clamp(look.value(LookKnob::redAlertVeilOpacity), 0.0, 1.0)),
      veil_(look.colour(LookColour::redAlertVeil)),
      stillGlow_(std::clamp(look.value(LookKnob::redAlertGlow), 0.0, 1.0)),
      picture_(RedAlertPaint::glowPicture(screen.place)), view_(std::make_unique<Private>())
{
    auto* view = new RedAlertView;
    view->resize(
        int(std::lround(std::max(1.0, screen.place.width))), int(std::lround(std::max(1.0, screen.place.height))));
    view->onPaint = [this](QPainter& painter) { paint(painter); };
    view_->view = view;
}

RedAlertSurface::~RedAlertSurface()
{
    // The link goes first, as its callback calls into this object.
    link_.reset();
    if (view_->view) {
        view_->view->onPaint = nullptr;
        // Until a window takes the view it is ours.
        if (!view_->view->parent())
            delete view_->view.data();
    }
}

QWidget* RedAlertSurface::view() { return view_->view; }

double RedAlertSurface::showTime() const
{
    if (!clock_)
        return 0;
    // For a surface made 1 s after the show's start and asked 3 s later this gives 4, whatever the
    // system's date has done in between.
    const WallDate now = anchorDate_ + (timing_.clock->now() - anchorNow_);
    return now.secondsSince(clock_->start());
}

std::optional<double> RedAlertSurface::leftAt()
{
    if (!clock_ || !clock_->leaving()) {
        seenLeaving_.reset();
        return std::nullopt;
    }
    const EffectLeaving& leaving = *clock_->leaving();
    if (seenLeaving_ != leaving) {
        // Taken into our own seconds once, as the date stands now.
        seenLeaving_ = leaving;
        // With the show at 10 s and an exit that began 0.2 s ago by the date, the exit stands at
        // 9.8. Later calls return the same number until the leaving record changes, so a new date
        // cannot shift a running exit.
        leftAt_ = showTime() - timing_.clock->date().secondsSince(leaving.start);
    }
    return leftAt_;
}

double RedAlertSurface::gate()
{
    // leftAt() fills seenLeaving_, so it has to run before the duration is read.
    const auto left = leftAt();
    return RedAlert::gate(showTime(), left, left ? seenLeaving_->duration : 0);
}

double RedAlertSurface::glowOpacity() { return still_ ? stillGlow_ : RedAlert::pulseAt(showTime()); }

bool RedAlertSurface::settledNow()
{
    const auto left = leftAt();
    const double t = showTime();
    if (left)
        return RedAlert::settled(t, left, seenLeaving_->duration);
    // The pulse never settles while the show runs.
    return still_ && RedAlert::settled(t, std::nullopt, 0);
}

void RedAlertSurface::paint(QPainter& painter)
{
    QWidget* view = view_->view;
    if (!view)
        return;
    const double gateNow = gate() * opacity_;
    const QRect rect = view->rect();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (gateNow > 0) {
        painter.fillRect(rect, QColor::fromRgbF(float(veil_.red), float(veil_.green), float(veil_.blue),
                                   float(veilAlpha_ * gateNow)));
        const double glow = gateNow * glowOpacity();
        // At a pixel ratio of 2 a view of 1440 by 900 needs 2880 by 1800. The stretch does not
        // wait for a visible glow, so it is done even while the pulse stands at zero.
        const QSize pixels = (QSizeF(rect.size()) * view->devicePixelRatioF()).toSize();
        if (!picture_.isNull() && view_->stretched.size() != pixels)
            view_->stretched = RedAlertPaint::stretched(picture_, pixels);
        if (glow > 0 && !view_->stretched.isNull()) {
            painter.setOpacity(glow);
            painter.drawImage(QRectF(rect), view_->stretched);
            painter.setOpacity(1);
        }
    }
    // Paints outside start() and stop() show the picture but stay out of the frame count and the
    // first-frame log.
    if (!started_)
        return;
    drawn_ += 1;
    if (!firstFrameAt_) {
        firstFrameAt_ = timing_.clock->now();
        const double asked = clock_ ? timing_.clock->date().secondsSince(clock_->requested()) : 0;
        qCInfo(Log::effects(), "%s first frame %ld ms after it was asked for", name_.c_str(), long(asked * 1000));
        Log::markFirstFrame(name_);
    }
}

void RedAlertSurface::startLink()
{
    if (!started_ || isAnimating())
        return;
    link_ = std::make_unique<FrameLink>(timing_.schedule, timing_.clock, [this] { frame(); });
    // The pacer outlives the link, so a link started again for the exit keeps the rate the pacer
    // has come to.
    link_->setRange(FrameRateRange::forFps(pacer_ ? pacer_->current : fps));
    link_->start();
}

void RedAlertSurface::frame()
{
    if (!clock_ || !link_)
        return;
    if (pacer_)
        pacer_->update(*link_, *clock_, timing_.clock->date());
    if (view_->view)
        view_->view->update();
    // The frame just asked for shows the settled picture; nothing after it changes.
    if (settledNow())
        link_->invalidate();
}

void RedAlertSurface::start()
{
    started_ = true;
    drawn_ = 0;
    firstFrameAt_.reset();
    pacer_ = EffectPacer::make(name_, fps);
    // An old link has to go first, or startLink() would find it running and keep it.
    link_.reset();
    startLink();
    if (view_->view)
        view_->view->update();
}

void RedAlertSurface::leavingChanged()
{
    leftAt();
    startLink();
    if (view_->view)
        view_->view->update();
}

void RedAlertSurface::setOpacity(double opacity)
{
    // std::clamp would let NaN through, so anything not finite counts as fully opaque.
    const double value = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
    if (value == opacity_)
        return;
    opacity_ = value;
    if (view_->view)
        view_->view->update();
}

void RedAlertSurface::stop()
{
    link_.reset();
    // Two frames are the least that span an interval: 61 frames in 2 s are 60 intervals, so 30
    // fps. started_ is read before it is cleared, and a second stop() therefore reports nothing.
    const bool report = started_ && firstFrameAt_ && drawn_ >= 2;
    started_ = false;
    if (!report)
        return;
    const double elapsed = std::max(0.001, (timing_.clock->now() - *firstFrameAt_).toSeconds());
    qCInfo(Log::effects(), "%s drew %ld frames, %ld fps", name_.c_str(), long(drawn_),
        long(std::lround((drawn_ - 1) / elapsed)));
}

} // namespace quillet
