/*
 * Runs one screen's rain from its making to its end. make() checks the size, builds the widget and
 * hands the painting of the pictures to another thread, whose result returns to the main thread
 * through ready(). start() sets the frame timer going, and whichever of start() and ready() comes
 * second draws the first real frame. Each renderFrame() turns the clocks into show time, advances
 * the layers and marks parts of the widget for repainting; the widget's paint event then calls
 * back into paint(). stop() is final: neither late pictures nor another start() revive the
 * surface.
 */
#include "effects/rain/rain_on_glass_surface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

#include "core/rain_on_glass.h"
#include "effects/paint_view.h"
#include "effects/rain/rain_on_glass_paint.h"
#include "platform/log.h"
#include "platform/main_schedule.h"

namespace quillet {

namespace {

constexpr const char* kName = "Rain on glass";
constexpr const char* kStillName = "Rain on glass (Reduce Motion)";
// The whole rain fades out over the exit with this curve.
constexpr RainOnGlass::Ease kExitCurve = RainOnGlass::Ease::easeInOut;

class RainView final : public PaintView {
public:
    std::function<void(QPainter&, const QRegion&)> onPaint;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!onPaint)
            return;
        QPainter painter(this);
        onPaint(painter, event->region());
    }
};

} // namespace

// The painting of the pictures, shared with the thread that does it. The
// receiver lives on the main thread; once the surface lets go of it the
// finished pictures are dropped.
struct RainOnGlassSurface::Job {
    std::mutex mutex;
    QObject* receiver = nullptr; // under the mutex
    std::atomic<bool> giveUp {false};
    std::function<void(std::shared_ptr<RainOnGlassLayers>)> onReady; // main thread
};

RainOnGlassSurface::Timing RainOnGlassSurface::Timing::standard()
{
    return {mainThreadSchedule(), FrameLink::hostClock(),
        [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); }};
}

RainOnGlassSurface::RainOnGlassSurface(EffectClock& clock, bool still, Timing timing)
    : clock_(&clock), still_(still), timing_(std::move(timing)), name_(still ? kStillName : kName)
{
}

std::shared_ptr<RainOnGlassSurface> RainOnGlassSurface::make(const EffectScreen& screen, EffectClock& clock,
    bool still, bool builtIn, Timing timing, const LookTable& look)
{
    const double width = screen.place.width, height = screen.place.height;
    const double scale = std::isfinite(screen.scale) && screen.scale > 0 ? screen.scale : 1;
    // The limit is on device pixels, so 3000 points at scale 2 count as 6000 against kLargestSide.
    // NaN and infinite sizes are refused here, before the size is rounded to an int.
    const auto fits = [&](double points) {
        return std::isfinite(points) && points >= 1 && points * scale <= RainOnGlassPaint::kLargestSide;
    };
    if (!fits(width) || !fits(height))
        return nullptr;

    std::shared_ptr<RainOnGlassSurface> surface(new RainOnGlassSurface(clock, still, std::move(timing)));
    auto* view = new RainView;
    view->resize(int(std::lround(width)), int(std::lround(height)));
    RainOnGlassSurface* self = surface.get();
    // The widget holds a bare pointer to the surface, so the destructor has to clear onPaint
    // before the surface goes.
    view->onPaint = [self](QPainter& painter, const QRegion& region) { self->paint(painter, region); };
    surface->view_ = view;

    RainOnGlassLayers::Setup setup;
    setup.width = width;
    setup.height = height;
    setup.scale = scale;
    setup.seed = RainOnGlass::screenSeed(screen.displayID, builtIn);
    setup.still = still;
    setup.look = RainOnGlassLayers::Look::from(look);

    surface->receiver_ = std::make_unique<QObject>();
    auto job = std::make_shared<Job>();
    job->receiver = surface->receiver_.get();
    job->onReady = [self](std::shared_ptr<RainOnGlassLayers> layers) { self->ready(std::move(layers)); };
    surface->job_ = job;
    // The work captures the job and the setup by value and never the surface, which may be
    // destroyed while the painting is still under way.
    surface->timing_.run([job, setup] {
        std::shared_ptr<RainOnGlassLayers> layers = RainOnGlassLayers::build(setup, &job->giveUp);
        // Held over both the check and the posting: cancelJob() clears the receiver under the same
        // lock, so the receiver cannot be destroyed between the two. A call already queued is
        // dropped by Qt when its receiver is destroyed.
        const std::lock_guard lock(job->mutex);
        if (!layers || !job->receiver || job->giveUp)
            return;
        QMetaObject::invokeMethod(
            job->receiver,
            [job, layers] {
                // After stop() the receiver still lives and a queued call can still arrive; it
                // then finds onReady cleared by cancelJob().
                if (job->onReady)
                    job->onReady(layers);
            },
            Qt::QueuedConnection);
    });
    return surface;
}

