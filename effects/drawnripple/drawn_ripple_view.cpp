#include "effects/drawnripple/drawn_ripple_view.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/drawn_ripple.h"
#include "core/scene_variant.h"
#include "effects/effect_gpu.h"
#include "effects/hosted_surface.h"

namespace quillet {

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
    ShaderEffectSurface::Recipe recipe;
    recipe.name = std::string(SceneVariant {SceneKind::drawnRipple, still, std::nullopt}.name());
    recipe.pipeline = std::move(pipeline);
    recipe.quality = quality;
    QPointer<EffectClock> watched(&clock);
    recipe.draw = [place, still, watched](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        DrawnRipple::Frame f;
        f.width = frame.size.width();
        f.height = frame.size.height();
        f.pixelsPerPoint = frame.pixelsPerPoint;
        f.place = place;
        f.still = still;
        f.t = frame.time;
        if (watched && watched->leaving())
            f.leftAt = watched->leaving()->start.secondsSince(watched->start());
        f.leaving = frame.leaving;
        f.leavingDuration = frame.leavingDuration;
        const DrawnRipple::Uniforms uniforms = DrawnRipple::uniforms(f);
        if (const auto address = begun.uploads->upload(uniforms.data(), sizeof uniforms))
            table.setAddress(*address, 0);
    };
    auto surface = ShaderEffectSurface::make(gpu, screen, clock, std::move(recipe), std::move(timing));
    if (!surface)
        return nullptr;
    std::unique_ptr<DrawnRippleView> view(new DrawnRippleView(std::move(surface), clock));
    view->resize(int(std::lround(std::max(1.0, place.width))), int(std::lround(std::max(1.0, place.height))));
    return view;
}

DrawnRippleView::DrawnRippleView(std::shared_ptr<ShaderEffectSurface> surface, EffectClock& clock)
    : surface_(std::move(surface)), clock_(&clock)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface_->view());
    connect(&clock, &EffectClock::changed, this, [this] { follow(); });
}

DrawnRippleView::~DrawnRippleView()
{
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

void DrawnRippleView::follow()
{
    const bool wanted = isVisible() && clock_ && !clock_->isFinished();
    if (wanted == drawing_)
        return;
    drawing_ = wanted;
    if (wanted)
        surface_->start();
    else
        surface_->stop();
}

} // namespace quillet
