// The cloudy fog on one screen: a shader surface whose own passes march and
// resolve the fog and whose main pass composites it over the screen's photo.
// Main thread only.
#pragma once

#include <QImage>

#include <memory>

#include "core/cloudy_fog.h"
#include "effects/cloudyfog/cloudy_fog_renderer.h"
#include "effects/cover_melting.h"
#include "effects/effect_screen.h"
#include "effects/shader_backed_surface.h"
#include "effects/shader_effect_surface.h"

namespace quillet {

class CloudyFogGPU;
class CloudyFogNoise;
class EffectClock;

class CloudyFogSurface final : public ShaderBackedSurface, public CoverMelting {
public:
    static constexpr const char* kName = "Cloudy fog";

    // None when the renderer or the surface cannot be made.
    static std::shared_ptr<CloudyFogSurface> make(CloudyFogGPU& gpu, const EffectScreen& screen, EffectClock& clock,
        std::shared_ptr<CloudyFogNoise> noise, const QImage& photo, bool still,
        ShaderEffectSurface::Timing timing = ShaderEffectSurface::Timing::standard());
    ~CloudyFogSurface() override;

    // The fog blurs the photo from its own pyramid: it needs no copy.
    void startMelt() override {}
    // Drawn only over a photo.
    void setCoverLook(const CoverMeltLook& look) override
    {
        renderer_->setCoverLook({look.blur, look.tint, look.colour});
    }

    CloudyFogRenderer& renderer() { return *renderer_; }

private:
    CloudyFogSurface() = default;
    std::unique_ptr<CloudyFogRenderer> renderer_;
};

} // namespace quillet
