/*
 * Joins a CloudyFogRenderer to a ShaderEffectSurface. make builds the renderer first, then a
 * recipe whose callbacks call into it: its passes ahead of the main pass, and its bindings for the
 * main pass itself.
 */
#include "effects/cloudyfog/cloudy_fog_surface.h"

#include <cmath>
#include <string>

#include "effects/cloudyfog/cloudy_fog_gpu.h"
#include "effects/cloudyfog/cloudy_fog_noise.h"
#include "platform/log.h"

namespace quillet {

std::shared_ptr<CloudyFogSurface> CloudyFogSurface::make(CloudyFogGPU& gpu, const EffectScreen& screen,
    EffectClock& clock, std::shared_ptr<CloudyFogNoise> noise, const QImage& photo, bool still,
    ShaderEffectSurface::Timing timing)
{
    // Clamped before and after scaling: a width of 0 counts as 1, and at a scale of 0.25 that
    // rounds to 0 and is raised to 1 again.
    const QSize pixels(std::max(1, int(std::lround(std::max(1.0, screen.place.width) * screen.scale))),
        std::max(1, int(std::lround(std::max(1.0, screen.place.height) * screen.scale))));
    std::shared_ptr<CloudyFogSurface> surface(new CloudyFogSurface);
    surface->renderer_ = CloudyFogRenderer::make(gpu, std::move(noise), photo, still, pixels);
    if (!surface->renderer_)
        return nullptr;
    // The callbacks keep this plain pointer, so the renderer must outlive shader_.
    CloudyFogRenderer* renderer = surface->renderer_.get();
    ShaderEffectSurface::Recipe recipe;
    recipe.name = kName;
    recipe.pipeline = renderer->compositePipeline();
    recipe.quality = {1, renderer->fps()};
    recipe.passes = [renderer](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        renderer->passes(frame, begun, table);
    };
    recipe.draw = [renderer](const ShaderFrame&, EffectFrame&, EffectArgumentTable& table) {
        renderer->bindComposite(table);
    };
    recipe.logStats = [renderer](long frames, long fps, double mean, double worst, long skipped) {
        const FogSize march = renderer->marchSize();
        const std::string grid = std::to_string(march.width) + "\u00d7" + std::to_string(march.height);
        qCInfo(Log::effects(),
            "Cloudy fog drew %ld frames, %ld fps, GPU %.*f ms a frame (slowest %.*f ms), %ld skipped (march %s, %ld "
            "steps)",
            frames, fps, 2, mean, 2, worst, skipped, grid.c_str(), long(renderer->steps()));
    };
    surface->shader_ = ShaderEffectSurface::make(gpu.base(), screen, clock, std::move(recipe), std::move(timing));
    if (!surface->shader_)
        return nullptr;
    return surface;
}

// The order has to be spelled out: shader_ belongs to a base class, so by default it would be
// destroyed after renderer_, leaving the recipe's callbacks with a dangling pointer.
CloudyFogSurface::~CloudyFogSurface()
{
    // The surface's context goes first: the renderer's textures are the group's.
    shader_.reset();
    renderer_.reset();
}

} // namespace quillet
