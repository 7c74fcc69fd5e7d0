// Code rain on one screen: a shader surface whose own passes draw the far and
// middle planes into two half-size pictures and blur them; its main pass lays
// the veil and the pictures, and the near planes' streaks are then blended
// over it as instanced quads. (Drawn before the main pass, which replaces
// every pixel of the drawable, they would be lost.)
// Main thread only.
#pragma once

#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/code_rain.h"
#include "effects/effect_screen.h"
#include "effects/shader_backed_surface.h"
#include "effects/shader_effect_surface.h"

namespace quillet {

class CodeRainKit;
class EffectClock;

class CodeRainSurface final : public ShaderBackedSurface {
public:
    static constexpr std::uint32_t displayModulus = 9973;

    static std::string nameFor(bool still) { return still ? "Code rain (still)" : "Code rain"; }
    // Render scale 0.6 at 30 fps: the row every GPU here takes.
    static ShaderEffectSurface::Quality quality() { return {0.6, 30}; }
    // Half the drawable, at least a pixel each way.
    static QSize pictureSize(QSize drawable);

    // None when the GPU, the glyph texture, a pipeline or a target is missing.
    // Builds the kit here when no preparation did.
    static std::shared_ptr<CodeRainSurface> make(const EffectScreen& screen, EffectClock& clock, std::int64_t seed,
        bool still, CodeRainKit& kit, ShaderEffectSurface::Timing timing = ShaderEffectSurface::Timing::standard());
    static std::shared_ptr<CodeRainSurface> make(const EffectScreen& screen, EffectClock& clock, std::int64_t seed,
        bool still);
    ~CodeRainSurface() override;

    // The show's seed plus the screen's display ID modulo 9973.
    std::int64_t seed() const;
    const std::vector<CodeRain::Plane>& planes() const;
    QSize pictures() const;
    // Times the far and middle pictures and the streaks were drawn.
    int pictureDraws() const;

    struct State;

private:
    CodeRainSurface() = default;

    std::shared_ptr<State> state_;
};

} // namespace quillet
