#include "effects/cloudyfog/cloudy_fog_gpu.h"

#include "effects/effect_gpu.h"
#include "effects/renderer_preset.h"
#include "platform/log.h"

namespace quillet {

CloudyFogGPU* CloudyFogGPU::shared()
{
    static const std::unique_ptr<CloudyFogGPU> gpu = []() -> std::unique_ptr<CloudyFogGPU> {
        EffectGPU* base = EffectGPU::shared();
        if (!base) {
            qCWarning(Log::effects(), "Cloudy fog couldn't load its shaders");
            return nullptr;
        }
        return make(*base);
    }();
    return gpu.get();
}

std::unique_ptr<CloudyFogGPU> CloudyFogGPU::make(EffectGPU& base)
{
    std::unique_ptr<CloudyFogGPU> gpu(new CloudyFogGPU(base));
    auto kernel = [&](const char* name) {
        return base.makeRenderPipeline("effectVertex", name, EffectPixelFormat::rgba16Float, EffectBlend::none);
    };
    // In order, stopping at the first that fails.
    if (!base.makeCurrent() || !(gpu->march = kernel("fogMarch")) || !(gpu->resolve = kernel("fogResolve"))
        || !(gpu->pyramid = kernel("fogPyramid"))
        || !(gpu->composite = base.makeRenderPipeline(
                 "fogVertex", "fogComposite", EffectPixelFormat::rgba8, EffectBlend::none))) {
        qCWarning(Log::effects(), "Cloudy fog couldn't load its shaders");
        return nullptr;
    }
    const RendererPreset& preset = RendererPreset::shared();
    gpu->quality_ = preset.isSoftware() ? CloudyFogQuality::software() : CloudyFogQuality::standard();
    qCInfo(Log::effects(), "Cloudy fog quality: %s", preset.isSoftware() ? "software" : "any other");
    return gpu;
}

} // namespace quillet
