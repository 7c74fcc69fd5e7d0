// The blur the settings pictures soften their layers with: a Gaussian of
// sigma pixels over a premultiplied picture, nothing beyond its edges. A
// sigma under a pixel is one 3-tap pass each way; a larger one is three
// running-sum box passes each way, whose cost does not grow with sigma.
#pragma once

#include <QImage>

#include <array>

namespace quillet {

struct PreviewBlur {
    PreviewBlur() = delete;

    // Only ARGB32 premultiplied pictures are blurred; others stay as they are.
    static void apply(QImage& image, double sigma);
    // The odd widths of the three boxes whose passes come closest to `sigma`.
    static std::array<int, 3> boxes(double sigma);
    // The share a 3-tap pass gives each neighbour for a small sigma.
    static double sideTap(double sigma) { return sigma * sigma / 2; }
};

} // namespace quillet
