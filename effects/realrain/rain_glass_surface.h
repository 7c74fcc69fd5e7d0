// Rain on real glass on one screen: the screen's frozen photo seen through a
// wet window. Each frame draws the still parts (photo, mist, fog, haze, dim,
// melt) over the whole screen with `rainGlassFragment`, then the frame's
// drops and trails from the seeded rain over only the grid cells they touch
// (a software GPU runs every branch of a shader for every pixel, so the
// cells are drawn as quads of their own). The still parts are drawn into a
// picture once the show holds steady and copied from it after. Under the break cover it draws the cover's
// blur and tone from a blurred copy of its photo. Freezes the screen and
// draws every pixel, so it needs no compositor. Main thread only.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/rain_glass_items.h"
#include "core/rain_glass_uniforms.h"
#include "effects/cover_melt_copy.h"
#include "effects/cover_melting.h"
#include "effects/effect_screen.h"
#include "effects/realrain/rain_glass_backdrop.h"
#include "effects/shader_backed_surface.h"
#include "effects/shader_effect_surface.h"

namespace quillet {

class EffectClock;
class RainGlassGPU;
class RainGlassTextures;

class RainGlassSurface final : public ShaderBackedSurface, public CoverMelting {
public:
    static constexpr const char* kName = "Rain on real glass";
    static constexpr float kFps = 60;

    // The photo in any format and size (it is stretched over the screen);
    // `builtIn`: the screen is a laptop's own panel, which always gets the
    // same rain. None when the photo is null or its textures or the surface
    // cannot be made (logged).
    static std::shared_ptr<RainGlassSurface> make(RainGlassGPU& gpu, const EffectScreen& screen, EffectClock& clock,
        const QImage& photo, bool still, bool builtIn,
        ShaderEffectSurface::Timing timing = ShaderEffectSurface::Timing::standard());
    ~RainGlassSurface() override;

    // Lets go of the frames, the textures and the picture of the still parts.
    void stop() override;

    // Makes the blurred copy of the photo once: a failed melt is not tried
    // again, and none is made after stop().
    void startMelt() override;
    // Drawn only while the copy exists.
    void setCoverLook(const CoverMeltLook& look) override { melt_.look = look; }
    unsigned meltCopy() const { return melt_.texture(); }

    const std::vector<RainGlassItems::GlassItem>& items() const { return items_; }
    // Of the last frame drawn: its record (backdrop lane as the main pass
    // read it), the still-parts verdict, and how many drops and trails it drew.
    const RainGlassUniforms& lastUniforms() const { return last_; }
    RainGlassBackdrop::Verdict lastVerdict() const { return verdict_; }
    int lastDrops() const { return lastDrops_; }
    int lastTrails() const { return lastTrails_; }
    // Times the still parts were drawn into their picture.
    int stillPasses() const { return stillPasses_; }
    bool hasTextures() const { return bool(textures_); }
    // The picture of the still parts, 0 until one was made.
    unsigned stillParts() const { return backdrop_ ? backdrop_->texture() : 0; }

    struct Lists;

private:
    RainGlassSurface(RainGlassGPU& gpu, EffectClock& clock, bool still);
    void prepareFrame(const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table);
    void bindMain(EffectFrame& begun, EffectArgumentTable& table);
    void copyStillParts(const ShaderFrame& frame);
    void drawRain(EffectFrame& begun, EffectArgumentTable& table);
    bool drawStillParts(const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table, unsigned picture);
    void release();

    RainGlassGPU& gpu_;
    EffectClock& clock_;
    bool still_;
    double width_ = 0;
    double height_ = 0;
    double scale_ = 1;
    std::unique_ptr<RainGlassTextures> textures_;
    std::unique_ptr<RainGlassBackdrop> backdrop_;
    std::unique_ptr<Lists> lists_;
    std::vector<RainGlassItems::GlassItem> items_;
    CoverMeltCopy melt_;

    RainGlassUniforms last_;
    unsigned picture_ = 0; // the still parts the main pass reads this frame, or 0
    RainGlassBackdrop::Verdict verdict_ = RainGlassBackdrop::Verdict::doWithout;
    int lastDrops_ = 0;
    int lastTrails_ = 0;
    int stillPasses_ = 0;
    bool saidTrimmed_ = false;
};

} // namespace quillet
