/*
 * Builds the pipelines for rain on real glass and finds how many rows a texture buffer can hold.
 * It is all or nothing: if one pipeline fails, no object is returned.
 */
#include "effects/realrain/rain_glass_gpu.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

// Made on the first call and kept for the process. A failure is kept as well, so later calls
// return null without trying again.
RainGlassGPU* RainGlassGPU::shared()
{
    static const std::unique_ptr<RainGlassGPU> gpu = []() -> std::unique_ptr<RainGlassGPU> {
        EffectGPU* base = EffectGPU::shared();
        if (!base) {
            qCWarning(Log::effects(), "Rain on real glass couldn't load its shader");
            return nullptr;
        }
        return make(*base);
    }();
    return gpu.get();
}

std::unique_ptr<RainGlassGPU> RainGlassGPU::make(EffectGPU& base)
{
    std::unique_ptr<RainGlassGPU> gpu(new RainGlassGPU(base));
    // The context is made current first, as the pipelines and the query below need it. The chain
    // ends at the first failure.
    if (!base.makeCurrent()
        || !(gpu->pipeline_ = base.makeRenderPipeline(kVertex, kFragment, EffectPixelFormat::rgba8, EffectBlend::none))
        || !(gpu->cells_
            = base.makeRenderPipeline(kCellVertex, kCellFragment, EffectPixelFormat::rgba8, EffectBlend::none))
        || !(gpu->trailCells_
            = base.makeRenderPipeline(kCellVertex, kTrailsFragment, EffectPixelFormat::rgba8, EffectBlend::none))
        || !(gpu->dropCells_
            = base.makeRenderPipeline(kCellVertex, kDropsFragment, EffectPixelFormat::rgba8, EffectBlend::none))) {
        qCWarning(Log::effects(), "Rain on real glass couldn't load its shader");
        return nullptr;
    }
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    // Stays 0 if the query yields nothing, and maxRows_ then keeps its initial value. A limit of
    // 65536 texels gives 16384 rows.
    GLint texels = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    // The float view counts rows, the word view four words a row: the words
    // bound the rows.
    if (texels > 0)
        gpu->maxRows_ = std::size_t(texels) / 4;
    return gpu;
}

} // namespace quillet
