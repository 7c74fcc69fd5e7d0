// The textures rain on real glass makes from a screen's photo: "Rain photo",
// the photo's own bytes with a full chain of smaller levels (our 2 x 2 box
// passes: the driver's own reduction is slow on software GL), and "Rain
// mist", the photo blurred from its level L (at most 2) through a "Rain mist
// rows" pass. Made with the effects' GPU context current; released the same
// way.
#pragma once

#include <QImage>
#include <QSize>

#include <memory>
#include <optional>

namespace quillet {

class EffectGPU;

class RainGlassTextures {
public:
    // The mist's mip level and size for a photo of `photo` pixels.
    static int mistLevel(QSize photo);
    static QSize mistSize(QSize photo);
    // The mist's blur: `blurPoints` of the screen at `scale` pixels a point,
    // at the mist's level.
    static float mistSigma(double scale, int level, double blurPoints = kFogBlur);
    static int mistRadius(float sigma);

    static constexpr double kFogBlur = 9; // points

    // The photo in any format; its own size is uploaded, whatever the
    // screen's. None when it is null or a texture cannot be made ("Rain on
    // real glass couldn't turn the photo into a texture" when the upload fails).
    static std::unique_ptr<RainGlassTextures> make(EffectGPU& gpu, const QImage& photo, double scale,
        double blurPoints = kFogBlur);
    ~RainGlassTextures();
    RainGlassTextures(const RainGlassTextures&) = delete;
    RainGlassTextures& operator=(const RainGlassTextures&) = delete;

    unsigned photo() const { return photo_; }
    unsigned mist() const { return mist_; }
    QSize photoSize() const { return photoSize_; }
    QSize size() const { return mistSize(photoSize_); }
    int levels() const { return levels_; }

private:
    explicit RainGlassTextures(EffectGPU& gpu) : gpu_(gpu) {}
    EffectGPU& gpu_;
    unsigned photo_ = 0;
    unsigned mist_ = 0;
    QSize photoSize_;
    int levels_ = 1;
    long long bytes_ = 0;
};

} // namespace quillet
