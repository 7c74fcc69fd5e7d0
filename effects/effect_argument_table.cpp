/*
 * Collects bindings in plain arrays and talks to GL only in apply(), so filling the table needs no
 * context. Entries that were not set are skipped, which leaves the context's earlier binding at
 * that point; clear() empties the table and unbinds nothing.
 */
#include "effects/effect_argument_table.h"

#include <QOpenGLFunctions_3_3_Core>

namespace quillet {

void EffectArgumentTable::setAddress(const EffectUploads::Address& address, int index)
{
    // An index outside 0 to 7 is ignored.
    if (index >= 0 && index < bufferCount)
        buffers[std::size_t(index)] = address;
}

void EffectArgumentTable::setTexture(unsigned name, int index, unsigned target)
{
    if (index >= 0 && index < textureCount)
        textures[std::size_t(index)] = {name, target};
}

void EffectArgumentTable::clear()
{
    buffers = {};
    textures = {};
}

void EffectArgumentTable::apply(QOpenGLFunctions_3_3_Core& gl) const
{
    for (int i = 0; i < bufferCount; ++i)
        if (const auto& b = buffers[std::size_t(i)])
            gl.glBindBufferRange(GL_UNIFORM_BUFFER, GLuint(i), b->buffer, GLintptr(b->offset), GLsizeiptr(b->length));
    for (int i = 0; i < textureCount; ++i) {
        const Texture& t = textures[std::size_t(i)];
        if (t.name == 0)
            continue;
        gl.glActiveTexture(GLenum(GL_TEXTURE0 + i));
        gl.glBindTexture(t.target, t.name);
    }
    // Later code that binds a texture without choosing a unit expects unit 0.
    gl.glActiveTexture(GL_TEXTURE0);
}

} // namespace quillet
