// A built program of the shader library with the target format and blending
// of its colour attachment 0. Shared by every context of the effects.
#pragma once

#include <QOpenGLShaderProgram>

#include <memory>
#include <string>

class QOpenGLFunctions_3_3_Core;

namespace quillet {

enum class EffectPixelFormat { rgba8, rgba16Float, r32Uint };
// `underFaded` draws under what the target holds, that faded by the blend
// colour's alpha, which the effect sets: dst x a + src x (1 - dst alpha).
enum class EffectBlend { none, additive, over, underFaded };

// The GL internal format of a target of that pixel format.
unsigned glInternalFormat(EffectPixelFormat format);

struct EffectPipeline {
    // The fragment function's name.
    std::string label;
    std::shared_ptr<QOpenGLShaderProgram> program;
    EffectPixelFormat format = EffectPixelFormat::rgba16Float;
    EffectBlend blend = EffectBlend::none;

    // Binds the program and sets blending of attachment 0 (premultiplied
    // colour: "over" is one, one minus source alpha).
    void use(QOpenGLFunctions_3_3_Core& gl) const;
};

} // namespace quillet
