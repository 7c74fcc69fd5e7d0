// A new texture, bound to its target: sampled linearly, clamped at its
// edges, of one level. The caller uploads its pixels.
#pragma once

#include <QOpenGLFunctions_3_3_Core>

namespace quillet {

inline GLuint newClampedTexture(QOpenGLFunctions_3_3_Core& gl, GLenum target = GL_TEXTURE_2D)
{
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    gl.glBindTexture(target, name);
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (target == GL_TEXTURE_3D)
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
    return name;
}

} // namespace quillet
