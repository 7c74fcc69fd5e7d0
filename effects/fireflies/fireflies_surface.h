// Fireflies on one screen: a shader surface at half resolution whose one
// full-screen pass draws up to 16 glows from the flies of the show's seed.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/fireflies.h"
#include "effects/effect_screen.h"
#include "effects/shader_backed_surface.h"
#include "effects/shader_effect_surface.h"

namespace quillet {

class EffectClock;

class FirefliesSurface final : public ShaderBackedSurface {
public:
    static constexpr std::uint32_t displayModulus = 9973;

    static std::string nameFor(bool still) { return still ? "Fireflies (still)" : "Fireflies"; }
    // Render scale 0.5 at 30 fps: the row every GPU here takes.
    static ShaderEffectSurface::Quality quality() { return {0.5, 30}; }

    // None when the GPU or the pipeline cannot be had.
    static std::shared_ptr<FirefliesSurface> make(const EffectScreen& screen, EffectClock& clock, std::int64_t seed,
        bool still, ShaderEffectSurface::Timing timing = ShaderEffectSurface::Timing::standard());

    const std::vector<Fireflies::Fly>& flies() const { return *flies_; }
    // The glows of the last drawn frame, in points.
    const std::vector<Fireflies::Glow>& lastGlows() const { return *lastGlows_; }

private:
    FirefliesSurface() = default;

    std::shared_ptr<std::vector<Fireflies::Fly>> flies_;
    std::shared_ptr<std::vector<Fireflies::Glow>> lastGlows_;
};

} // namespace quillet
