/*
 * Draws the ripple by giving a shader surface one block of uniforms per frame, and halts the frame
 * loop while the still picture cannot change. The draw callback raises a flag in a shared
 * Standing; the wrapped schedule reads it at the next wake and parks that wake's action instead of
 * running it. On show, on hide and at each clock change, follow() starts or stops the surface, or
 * lets the parked action go.
 */
#include "effects/drawnripple/drawn_ripple_view.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "core/drawn_ripple.h"
#include "core/scene_variant.h"
#include "effects/effect_gpu.h"
#include "effects/hosted_surface.h"

namespace quillet {

// The frame link's next wake, kept back while the picture stands: the link
// arms one wait at a time, so holding it stops every frame and timer.
struct DrawnRippleView::Standing {
    bool held = false;
    std::function<void()> kept;

    // The flag drops and `kept` is emptied before the action runs, because the action may draw or
    // schedule again and set both anew.
    void release()
    {
        held = false;
        if (auto action = std::exchange(kept, nullptr))
            action();
    }
};

namespace {

// Wraps a schedule so that each wake is judged when it fires, not when it is armed: `held` may
// change while the wait runs.
Schedule holding(std::shared_ptr<DrawnRippleView::Standing> standing, Schedule inner)
{
    return [standing = std::move(standing), inner = std::move(inner)](
               Duration delay, Duration tolerance, std::function<void()> action) {
        inner(delay, tolerance, [standing, action = std::move(action)]() mutable {
            if (standing->held)
                standing->kept = std::move(action);
            else
                action();
        });
    };
}

} // namespace

std::shared_ptr<const EffectPipeline> DrawnRippleView::makePipeline(EffectGPU& gpu)
{
    return gpu.makeRenderPipeline("effectVertex", fragment, EffectPixelFormat::rgba16Float, EffectBlend::none);
}

std::shared_ptr<EffectSurface> DrawnRippleView::makeSurface(const EffectScreen& screen, EffectClock& clock, bool still)
{
    EffectGPU* gpu = EffectGPU::shared();
    if (!gpu)
        return nullptr;
    // Built once, also when it failed: the failure is logged once.
    static const std::shared_ptr<const EffectPipeline> pipeline = makePipeline(*gpu);
    auto view = make(*gpu, pipeline, screen, clock, still);
    if (!view)
        return nullptr;
    return std::make_shared<HostedSurface>(std::move(view));
}

std::unique_ptr<DrawnRippleView> DrawnRippleView::make(EffectGPU& gpu, std::shared_ptr<const EffectPipeline> pipeline,
    const EffectScreen& screen, EffectClock& clock, bool still, ShaderEffectSurface::Timing timing)
{
    if (!pipeline)
        return nullptr;
    const OverlayPlace place = screen.place;
    auto standing = std::make_shared<Standing>();
    timing.schedule = holding(standing, std::move(timing.schedule));
    ShaderEffectSurface::Recipe recipe;
    recipe.name = std::string(SceneVariant {SceneKind::drawnRipple, still, std::nullopt}.name());
    recipe.pipeline = std::move(pipeline);
    recipe.quality = quality;
    // The callback watches the clock through a QPointer, so a deleted clock reads as null and
    // leftAt keeps its default. Standing is reached by raw pointer; the schedule and the view own
    // it.
    QPointer<EffectClock> watched(&clock);
    Standing* held = standing.get();
    recipe.draw = [place, still, watched, held](
                      const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        DrawnRipple::Frame f;
        f.width = frame.size.width();
        f.height = frame.size.height();
        f.pixelsPerPoint = frame.pixelsPerPoint;
        f.place = place;
        f.still = still;
        f.t = frame.time;
        // The exit's start, counted from the show's start: started at 10 s and left at 25 s gives
        // 15.
        if (watched && watched->leaving())
            f.leftAt = watched->leaving()->start.secondsSince(watched->start());
        f.leaving = frame.leaving;
        f.leavingDuration = frame.leavingDuration;
        const DrawnRipple::Uniforms uniforms = DrawnRipple::uniforms(f);
        if (const auto address = begun.uploads->upload(uniforms.data(), sizeof uniforms))
            table.setAddress(*address, 0);
        // The still rings change only while they fade in and while the exit fades them.
        if (still) {
            // With an exit of 0.5 s, frames go on at 0.4 and are held at 0.5. The flag is written
            // anew in each still frame, so an exit that begins after the fade-in lowers it again.
            const bool fadedIn = !frame.leaving && f.t >= DrawnRipple::stillFadeSeconds;
            const bool fadedOut = frame.leaving && *frame.leaving >= frame.leavingDuration;
            held->held = fadedIn || fadedOut;
        }
    };
    auto surface = ShaderEffectSurface::make(gpu, screen, clock, std::move(recipe), std::move(timing));
    if (!surface)
        return nullptr;
    std::unique_ptr<DrawnRippleView> view(new DrawnRippleView(std::move(surface), std::move(standing), clock));
    // A place narrower or lower than one point still gives a view of 1 x 1.
    view->resize(int(std::lround(std::max(1.0, place.width))), int(std::lround(std::max(1.0, place.height))));
    return view;
}

DrawnRippleView::DrawnRippleView(
    std::shared_ptr<ShaderEffectSurface> surface, std::shared_ptr<Standing> standing, EffectClock& clock)
    : surface_(std::move(surface)), standing_(std::move(standing)), clock_(&clock)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface_->view());
    connect(&clock, &EffectClock::changed, this, [this] { follow(); });
}

DrawnRippleView::~DrawnRippleView()
{
    // When QWidget's own destructor runs, this class's hideEvent() can no longer be reached, so a
    // running surface is stopped here.
    if (drawing_)
        surface_->stop();
    drawing_ = false;
}

void DrawnRippleView::showEvent(QShowEvent* event)
{
    PaintView::showEvent(event);
    follow();
}

void DrawnRippleView::hideEvent(QHideEvent* event)
{
    PaintView::hideEvent(event);
    follow();
}

bool DrawnRippleView::isStanding() const { return standing_->held; }

void DrawnRippleView::follow()
{
    const bool wanted = isVisible() && clock_ && !clock_->isFinished();
    if (wanted == drawing_) {
        // A new start or an exit: the picture moves again.
        if (wanted)
            standing_->release();
        return;
    }
    drawing_ = wanted;
    // A parked action belongs to a run that is over or ends now. Dropping it before start() keeps
    // an old wake from firing into the new run.
    standing_->held = false;
    standing_->kept = nullptr;
    if (wanted)
        surface_->start();
    else
        surface_->stop();
}

} // namespace quillet
