/*
 * Uploads a screen's photo and derives the rest on the GPU: the smaller levels, each from the one
 * before, then the mist, blurred in two passes by way of a temporary texture. The levels come
 * first because the mist is read from one of them. The object takes each lasting texture as it is
 * made, so a make that gives up halfway cleans up through the destructor, and the GPU's byte count
 * changes only once all has succeeded.
 */
#include "effects/realrain/rain_glass_textures.h"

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

// 32-bit BGRA bytes (RGB32 on little-endian), whatever the grab gave.
QImage asBGRA(const QImage& photo)
{
    // Both formats keep four bytes a pixel in the order that make uploads, so the photo is passed
    // on without conversion.
    if (photo.format() == QImage::Format_RGB32 || photo.format() == QImage::Format_ARGB32)
        return photo;
    return photo.convertToFormat(QImage::Format_RGB32);
}

QSize levelSize(QSize size, int level)
{
    // Halves once a level but stops at 1, as OpenGL's levels do: 1920 by 3 at level 2 gives 480 by
    // 1, not 480 by 0.
    return {std::max(1, size.width() >> level), std::max(1, size.height() >> level)};
}

GLuint makeTexture(QOpenGLFunctions_3_3_Core& gl, GLint internal, QSize size, int levels, GLenum type)
{
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    for (int level = 0; level < levels; ++level) {
        const QSize s = levelSize(size, level);
        gl.glTexImage2D(GL_TEXTURE_2D, level, internal, s.width(), s.height(), 0, GL_RGBA, type, nullptr);
    }
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

} // namespace

int RainGlassTextures::mistLevel(QSize photo)
{
    const int levels = EffectGPU::mipLevelCount(std::max(1, photo.width()), std::max(1, photo.height()), 1);
    return std::min(levels - 1, 2);
}

QSize RainGlassTextures::mistSize(QSize photo)
{
    const int w = std::max(1, photo.width()), h = std::max(1, photo.height());
    const int level = mistLevel({w, h});
    // 1920 by 1080 gives 480 by 270. A side under 4 would divide to 0, hence the floor of 1.
    if (level == 2)
        return {w < 8 ? 1 : w / 4, h < 8 ? 1 : h / 4};
    return levelSize({w, h}, level);
}

float RainGlassTextures::mistSigma(double scale, int level, double blurPoints)
{
    // Points become screen pixels, then pixels of the level, each of which spans 2^level: 9 points
    // at scale 2 and level 2 give 4.5, and mistRadius makes that 14.
    return float(scale * blurPoints / double(1 << level));
}

int RainGlassTextures::mistRadius(float sigma) { return std::max(1, int(std::ceil(3 * double(sigma)))); }

std::unique_ptr<RainGlassTextures> RainGlassTextures::make(
    EffectGPU& gpu, const QImage& photo, double scale, double blurPoints)
{
    if (photo.isNull() || photo.width() < 1 || photo.height() < 1 || !gpu.makeCurrent())
        return nullptr;
    auto* context = QOpenGLContext::currentContext();
    auto* functions = context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
    if (!functions)
        return nullptr;
    QOpenGLFunctions_3_3_Core& gl = *functions;
    // Clears errors left by earlier calls, so that the checks below report this work alone.
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    std::unique_ptr<RainGlassTextures> made(new RainGlassTextures(gpu));
    const QImage bytes = asBGRA(photo);
    const QSize size = bytes.size();
    made->photoSize_ = size;
    made->levels_ = EffectGPU::mipLevelCount(size.width(), size.height(), 1);

    GLuint photoTexture = makeTexture(gl, GL_RGBA8, size, made->levels_, GL_UNSIGNED_BYTE);
    made->photo_ = photoTexture;
    // The image's own rows, padding and all: never the screen's idea of its size.
    gl.glBindTexture(GL_TEXTURE_2D, photoTexture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Counted in pixels, not bytes, so rows with padding still start in the right place. It is
    // context state, so it goes back to 0 afterwards.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(bytes.bytesPerLine() / 4));
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_BYTE,
        bytes.constBits());
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    if (gl.glGetError() != GL_NO_ERROR) {
        qCWarning(Log::effects(), "Rain on real glass couldn't turn the photo into a texture");
        return nullptr;
    }
    long long bytesHeld = 0;
    for (int level = 0; level < made->levels_; ++level) {
        const QSize s = levelSize(size, level);
        bytesHeld += 4LL * s.width() * s.height();
    }

    const int level = mistLevel(size);
    const QSize mist = mistSize(size);
    // Half floats keep the first pass from being rounded to 8 bits before the second.
    GLuint rows = makeTexture(gl, GL_RGBA16F, mist, 1, GL_HALF_FLOAT);
    made->mist_ = makeTexture(gl, GL_RGBA8, mist, 1, GL_UNSIGNED_BYTE);
    bool drawn = true;
    {
        BlurPasses passes(gl, gpu.blur());
        // Each level from the one above it, which alone the sampler may read.
        for (int n = 1; n < made->levels_ && drawn; ++n) {
            gl.glBindTexture(GL_TEXTURE_2D, photoTexture);
            // Keeps the sampler on level n - 1 while level n is the target: reading the level
            // being drawn is undefined in OpenGL.
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, n - 1);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, n - 1);
            gl.glBindTexture(GL_TEXTURE_2D, 0);
            drawn = passes.draw(photoTexture, photoTexture, n, levelSize(size, n), 1, 0, 0, 0);
        }
        gl.glBindTexture(GL_TEXTURE_2D, photoTexture);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, made->levels_ - 1);
        // The first mist pass reads `level`, which a sampler without a mipmap filter cannot reach.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        const float sigma = mistSigma(scale, level, blurPoints);
        const int radius = mistRadius(sigma);
        drawn = drawn && passes.draw(photoTexture, rows, 0, mist, sigma, radius, level, 0)
            && passes.draw(rows, made->mist_, 0, mist, sigma, radius, 0, 1);
        // The frame reads the photo at its own size: a sampler that never
        // blends levels takes the software GPU's fast path.
        gl.glBindTexture(GL_TEXTURE_2D, photoTexture);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Deleted ahead of the check, so a failed draw does not leak it; its bytes are never counted.
    gl.glDeleteTextures(1, &rows);
    if (!drawn || gl.glGetError() != GL_NO_ERROR)
        return nullptr;
    made->bytes_ = bytesHeld + 4LL * mist.width() * mist.height();
    gpu.noteAllocated(made->bytes_);
    return made;
}

RainGlassTextures::~RainGlassTextures()
{
    // Names can be deleted only in a current context; without one the byte count is left as it was
    // too.
    if (!gpu_.makeCurrent())
        return;
    auto& gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    gl.glDeleteTextures(1, &photo_);
    gl.glDeleteTextures(1, &mist_);
    gpu_.noteAllocated(-bytes_);
}

} // namespace quillet
