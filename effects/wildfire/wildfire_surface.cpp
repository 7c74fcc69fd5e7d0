/*
 * Joins a wildfire renderer to a shader surface by way of a recipe of callbacks. On a frame,
 * `tryPasses` works out the envelope and runs the simulation, `under` draws what lies beneath, and
 * `draw` binds the composite's inputs. Those three callbacks share ownership of the renderer with
 * the surface, while the statistics callback only watches it. Making either part can fail, and
 * then there is no surface.
 */
#include "effects/wildfire/wildfire_surface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <cmath>

#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/wildfire/wildfire_gpu.h"
#include "platform/log.h"

namespace quillet {

namespace {

std::string detailOf(const WildfireRenderer& r)
{
    return "grid " + r.gridText() + ", " + std::to_string(r.iterations()) + " pressure iterations, "
        + (r.readyMadeFlames() ? "ready-made flames" : "its own flames");
}

} // namespace

std::shared_ptr<WildfireSurface> WildfireSurface::make(WildfireGPU& gpu, const EffectScreen& screen, EffectClock& clock,
    const Settings& settings, ShaderEffectSurface::Timing timing)
{
    // The drawable's pixels, worked out as the shader surface does.
    auto drawable = [&](double points) { return std::max(1, int(std::lround(std::max(1.0, points) * screen.scale))); };
    WildfireRenderer::Settings r;
    r.seed = settings.seed;
    r.still = settings.still;
    // A side of 1440.5 points at scale 1.5 is 2160.75, rounded to 2161 pixels. A side of 0 counts
    // as one point, so the size never reaches zero.
    r.pixels = {drawable(screen.place.width), drawable(screen.place.height)};
    r.headroom = ShaderEffectSurface::screenHeadroom(screen.displayID);
    r.smokeCeiling = settings.smokeCeiling;
    r.flames = settings.flames;
    r.backdrop = settings.backdrop;
    std::shared_ptr<WildfireRenderer> renderer = WildfireRenderer::make(gpu, r);
    if (!renderer)
        return nullptr;

    std::shared_ptr<WildfireSurface> surface(new WildfireSurface());
    surface->renderer_ = renderer;
    ShaderEffectSurface::Recipe recipe;
    recipe.name = "Wildfire";
    // The choice follows what the renderer really holds, not whether `settings.flames` had pages,
    // so the composite program matches the inputs it will bind.
    recipe.pipeline = renderer->readyMadeFlames() ? gpu.flames->composite : gpu.composite;
    recipe.quality = {1, renderer->fps()};
    recipe.tryPasses = [renderer, still = settings.still](
                           const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable&) {
        auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
        if (!gl)
            return false;
        // Read before `encode`, which may set the ready time: comparing before and after logs the
        // moment once. The envelope is also taken first, so the still picture's frame that becomes
        // ready is itself encoded with the time −1.
        const bool wasReady = renderer->readyAt().has_value();
        const Wildfire::Envelope envelope
            = Wildfire::envelope(renderer->envelopeTime(frame.time), still, frame.leaving);
        if (!renderer->encode(*gl, begun, frame.time, envelope))
            return false;
        if (!wasReady && renderer->readyAt())
            qCInfo(Log::effects(), "Wildfire (still) ready %ld ms into the show, after %ld steps",
                long(*renderer->readyAt() * 1000), long(renderer->steps()));
        return true;
    };
    recipe.draw = [renderer](const ShaderFrame&, EffectFrame& begun, EffectArgumentTable& table) {
        renderer->bindComposite(begun, table);
    };
    recipe.under = [renderer](const ShaderFrame&, EffectFrame& begun, EffectArgumentTable&) {
        if (auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext()))
            renderer->drawUnder(*gl, begun);
    };
    // The statistics callback may outlive the renderer; the brackets in its line are then left
    // empty. It carries its own copy of the name because the recipe is moved away below.
    std::weak_ptr<WildfireRenderer> weak = renderer;
    recipe.logStats = [weak, name = recipe.name](long frames, long fps, double meanMS, double worstMS, long skipped) {
        const auto r = weak.lock();
        // The 2 before each time is the precision that `%.*f` takes, so 3.14159 prints as 3.14.
        qCInfo(Log::effects(), "%s drew %ld frames, %ld fps, GPU %.*f ms a frame (slowest %.*f ms), %ld skipped (%s)",
            name.c_str(), frames, fps, 2, meanMS, 2, worstMS, skipped, r ? detailOf(*r).c_str() : "");
    };
    surface->shader_ = ShaderEffectSurface::make(gpu.base(), screen, clock, std::move(recipe), std::move(timing));
    if (!surface->shader_)
        return nullptr;
    return surface;
}

std::string WildfireSurface::statsDetail() const
{
    // The same text as in the brackets of the statistics line. `make` sets `renderer_` before it
    // hands a surface out, so it is not null here.
    return detailOf(*renderer_);
}

} // namespace quillet
