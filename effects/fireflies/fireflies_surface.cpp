/*
 * Builds the Fireflies shader surface for one screen and supplies the draw step that runs for
 * every frame. make() fetches the shared pipeline, picks the flies from the seed and the display,
 * and packs both into a recipe for ShaderEffectSurface. At each frame the draw step turns the
 * flies into glows, fades them while the show is leaving, and uploads the uniforms and records.
 * The surface and the draw step share the flies and the last glows through shared pointers.
 */
#include "effects/fireflies/fireflies_surface.h"

#include <algorithm>

#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"

namespace quillet {

namespace {

double smoothstep(double v)
{
    // Clamping first keeps the curve flat outside 0 to 1; inside, 0.25 gives 0.0625 * 2.5 =
    // 0.15625.
    v = std::clamp(v, 0.0, 1.0);
    return v * v * (3 - 2 * v);
}

std::shared_ptr<const EffectPipeline> pipeline(EffectGPU& gpu)
{
    // Once per process; a failure is logged once and stays.
    static bool tried = false;
    static std::shared_ptr<const EffectPipeline> made;
    if (!tried) {
        tried = true;
        made = gpu.makeRenderPipeline("effectVertex", "firefliesFragment", EffectPixelFormat::rgba16Float,
            EffectBlend::none);
    }
    return made;
}

} // namespace

std::shared_ptr<FirefliesSurface> FirefliesSurface::make(const EffectScreen& screen, EffectClock& clock,
    std::int64_t seed, bool still, ShaderEffectSurface::Timing timing)
{
    EffectGPU* gpu = EffectGPU::shared();
    if (!gpu)
        return nullptr;
    auto main = pipeline(*gpu);
    if (!main)
        return nullptr;
    // The display's remainder shifts the seed so that screens differ: display 9974 adds 1, as
    // display 1 would.
    auto flies = std::make_shared<std::vector<Fireflies::Fly>>(
        Fireflies::flies(seed + std::int64_t(screen.displayID % displayModulus)));
    auto last = std::make_shared<std::vector<Fireflies::Glow>>();
    const double width = screen.place.width;
    const double height = screen.place.height;

    ShaderEffectSurface::Recipe recipe;
    recipe.name = nameFor(still);
    recipe.pipeline = main;
    recipe.quality = quality();
    recipe.draw = [flies, last, still, width, height](
                      const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        // The floor of 0.001 avoids dividing by zero; a quarter of the way out the fade is 1 -
        // 0.15625 = 0.84375.
        const double fade = frame.leaving
            ? 1 - smoothstep(*frame.leaving / std::max(frame.leavingDuration, 0.001))
            : 1.0;
        auto glows = Fireflies::glows(*flies, still, frame.time, width, height, fade);
        // Cut before the records and uniforms are made, so the count sent never exceeds the block.
        if (glows.size() > std::size_t(Fireflies::maxGlows))
            glows.resize(std::size_t(Fireflies::maxGlows));
        *last = glows;
        auto records = Fireflies::records(glows, frame.pixelsPerPoint);
        const auto uniforms = Fireflies::uniforms(frame.size.width(), frame.size.height(), frame.headroom,
            int(glows.size()));
        // The block always spans all 16 records; the count says how many are real.
        records.resize(std::size_t(Fireflies::maxGlows));
        if (const auto at = begun.uploads->uploadOne(uniforms))
            table.setAddress(*at, 0);
        if (const auto at = begun.uploads->upload(std::span<const Fireflies::GlowGPU>(records)))
            table.setAddress(*at, 1);
    };
    auto shader = ShaderEffectSurface::make(*gpu, screen, clock, std::move(recipe), std::move(timing));
    if (!shader)
        return nullptr;
    // The constructor is private, so make_shared cannot be used here.
    std::shared_ptr<FirefliesSurface> surface(new FirefliesSurface);
    surface->flies_ = std::move(flies);
    surface->lastGlows_ = std::move(last);
    surface->shader_ = std::move(shader);
    return surface;
}

} // namespace quillet
