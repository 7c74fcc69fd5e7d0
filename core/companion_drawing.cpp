/*
 * Filters parts as they are added, copies them through transforms, and compares two drawings part
 * by part in order.
 */
#include "core/companion_drawing.h"

#include <algorithm>
#include <cmath>

namespace quillet {

void CompanionDrawing::add(VectorPath path, Paint paint, double opacity)
{
    // Written as a negation so that a NaN opacity is dropped too.
    if (!(opacity > kOpacityCut))
        return;
    parts.push_back({std::move(path), paint, std::min(opacity, 1.0)});
}

void CompanionDrawing::addTransformed(const std::vector<Part>& from, const VectorTransform& transform)
{
    // Opacities are copied as they stand, without the cut in add(). `from` must not be this
    // drawing's own list, which grows during the loop.
    for (const Part& part : from)
        parts.push_back({part.path.transformed(transform), part.paint, part.opacity});
}

bool CompanionDrawing::near(const CompanionDrawing& other, double tolerance) const
{
    if (parts.size() != other.parts.size())
        return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& a = parts[i];
        const Part& b = other.parts[i];
        if (a.paint.fill != b.paint.fill || std::abs(a.paint.width - b.paint.width) > tolerance
            || std::abs(a.opacity - b.opacity) > tolerance || !a.path.near(b.path, tolerance))
            return false;
    }
    return true;
}

} // namespace quillet
