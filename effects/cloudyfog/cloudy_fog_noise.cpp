/*
 * Turns a seed into three 3D textures: make bakes the bytes on the CPU, uploads them with
 * hand-made mips for the first two volumes, and reports their size to the shared EffectGPU. The
 * object owns the textures from the moment they are named, so an early return frees them through
 * the destructor. Both ends need the GPU's context to be current.
 */
#include "effects/cloudyfog/cloudy_fog_noise.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <vector>

#include "core/cloudy_fog_noise.h"
#include "effects/effect_gpu.h"

namespace quillet {

namespace {

// A cube's mip chain adds an eighth per level, so it comes to 8/7 of the top level: 2396745 +
// 37449 + 131072 = 2565266 bytes.
constexpr std::int64_t kBytes = 128LL * 128 * 128 * 8 / 7 + 32LL * 32 * 32 * 8 / 7 + 32LL * 32 * 32 * 4;

} // namespace

std::shared_ptr<CloudyFogNoise> CloudyFogNoise::make(EffectGPU& gpu, std::uint32_t seed)
{
    if (!gpu.makeCurrent())
        return nullptr;
    const CloudyFogVolumes volumes = CloudyFogVolumes::bake(seed);
    auto& gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    // Drains errors left by earlier calls, so that the check at the end judges this upload alone.
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    std::shared_ptr<CloudyFogNoise> noise(new CloudyFogNoise(gpu));
    noise->seed_ = seed;
    gl.glGenTextures(3, noise->textures_);
    struct Volume {
        int side;
        GLenum internal, format;
        const std::uint8_t* bytes;
        bool mips;
    };
    const Volume list[3] = {
        {CloudyFogVolumes::kBaseSide, GL_R8, GL_RED, volumes.base.data(), true},
        {CloudyFogVolumes::kDetailSide, GL_R8, GL_RED, volumes.detail.data(), true},
        {CloudyFogVolumes::kCurlSide, GL_RGBA8, GL_RGBA, volumes.curl.data(), false},
    };
    // The small mips have rows of 2 and 1 bytes, which the default alignment of 4 would read as
    // padded.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int i = 0; i < 3; ++i) {
        const Volume& v = list[i];
        gl.glBindTexture(GL_TEXTURE_3D, noise->textures_[i]);
        gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
        gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, v.mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, v.mips ? EffectGPU::mipLevelCount(v.side, v.side, v.side) - 1 : 0);
        gl.glTexImage3D(GL_TEXTURE_3D, 0, GLint(v.internal), v.side, v.side, v.side, 0, v.format, GL_UNSIGNED_BYTE,
            v.bytes);
        // Our own 2 x 2 x 2 means: the driver's mipmap of a volume is slow on software GL.
        if (v.mips) {
            std::vector<std::uint8_t> level(v.bytes, v.bytes + std::size_t(v.side) * v.side * v.side);
            // From a side of 32 this uploads levels 1 to 5, with sides 16, 8, 4, 2 and 1. halve
            // takes the side of the level it reads, so side shrinks only afterwards.
            for (int n = 1, side = v.side; side > 1; ++n) {
                level = CloudyFogVolumes::halve(level, side);
                side /= 2;
                gl.glTexImage3D(GL_TEXTURE_3D, n, GLint(v.internal), side, side, side, 0, v.format, GL_UNSIGNED_BYTE,
                    level.data());
            }
        }
    }
    gl.glBindTexture(GL_TEXTURE_3D, 0);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (gl.glGetError() != GL_NO_ERROR)
        return nullptr; // the destructor lets go of what was made
    gpu.noteAllocated(kBytes);
    // Set only once the bytes are noted, so that a failed upload is never subtracted.
    noise->counted_ = true;
    return noise;
}

CloudyFogNoise::~CloudyFogNoise()
{
    if (!textures_[0] || !gpu_.makeCurrent())
        return;
    auto& gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    gl.glDeleteTextures(3, textures_);
    if (counted_)
        gpu_.noteAllocated(-kBytes);
}

} // namespace quillet
