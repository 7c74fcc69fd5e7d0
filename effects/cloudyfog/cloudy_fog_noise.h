// The show's three noise volumes on the GPU: baked on the CPU from the seed
// and uploaded as tiling 3D textures ("Fog base" R8 128³ with its mips,
// "Fog detail" R8 32³ with its mips, "Fog curl" RGBA8 32³). Shared by every
// screen's renderer of one show. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace quillet {

class EffectGPU;

class CloudyFogNoise {
public:
    // None when the GPU is gone or the upload ran out of memory.
    static std::shared_ptr<CloudyFogNoise> make(EffectGPU& gpu, std::uint32_t seed);
    ~CloudyFogNoise();
    CloudyFogNoise(const CloudyFogNoise&) = delete;
    CloudyFogNoise& operator=(const CloudyFogNoise&) = delete;

    unsigned base() const { return textures_[0]; }
    unsigned detail() const { return textures_[1]; }
    unsigned curl() const { return textures_[2]; }
    std::uint32_t seed() const { return seed_; }

private:
    explicit CloudyFogNoise(EffectGPU& gpu) : gpu_(gpu) {}
    EffectGPU& gpu_;
    unsigned textures_[3] = {0, 0, 0};
    std::uint32_t seed_ = 0;
    bool counted_ = false;
};

} // namespace quillet
