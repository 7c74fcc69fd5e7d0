/*
 * Joins a reuse rule to the one texture it governs. For each frame picture() gives the rule the
 * record, the drawable's size, the size of the texture held, if there is one, and a callback that
 * makes a texture. The caller gets the verdict with the texture's name, or 0 when it has to do
 * without.
 */
#include "effects/realrain/rain_glass_backdrop.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

namespace {

// Null without a current context, which callers have to check.
QOpenGLFunctions_3_3_Core* currentGL()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
}

} // namespace

RainGlassBackdrop::RainGlassBackdrop(EffectGPU& gpu)
    : RainGlassBackdrop(gpu, [](QSize size) -> unsigned {
          // Made in the context that draws it; textures are shared by every context of the effects.
          QOpenGLFunctions_3_3_Core* gl = currentGL();
          if (!gl)
              return 0;
          // Empties errors left by earlier calls, so that the check after the allocation speaks
          // for this texture alone.
          while (gl->glGetError() != GL_NO_ERROR) {
          }
          GLuint texture = 0;
          gl->glGenTextures(1, &texture);
          gl->glBindTexture(GL_TEXTURE_2D, texture);
          // Only level 0 is allocated. With OpenGL's default mipmapping filter the texture would
          // count as incomplete and could not be sampled.
          gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
          gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
          gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
          gl->glTexImage2D(
              GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
          gl->glBindTexture(GL_TEXTURE_2D, 0);
          // An allocation can fail for want of memory or for its size; the name is then released
          // and 0 reported.
          if (gl->glGetError() != GL_NO_ERROR) {
              gl->glDeleteTextures(1, &texture);
              return 0;
          }
          return texture;
      })
{
}

RainGlassBackdrop::RainGlassBackdrop(EffectGPU& gpu, MakeTexture make) : gpu_(gpu), make_(std::move(make)) {}

RainGlassBackdrop::~RainGlassBackdrop()
{
    // Deleting needs a current context, so without one neither the texture nor the memory count is
    // touched.
    if (!texture_ || !gpu_.makeCurrent())
        return;
    if (QOpenGLFunctions_3_3_Core* gl = currentGL())
        gl->glDeleteTextures(1, &texture_);
    gpu_.noteAllocated(-4LL * size_.width() * size_.height());
}

RainGlassBackdrop::Answer RainGlassBackdrop::picture(const RainGlassUniforms& record, QSize size)
{
    using Size = RainGlassBackdropRule::Size;
    const auto made = [&]() -> std::optional<Size> {
        const unsigned texture = make_ ? make_(size) : 0;
        if (!texture) {
            // Tried again on every steady frame, but said once: a line a frame helps no one.
            if (!saidNoPicture_)
                qCWarning(Log::effects(),
                    "Rain on real glass couldn't make the picture of its still parts: every dot is worked out");
            saidNoPicture_ = true;
            return std::nullopt;
        }
        texture_ = texture;
        size_ = size;
        // RGBA8 takes 4 bytes a pixel, 8,294,400 for 1920 by 1080; the destructor takes the same
        // amount off again.
        gpu_.noteAllocated(4LL * size.width() * size.height());
        return Size {size.width(), size.height()};
    };
    std::optional<Size> existing;
    if (texture_)
        existing = Size {size_.width(), size_.height()};
    const Verdict verdict = rule_.decide(record, {size.width(), size.height()}, existing, made);
    // texture_ is read after decide() has returned, since the callback may have set it during that
    // call.
    return {verdict == Verdict::doWithout ? 0u : texture_, verdict};
}

} // namespace quillet
