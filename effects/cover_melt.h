// The blurred quarter-size copy of a photo that a melting surface draws the
// cover's blur from: our own 2 x 2 box passes down to a quarter, then the
// shared Gaussian there. No mipmaps are built on the photo: a driver's own
// reduction differs from GPU to GPU, and the photo stays a single level.
#pragma once

#include <QSize>

#include <optional>

namespace quillet {

class EffectGPU;

class CoverMelt {
public:
    CoverMelt() = delete;

    // The default of the meltBlur knob: points of blur on the full screen.
    static constexpr double kMeltBlur = 28;

    struct Copy {
        unsigned texture = 0; // RGBA8, one level; the caller deletes it
        QSize size;
    };

    // A quarter of each side (integer division), 1 where that would be 0.
    static QSize copySize(QSize photo);
    // The Gaussian's sigma at the quarter size: `meltBlur` points on the full
    // screen at the screen's device pixel ratio `scale`.
    static float sigma(double scale, double meltBlur = kMeltBlur);

    // The copy of `photo` (a 2D texture of `size` in a context that shares
    // with the GPU's), made with the GPU's context current. `fence`: a sync
    // object of the photo's writer that the GPU waits on before reading it.
    // None without a GL context or when a texture cannot be made; a GL error
    // of the passes is logged.
    static std::optional<Copy> melt(EffectGPU* gpu, unsigned photo, QSize size, double scale,
        double meltBlur = kMeltBlur, void* fence = nullptr);
};

} // namespace quillet
