/*
 * Turns pixel formats into GL constants and puts a pipeline's program and blend state on the
 * current context, where both stay until something else sets them.
 */
#include "effects/effect_pipeline.h"

#include <QOpenGLFunctions_3_3_Core>

namespace quillet {

unsigned glInternalFormat(EffectPixelFormat format)
{
    switch (format) {
    case EffectPixelFormat::rgba8:
        return GL_RGBA8;
    case EffectPixelFormat::rgba16Float:
        return GL_RGBA16F;
    case EffectPixelFormat::r32Uint:
        return GL_R32UI;
    }
    return GL_RGBA8;
}

void EffectPipeline::use(QOpenGLFunctions_3_3_Core& gl) const
{
    program->bind();
    if (blend == EffectBlend::none) {
        gl.glDisablei(GL_BLEND, 0);
        return;
    }
    gl.glEnablei(GL_BLEND, 0);
    gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // Over: premultiplied 0.5 at alpha 0.5 on 0.8 gives 0.5 + 0.8 x 0.5 = 0.9. Additive sums
    // colour in full but combines alpha as over does.
    if (blend == EffectBlend::over)
        gl.glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else if (blend == EffectBlend::underFaded)
        gl.glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_CONSTANT_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_CONSTANT_ALPHA);
    else
        gl.glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace quillet
