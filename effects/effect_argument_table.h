// What every pass of a frame binds: uniform-buffer ranges at binding points
// 0-7 (shader block "BufferN") and textures on units 0-11 (sampler
// "textureN"). Filled by the effect while it encodes, applied before a draw.
#pragma once

#include <array>
#include <optional>

#include "effects/effect_uploads.h"

class QOpenGLFunctions_3_3_Core;

namespace quillet {

struct EffectArgumentTable {
    static constexpr int bufferCount = 8;
    static constexpr int textureCount = 12;

    struct Texture {
        unsigned name = 0;
        unsigned target = 0x0DE1; // GL_TEXTURE_2D
        bool operator==(const Texture&) const = default;
    };

    std::array<std::optional<EffectUploads::Address>, bufferCount> buffers;
    std::array<Texture, textureCount> textures;

    void setAddress(const EffectUploads::Address& address, int index);
    void setTexture(unsigned name, int index, unsigned target = 0x0DE1);
    void clear();

    // Binds every set entry in the current context.
    void apply(QOpenGLFunctions_3_3_Core& gl) const;
};

} // namespace quillet
