#include "effects/cover_melt.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

namespace {

QSize halved(QSize size) { return {std::max(1, size.width() / 2), std::max(1, size.height() / 2)}; }

// Passes of the shared blur from one texture into a new one.
class MeltPasses {
public:
    MeltPasses(QOpenGLFunctions_3_3_Core& gl, const EffectPipeline& blur) : gl_(gl), blur_(blur)
    {
        gl.glGenVertexArrays(1, &vertexArray_);
        gl.glGenFramebuffers(1, &framebuffer_);
        gl.glGenBuffers(1, &record_);
        gl.glBindBuffer(GL_UNIFORM_BUFFER, record_);
        gl.glBufferData(GL_UNIFORM_BUFFER, 16, nullptr, GL_DYNAMIC_DRAW);
        gl.glBindBuffer(GL_UNIFORM_BUFFER, 0);
    }
    ~MeltPasses()
    {
        gl_.glDeleteBuffers(1, &record_);
        gl_.glDeleteFramebuffers(1, &framebuffer_);
        gl_.glDeleteVertexArrays(1, &vertexArray_);
    }
    MeltPasses(const MeltPasses&) = delete;
    MeltPasses& operator=(const MeltPasses&) = delete;

    // 0 when the target cannot be made.
    GLuint pass(GLuint source, QSize size, float sigma, int radius, int axis)
    {
        GLuint target = 0;
        gl_.glGenTextures(1, &target);
        gl_.glBindTexture(GL_TEXTURE_2D, target);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        if (gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
            gl_.glBindTexture(GL_TEXTURE_2D, 0);
            gl_.glDeleteTextures(1, &target);
            return 0;
        }
        struct {
            float sigma;
            std::int32_t radius, level, axis;
        } record {sigma, radius, 0, axis};
        gl_.glBindBuffer(GL_UNIFORM_BUFFER, record_);
        gl_.glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof record, &record);
        gl_.glBindBuffer(GL_UNIFORM_BUFFER, 0);
        gl_.glBindBufferBase(GL_UNIFORM_BUFFER, 0, record_);
        gl_.glActiveTexture(GL_TEXTURE0);
        gl_.glBindTexture(GL_TEXTURE_2D, source);
        gl_.glViewport(0, 0, size.width(), size.height());
        gl_.glDisable(GL_SCISSOR_TEST);
        gl_.glBindVertexArray(vertexArray_);
        blur_.use(gl_);
        gl_.glDrawArrays(GL_TRIANGLES, 0, 3);
        blur_.program->release();
        gl_.glBindVertexArray(0);
        gl_.glBindTexture(GL_TEXTURE_2D, 0);
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return target;
    }

private:
    QOpenGLFunctions_3_3_Core& gl_;
    const EffectPipeline& blur_;
    GLuint vertexArray_ = 0;
    GLuint framebuffer_ = 0;
    GLuint record_ = 0;
};

} // namespace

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
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    if (fence)
        gl->glWaitSync(static_cast<GLsync>(fence), 0, GL_TIMEOUT_IGNORED);

    // Each halving samples halfway between four texels: a 2 x 2 box. Integer
    // division twice is a quarter, and the floor of 1 holds throughout.
    MeltPasses passes(*gl, gpu->blur());
    QSize current = size;
    GLuint from = photo;
    for (int i = 0; i < 2 && from; ++i) {
        current = halved(current);
        const GLuint next = passes.pass(from, current, 1, 0, 0);
        if (from != photo)
            gl->glDeleteTextures(1, &from);
        from = next;
    }
    const float s = std::max(sigma(scale, meltBlur), 1e-3f);
    // Past 2.5 sigma the taps add about 1 % of the weight.
    const int radius = int(std::ceil(2.5 * s));
    const GLuint rows = from ? passes.pass(from, current, s, radius, 0) : 0;
    const GLuint copy = rows ? passes.pass(rows, current, s, radius, 1) : 0;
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
    gpu->noteAllocated(std::int64_t(current.width()) * current.height() * 4);
    return Copy {copy, current};
}

} // namespace quillet