RainOnGlassSurface::Maker RainOnGlassSurface::maker(std::shared_ptr<const Screens> screens, Timing timing)
{
    // The built-in check runs each time a surface is made, against the screens listed at that
    // moment; the closure keeps the list's owner alive.
    return [screens, timing](
               const EffectScreen& screen, EffectClock& clock, bool still) -> std::shared_ptr<EffectSurface> {
        return make(screen, clock, still, isBuiltIn(screens.get(), screen.displayID), timing);
    };
}

bool RainOnGlassSurface::isBuiltIn(const Screens* screens, std::uint32_t displayID)
{
    if (!screens)
        return false;
    for (const ScreenInfo& info : screens->screens())
        if (info.displayId == displayID)
            return RainOnGlass::isBuiltInOutput(info.name);
    return false;
}

RainOnGlassSurface::~RainOnGlassSurface()
{
    // The painting thread is cut off before the receiver is destroyed; the other way round it
    // could post to a deleted object.
    cancelJob();
    receiver_.reset();
    link_.reset();
    // A widget with a parent belongs to that parent and is left alive without its callback. view_
    // is null if the widget has already been deleted elsewhere.
    if (view_) {
        static_cast<RainView*>(view_.data())->onPaint = nullptr;
        if (!view_->parent())
            delete view_.data();
    }
}

void RainOnGlassSurface::cancelJob()
{
    if (!job_)
        return;
    {
        const std::lock_guard lock(job_->mutex);
        job_->receiver = nullptr;
        job_->giveUp = true;
    }
    job_->onReady = nullptr;
    job_.reset();
}

void RainOnGlassSurface::ready(std::shared_ptr<RainOnGlassLayers> layers)
{
    if (stopped_ || !layers)
        return;
    // The queued call that led here holds its own reference to the job, so letting go of it does
    // not destroy the function that is still running.
    job_.reset();
    layers_ = std::move(layers);
    layers_->start();
    if (started_)
        renderFrame();
}

void RainOnGlassSurface::start()
{
    if (started_ || stopped_)
        return;
    started_ = true;
    rebase();
    link_ = std::make_unique<FrameLink>(timing_.schedule, timing_.clock, [this] { renderFrame(); });
    link_->setRange(FrameRateRange::forFps(still_ ? kStillFps : kFps));
    link_->start();
    renderFrame();
}

void RainOnGlassSurface::rebase()
{
    if (!clock_)
        return;
    const WallDate start = clock_->start();
    // The date is read once, here, and the monotonic clock carries on from it: a show that began
    // 12 s ago gets t = 12, and 5 s later effectTime() gives 17. A start in the future counts as
    // 0.
    base_ = Base {timing_.clock->now(), std::max(0.0, timing_.clock->date().secondsSince(start)), start};
}

double RainOnGlassSurface::effectTime() const
{
    // Before start() there is no base yet, so the time comes straight from the date.
    if (!base_)
        return clock_ ? std::max(0.0, timing_.clock->date().secondsSince(clock_->start())) : 0;
    return std::max(0.0, base_->t + (timing_.clock->now() - base_->at).toSeconds());
}

void RainOnGlassSurface::leavingChanged() { noteLeaving(); }

void RainOnGlassSurface::noteLeaving()
{
    if (!clock_)
        return;
    const std::optional<EffectLeaving>& leaving = clock_->leaving();
    if (leaving == seenLeaving_)
        return;
    seenLeaving_ = leaving;
    leaveAt_.reset();
    if (leaving)
        // Put on the show's own time when it is learnt: how long ago, by the
        // date, the exit began.
        leaveAt_ = effectTime() - std::max(0.0, timing_.clock->date().secondsSince(leaving->start));
}

