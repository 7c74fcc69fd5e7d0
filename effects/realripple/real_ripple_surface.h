// Real ripple on one screen: the screen's photo as a texture of its own and a
// shader surface whose one pass bends it by rings that spread from the
// island. Freezes the screen and draws every pixel, so it needs no
// compositor. Main thread only.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/real_ripple_uniforms.h"
#include "effects/cover_melt_copy.h"
#include "effects/cover_melting.h"
#include "effects/effect_screen.h"
#include "effects/shader_backed_surface.h"
#include "effects/shader_effect_surface.h"

namespace quillet {

class EffectClock;
class EffectGPU;

class RealRippleSurface final : public ShaderBackedSurface, public CoverMelting {
public:
    static constexpr const char* kName = "Real ripple";
    static constexpr float kFps = 60;

    // The photo's pixel size and format are its own: any format is converted
    // to 32-bit BGRA first, and the texture takes the image's width and
    // height, whatever the screen's size. None when the photo is null, the
    // shader or the texture cannot be made (logged).
    static std::shared_ptr<RealRippleSurface> make(EffectGPU& gpu, const EffectScreen& screen, EffectClock& clock,
        const QImage& photo, RealRippleTuning tuning,
        ShaderEffectSurface::Timing timing = ShaderEffectSurface::Timing::standard());
    ~RealRippleSurface() override;

    // Lets go of the frames and the blurred copy.
    void stop() override;

    // Makes the blurred copy of the photo, once: a failed melt is not tried
    // again, and none is made after stop().
    void startMelt() override;
    // Drawn only while the copy exists.
    void setCoverLook(const CoverMeltLook& look) override { melt_.look = look; }
    unsigned meltCopy() const { return melt_.texture(); }
    unsigned photoTexture() const { return photo_; }
    QSize photoSize() const { return photoSize_; }

    // The record of the last frame drawn.
    const RealRippleUniforms& lastUniforms() const { return last_; }

private:
    RealRippleSurface(EffectGPU& gpu) : gpu_(gpu) {}
    void releasePhoto();

    EffectGPU& gpu_;
    unsigned photo_ = 0;
    QSize photoSize_;
    double scale_ = 1;
    CoverMeltCopy melt_;
    RealRippleUniforms last_;
};

} // namespace quillet
