/*
 * Builds the cloudy fog's render pipelines and picks the quality that suits the renderer. shared
 * makes one instance through make on its first call. make needs the base's context current before
 * it builds anything, and gives up on the first pipeline that fails. fogComposite is built three
 * times: as it stands, and twice through compositeWith with one macro set to 0.
 */
#include "effects/cloudyfog/cloudy_fog_gpu.h"

#include <string>

#include "effects/effect_gpu.h"
#include "effects/renderer_preset.h"
#include "platform/log.h"

namespace quillet {

namespace {

// fogComposite with `defines` after its #version line.
std::shared_ptr<EffectPipeline> compositeWith(EffectGPU& base, const char* defines)
{
    // A copy, so replacing fogComposite below leaves the base's own library as it was.
    ShaderLibrary library = base.library();
    const ShaderLibrary::Function* composite = library.find("fogComposite");
    if (!composite)
        return nullptr;
    QByteArray source = composite->source;
    // GLSL wants #version ahead of any define. If the first line is "#version 330 core", its
    // newline is at 17 and the defines go in at 18.
    const qsizetype lineEnd = source.indexOf('\n');
    source.insert(lineEnd < 0 ? source.size() : lineEnd + 1, defines);
    library.add("fogComposite", ShaderLibrary::Stage::fragment, source);
    auto built = EffectGPU::build("fogVertex", "fogComposite", library, EffectPixelFormat::rgba8, EffectBlend::none);
    if (!built) {
        qCWarning(Log::effects(), "Couldn't build %s: %s", "fogComposite", built.error().describe().c_str());
        return nullptr;
    }
    return std::make_shared<EffectPipeline>(std::move(built).value());
}

} // namespace

CloudyFogGPU* CloudyFogGPU::shared()
{
    // Set up once, and a null result is kept too: after a failure later calls return null without
    // trying again.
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
    // Holds each pipeline as it is made, so an early return releases those already built.
    std::unique_ptr<CloudyFogGPU> gpu(new CloudyFogGPU(base));
    auto kernel = [&](const char* name) {
        return base.makeRenderPipeline("effectVertex", name, EffectPixelFormat::rgba16Float, EffectBlend::none);
    };
    // In order, stopping at the first that fails.
    if (!base.makeCurrent() || !(gpu->march = kernel("fogMarch")) || !(gpu->resolve = kernel("fogResolve"))
        || !(gpu->pyramid = kernel("fogPyramid"))
        || !(gpu->composite = base.makeRenderPipeline(
                 "fogVertex", "fogComposite", EffectPixelFormat::rgba8, EffectBlend::none))
        || !(gpu->compositeClearCover = compositeWith(base, "#define FOG_MELT 0\n"))
        || !(gpu->compositeAlone = compositeWith(base, "#define FOG_PHOTO 0\n"))) {
        qCWarning(Log::effects(), "Cloudy fog couldn't load its shaders");
        return nullptr;
    }
    const RendererPreset& preset = RendererPreset::shared();
    gpu->quality_ = preset.isSoftware() ? CloudyFogQuality::software() : CloudyFogQuality::standard();
    qCInfo(Log::effects(), "Cloudy fog quality: %s", preset.isSoftware() ? "software" : "any other");
    return gpu;
}

} // namespace quillet