double RainOnGlassSurface::presenceAt(double t) const
{
    if (!leaveAt_ || !seenLeaving_)
        return 1;
    // The floor of 1 ms avoids a division by zero for an exit without duration. An exit from 59.5
    // that lasts 2 s has u = 0.5 at t = 60.5.
    const double u = (t - *leaveAt_) / std::max(seenLeaving_->duration, 0.001);
    return 1 - RainOnGlass::easeValue(kExitCurve, std::clamp(u, 0.0, 1.0));
}

void RainOnGlassSurface::renderFrame()
{
    if (!started_ || stopped_ || !layers_ || !view_ || !clock_)
        return;
    // base_ is filled by now: start() has run, and clock_ was alive then, as a QPointer that has
    // gone null stays null. A show whose start was moved gets a new base.
    if (clock_->start() != base_->start)
        rebase();
    noteLeaving();
    const double t = effectTime();
    const double presence = presenceAt(t);
    if (!firstTickAt_)
        firstTickAt_ = timing_.clock->now();
    ++drawn_;
    // The first frame at 0 still passes and repaints once, which clears the widget; the ones after
    // it stop here. shownPresence_ begins at -1, so the very first frame passes too.
    if (presence <= 0 && shownPresence_ == 0)
        return;
    const std::vector<QRect> changed = presence > 0 ? layers_->advance(t) : std::vector<QRect>();
    // The opacity applies to the whole picture, so when it changes the pixels that did not move
    // need repainting as well.
    if (presence != shownPresence_) {
        view_->update();
    } else {
        const double s = layers_->scale();
        // Rounded outwards so that no partly touched point stays stale: at scale 2, device columns
        // 3 to 5 span points 1.5 to 3 and repaint points 1 and 2.
        for (const QRect& r : changed)
            view_->update(s == 1 ? r : QRectF(r.x() / s, r.y() / s, r.width() / s, r.height() / s).toAlignedRect());
    }
    shownPresence_ = std::max(0.0, presence);
}

void RainOnGlassSurface::paint(QPainter& painter, const QRegion& region)
{
    if (!layers_ || shownPresence_ <= 0)
        return;
    const QImage& picture = layers_->picture();
    const double s = layers_->scale();
    painter.setOpacity(shownPresence_);
    // A repaint of the whole widget is one draw; other regions go in strips, so 100 rows with a
    // strip of 40 are drawn as 40, 40 and 20. The floor of 1 keeps the loop moving at large
    // scales.
    const int rows = region.rectCount() == 1 && region.boundingRect() == view_->rect()
        ? view_->height()
        : std::max(1, int(RainOnGlassPaint::kSerialRows / s));
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); y += rows) {
            const QRect strip(r.left(), y, r.width(), std::min(rows, r.bottom() + 1 - y));
            const QRectF source(strip.x() * s, strip.y() * s, strip.width() * s, strip.height() * s);
            painter.drawImage(QRectF(strip), picture, source);
        }
    if (!presented_ && !stopped_) {
        presented_ = true;
        const double asked = clock_ ? timing_.clock->date().secondsSince(clock_->requested()) : 0;
        qCInfo(Log::effects(), "%s first frame %ld ms after it was asked for", name_.c_str(),
            long(std::lround(asked * 1000)));
        Log::markFirstFrame(name_);
    }
}

void RainOnGlassSurface::stop()
{
    if (stopped_)
        return;
    stopped_ = true;
    link_.reset();
    cancelJob();
    if (layers_)
        layers_->stop();
    if (!presented_ || drawn_ < 2 || !firstTickAt_)
        return;
    // Frames are counted by the gaps between them: 31 frames over 1 s have 30 gaps and make 30
    // fps.
    const double elapsed = std::max(0.001, (timing_.clock->now() - *firstTickAt_).toSeconds());
    qCInfo(Log::effects(), "%s drew %ld frames, %ld fps", name_.c_str(), long(drawn_),
        long(std::lround((drawn_ - 1) / elapsed)));
}

} // namespace quillet
