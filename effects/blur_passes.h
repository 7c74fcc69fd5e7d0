// Passes of the shared blur (`effectBlur`) in the current context: from one
// whole texture into a new RGBA8 one (the cover melt's and the snowfall
// veil's), or from a level of one texture into a level of another (the rain
// glass's).
#pragma once

#include <QOpenGLFunctions_3_3_Core>
#include <QSize>

#include <algorithm>
#include <cstdint>

#include "effects/clamped_texture.h"
#include "effects/effect_pipeline.h"

namespace quillet {

class BlurPasses {
public:
    BlurPasses(QOpenGLFunctions_3_3_Core& gl, const EffectPipeline& blur) : gl_(gl), blur_(blur)
    {
        gl.glGenVertexArrays(1, &vertexArray_);
        gl.glGenFramebuffers(1, &framebuffer_);
        gl.glGenBuffers(1, &record_);
        gl.glBindBuffer(GL_UNIFORM_BUFFER, record_);
        gl.glBufferData(GL_UNIFORM_BUFFER, 16, nullptr, GL_DYNAMIC_DRAW);
        gl.glBindBuffer(GL_UNIFORM_BUFFER, 0);
    }
    ~BlurPasses()
    {
        gl_.glDeleteBuffers(1, &record_);
        gl_.glDeleteFramebuffers(1, &framebuffer_);
        gl_.glDeleteVertexArrays(1, &vertexArray_);
    }
    BlurPasses(const BlurPasses&) = delete;
    BlurPasses& operator=(const BlurPasses&) = delete;

    // 0 when the target cannot be made.
    GLuint pass(GLuint source, QSize size, float sigma, int radius, int axis)
    {
        GLuint target = newClampedTexture(gl_);
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!draw(source, target, 0, size, sigma, radius, 0, axis)) {
            gl_.glBindTexture(GL_TEXTURE_2D, 0);
            gl_.glDeleteTextures(1, &target);
            return 0;
        }
        return target;
    }

    // Draws `sourceLevel` of `source` into `targetLevel` of `target`, which
    // is `size`; false when that level cannot be drawn into.
    bool draw(GLuint source, GLuint target, int targetLevel, QSize size, float sigma, int radius, int sourceLevel,
        int axis)
    {
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, targetLevel);
        if (gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        const struct {
            float sigma;
            std::int32_t radius, level, axis;
        } record {sigma, radius, sourceLevel, axis};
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
        gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }

private:
    QOpenGLFunctions_3_3_Core& gl_;
    const EffectPipeline& blur_;
    GLuint vertexArray_ = 0;
    GLuint framebuffer_ = 0;
    GLuint record_ = 0;
};

// Half a size, whole pixels, never below one.
inline QSize halved(QSize size) { return {std::max(1, size.width() / 2), std::max(1, size.height() / 2)}; }

} // namespace quillet
