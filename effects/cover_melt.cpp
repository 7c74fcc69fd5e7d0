/*
 * Makes a blurred texture a quarter as wide and as high as a photo texture, in four draws: two
 * halvings, then a Gaussian pass along each axis. Every pass reads the texture made by the one
 * before, which is deleted once it has been read, so a successful call leaves only the photo and
 * the result. The caller's photo is never deleted here.
 */
#include "effects/cover_melt.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/blur_passes.h"
#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

namespace {


} // namespace

// A 2563 x 3 photo gives 640 x 1.
QSize CoverMelt::copySize(QSize photo)
{
    return {std::max(1, photo.width() / 4), std::max(1, photo.height() / 4)};
}

float CoverMelt::sigma(double scale, double meltBlur)
{
    return float(meltBlur * scale * 0.25);
}

std::optional<CoverMelt::Copy> CoverMelt::melt(
    EffectGPU* gpu, unsigned photo, QSize size, double scale, double meltBlur, void* fence)
{
    if (!gpu || !photo || size.isEmpty() || !gpu->makeCurrent())
        return std::nullopt;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    auto* gl = context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
    if (!gl)
        return std::nullopt;
    // Errors left by earlier GL code are drained first, so the check after the passes sees only
    // errors raised from here on.
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    if (fence)
        gl->glWaitSync(static_cast<GLsync>(fence), 0, GL_TIMEOUT_IGNORED);

    // Each halving samples halfway between four texels: a 2 x 2 box. Integer
    // division twice is a quarter, and the floor of 1 holds throughout.
    BlurPasses passes(*gl, gpu->blur());
    QSize current = size;
    GLuint from = photo;
    for (int i = 0; i < 2 && from; ++i) {
        current = halved(current);
        const GLuint next = passes.pass(from, current, 1, 0, 0);
        if (from != photo)
            gl->glDeleteTextures(1, &from);
        from = next;
    }
    // At scale 2 and 28 points sigma is 28 * 2 * 0.25 = 14, and the radius 2.5 * 14 = 35 texels.
    // The floor keeps sigma above zero when the blur is 0; the radius is then 1.
    const float s = std::max(sigma(scale, meltBlur), 1e-3f);
    // Past 2.5 sigma the taps add about 1 % of the weight.
    const int radius = int(std::ceil(2.5 * s));
    const GLuint rows = from ? passes.pass(from, current, s, radius, 0) : 0;
    const GLuint copy = rows ? passes.pass(rows, current, s, radius, 1) : 0;
    // A failed pass leaves 0 in the chain and the passes after it are skipped; glDeleteTextures
    // ignores the name 0.
    if (from != photo)
        gl->glDeleteTextures(1, &from);
    gl->glDeleteTextures(1, &rows);
    if (!copy)
        return std::nullopt;
    const GLenum error = gl->glGetError();
    if (error != GL_NO_ERROR) {
        gl->glDeleteTextures(1, &copy);
        qCCritical(Log::effects()).noquote() << QStringLiteral("Cover melt: the blurred copy failed: %1")
                                                    .arg(QStringLiteral("GL error 0x%1").arg(error, 4, 16, QChar('0')));
        return std::nullopt;
    }
    // Four bytes a texel: a 640 x 400 copy counts as 1,024,000. CoverMeltCopy::release() takes the
    // same amount off again.
    gpu->noteAllocated(std::int64_t(current.width()) * current.height() * 4);
    return Copy {copy, current};
}

} // namespace quillet
