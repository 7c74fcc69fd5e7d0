// The picture of rain on real glass's still parts ("Rain still parts", RGBA8
// of the drawable's size), made once the frame's record holds still and
// read instead of working those parts out again. Main thread; its texture is
// made and released with the effects' GPU context.
#pragma once

#include <QSize>

#include <functional>

#include "core/rain_glass_backdrop_rule.h"
#include "core/rain_glass_uniforms.h"

namespace quillet {

class EffectGPU;

class RainGlassBackdrop {
public:
    using Verdict = RainGlassBackdropRule::Verdict;
    // Makes a texture of that size; 0 when it cannot. Tests stand in for the GPU.
    using MakeTexture = std::function<unsigned(QSize)>;

    explicit RainGlassBackdrop(EffectGPU& gpu);
    RainGlassBackdrop(EffectGPU& gpu, MakeTexture make);
    ~RainGlassBackdrop();
    RainGlassBackdrop(const RainGlassBackdrop&) = delete;
    RainGlassBackdrop& operator=(const RainGlassBackdrop&) = delete;

    struct Answer {
        unsigned picture = 0; // 0 with doWithout
        Verdict verdict = Verdict::doWithout;
    };
    // This frame's verdict for a drawable of `size` pixels; `record` has its
    // backdrop lane at 0.
    Answer picture(const RainGlassUniforms& record, QSize size);
    // The still parts could not be drawn this frame.
    void forget() { rule_.forget(); }

    unsigned texture() const { return texture_; }

private:
    EffectGPU& gpu_;
    MakeTexture make_;
    RainGlassBackdropRule rule_;
    unsigned texture_ = 0;
    QSize size_;
    bool saidNoPicture_ = false;
};

} // namespace quillet
