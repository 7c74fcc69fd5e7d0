/*
 * Takes the full-screen beams at the sample width and scales them by width / sampleWidth, so the
 * picture keeps its proportions at any size, apart from the steeper tilt and the floors on beam
 * and glare size.
 */
#include "core/lighthouse_preview_geometry.h"

#include <algorithm>

namespace quillet {

LighthousePreviewGeometry::Point LighthousePreviewGeometry::lamp(double width)
{
    return {width / 2, lampHeight * width / sampleWidth};
}

std::vector<LighthousePreviewGeometry::Beam> LighthousePreviewGeometry::beams(double width, bool still, double time)
{
    return beams(width, Lighthouse::beams(still, still ? 0 : time, sampleWidth));
}

std::vector<LighthousePreviewGeometry::Beam> LighthousePreviewGeometry::beams(
    double width, const Lighthouse::Beams& beams)
{
    const double scale = width / sampleWidth;
    const Point l = lamp(width);
    std::vector<Beam> out;
    for (const Lighthouse::Beam& b : beams) {
        // Written as a negation so that a NaN length is dropped too.
        if (!(b.length > 1))
            continue;
        // The tilt is drawn three times steeper than on the screen, or the
        // beams would lie flat at tile size.
        const Point tip {l.x + scale * b.length * b.x, l.y + scale * b.length * 3 * b.y};
        // Half-width at the tip, laid off at right angles to the stretched direction (x, 3y). The
        // still picture at 151.2 points wide gives about 17.7.
        const double s = std::max(spreadFactor * 2.4 * scale * b.length, narrowest);
        out.push_back({tip, {tip.x - s * 3 * b.y, tip.y + s * b.x}, {tip.x + s * 3 * b.y, tip.y - s * b.x},
            std::min(1.5 * b.gain, 1.0)});
    }
    return out;
}

double LighthousePreviewGeometry::glareRadius(double width, bool still, double glare)
{
    const double g = still ? 67 : 26 + 164 * std::clamp(glare, 0.0, 1.0);
    return std::max(width / sampleWidth * g * 1.6, smallestGlare);
}

} // namespace quillet
