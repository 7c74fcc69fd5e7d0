// The wildfire on one screen: the shader surface's window, pacing and
// frames, with the renderer's simulation run before its composite. The
// envelope is read from the show's clock on every frame, so leaving needs
// no call of its own.
#pragma once

#include <memory>

#include "effects/shader_backed_surface.h"
#include "effects/shader_effect_surface.h"
#include "effects/wildfire/wildfire_renderer.h"

namespace quillet {

class EffectClock;
struct EffectScreen;
class WildfireGPU;

class WildfireSurface final : public ShaderBackedSurface {
public:
    struct Settings {
        std::int64_t seed = 1;
        bool still = false;
        double smokeCeiling = 4;
        std::vector<QImage> flames; // the scene's ready-made pages, if any
        QImage backdrop; // without a compositor: a still of the screen under the fire
    };

    // None when the renderer or the shader surface cannot be made.
    static std::shared_ptr<WildfireSurface> make(WildfireGPU& gpu, const EffectScreen& screen, EffectClock& clock,
        const Settings& settings, ShaderEffectSurface::Timing timing = ShaderEffectSurface::Timing::standard());

    const WildfireRenderer& renderer() const { return *renderer_; }
    WildfireRenderer& renderer() { return *renderer_; }
    // "grid 48×26×19, march 384×216, 3 pressure iterations, its own flames".
    std::string statsDetail() const;

private:
    WildfireSurface() = default;
    std::shared_ptr<WildfireRenderer> renderer_;
};

} // namespace quillet
