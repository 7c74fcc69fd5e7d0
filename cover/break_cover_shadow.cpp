/*
 * Works in three steps on images of the ink's pixel size: alpha to a grey mask, a blur of that
 * mask, then grey back to the alpha of black pixels.
 */
#include "cover/break_cover_shadow.h"

#include <cmath>

#include "cover/break_cover_blur_photo.h"

namespace quillet {

QImage BreakCoverShadow::of(const QImage& ink, double opacity, double radius, double dpr)
{
    const QSize pixels = ink.size();
    QImage mask(pixels, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
        auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int a = qAlpha(in[x]);
            m[x] = qRgb(a, a, a);
        }
    }
    // Points become device pixels: radius 8 at dpr 2 gives a sigma of 8 pixels.
    BreakCoverBlurPhoto::gaussian(mask, radius / 2 * dpr);
    QImage shade(pixels, QImage::Format_ARGB32_Premultiplied);
    shade.setDevicePixelRatio(dpr);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* s = reinterpret_cast<QRgb*>(shade.scanLine(y));
        // Premultiplied black is 0 at any alpha, so only alpha varies: grey 200 at opacity 0.5
        // gives 100. Opacity must stay within 0 to 1, since qRgba keeps just the low eight bits.
        for (int x = 0; x < pixels.width(); ++x)
            s[x] = qRgba(0, 0, 0, int(std::lround(qRed(m[x]) * opacity)));
    }
    return shade;
}

} // namespace quillet
