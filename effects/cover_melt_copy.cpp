/*
 * Keeps one blurred copy of a photo: make() builds it at the first call and remembers the attempt,
 * release() deletes it and takes its bytes off the GPU's count. The GL calls act on whichever
 * context is current, so both methods reach them only once the GPU's context has been made
 * current.
 */
#include "effects/cover_melt_copy.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <chrono>
#include <cstdint>

#include "effects/cover_melt.h"
#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

namespace {

// Needs a current context with GL 3.3 core functions.
QOpenGLFunctions_3_3_Core& currentGL()
{
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
}

} // namespace

void CoverMeltCopy::make(EffectGPU& gpu, unsigned photo, QSize size, double scale, const char* surfaceName)
{
    if (tried_ || texture_)
        return;
    tried_ = true;
    const auto began = std::chrono::steady_clock::now();
    const auto copy = CoverMelt::melt(&gpu, photo, size, scale);
    if (!copy)
        return;
    // The surface's own context reads the copy from its next frame on.
    currentGL().glFlush();
    texture_ = copy->texture;
    size_ = copy->size;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    qCInfo(Log::effects(), "%s: blurred copy for the cover in %ld ms", surfaceName, long(ms.count()));
}

void CoverMeltCopy::release(EffectGPU& gpu)
{
    if (!texture_ || !gpu.makeCurrent())
        return;
    currentGL().glDeleteTextures(1, &texture_);
    gpu.noteAllocated(-std::int64_t(size_.width()) * size_.height() * 4);
    // A second release() now returns early, and tried_ stays set, so make() builds nothing after
    // it.
    texture_ = 0;
}

} // namespace quillet
