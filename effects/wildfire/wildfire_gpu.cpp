/*
 * Builds the shader programs of the wildfire and keeps one set for the process. `shared` tries
 * once and remembers the outcome; `make` does the building, treating the simulation's programs as
 * required and those of the ready-made flames as optional. Renderers check `flames` to learn which
 * way they can draw.
 */
#include "effects/wildfire/wildfire_gpu.h"

#include "effects/effect_gpu.h"
#include "effects/renderer_preset.h"
#include "platform/log.h"

namespace quillet {

Wildfire::Quality WildfireGPU::machineQuality()
{
    return Wildfire::quality(
        RendererPreset::shared().isSoftware() ? Wildfire::Preset::software : Wildfire::Preset::anyOther);
}

WildfireGPU* WildfireGPU::shared()
{
    enum class Tried { not_, failed, ready };
    static Tried tried = Tried::not_;
    static std::unique_ptr<WildfireGPU> made;
    if (tried == Tried::not_) {
        EffectGPU* base = EffectGPU::shared();
        if (base) {
            const Wildfire::Quality q = machineQuality();
            made = make(*base, q);
            if (made)
                qCInfo(Log::effects(), "Wildfire takes %d columns, %d pressure iterations, march scale %.2f, %.0f fps",
                    q.columns, q.iterations, q.marchScale, double(q.fps));
        }
        // Set on every path, also when there is no base GPU, so later calls return the stored
        // pointer, null after a failure.
        tried = made ? Tried::ready : Tried::failed;
    }
    return made.get();
}

std::unique_ptr<WildfireGPU> WildfireGPU::make(EffectGPU& base, Wildfire::Quality quality)
{
    if (!base.makeCurrent())
        return nullptr;
    std::unique_ptr<WildfireGPU> gpu(new WildfireGPU(base, quality));
    // Unlike the flat ones, these programs get a geometry stage, which picks the layer of the 3D
    // target.
    auto layered = [&](const char* fragment) { return base.program("fireLayerVertex", fragment, "fireLayer"); };
    // In order, stopping at the first that fails, so that it is the one logged.
    auto flat = [&](const char* fragment) { return base.program("effectVertex", fragment); };
    // The ember step has no fragment shader. Its three captured outputs must keep this order,
    // because the renderer reads them back as the three vec4s of one ember record.
    bool built = (gpu->advect = flat("fireAdvect")) && (gpu->divergence = flat("fireDivergence"))
        && (gpu->pressure = flat("firePressure")) && (gpu->project = flat("fireProject"))
        && (gpu->lightSeed = layered("fireLightSeed")) && (gpu->lightSpread = layered("fireLightSpread"))
        && (gpu->march = base.program("effectVertex", "fireMarch"))
        && (gpu->emberStep = base.program("emberStep", {}, {}, {"next0", "next1", "next2"}))
        && (gpu->ember = base.makeRenderPipeline("emberVertex", "emberFragment", EffectPixelFormat::rgba8, EffectBlend::additive))
        && (gpu->composite
            = base.makeRenderPipeline("effectVertex", "fireComposite", EffectPixelFormat::rgba8, EffectBlend::over))
        && (gpu->backdrop
            = base.makeRenderPipeline("effectVertex", "fireBackdrop", EffectPixelFormat::rgba8, EffectBlend::none));
    if (!built) {
        qCWarning(Log::effects(), "Wildfire couldn't load its shaders");
        return nullptr;
    }
    // Built in a local and moved over only once all four exist, so `flames` is either complete or
    // absent and its users need not test the single programs.
    Flames flames;
    if ((flames.card = base.program("fireCardVertex", "fireCardFragment"))
        && (flames.gather = base.program("fireCardVertex", "fireCardGather"))
        && (flames.bright = base.program("effectVertex", "fireGlowBright"))
        && (flames.composite = base.makeRenderPipeline(
                "effectVertex", "fireCompositeFlames", EffectPixelFormat::rgba8, EffectBlend::over)))
        gpu->flames = std::move(flames);
    return gpu;
}

} // namespace quillet
