// One moment of a companion: one-colour vector parts on a 16 × 16 canvas
// (y downward), earlier parts below later ones. A part's opacity scales the
// one colour its view is given.
#pragma once

#include <vector>

#include "core/vector_path.h"

namespace quillet {

struct CompanionDrawing {
    // A stroke of `width`, or a fill (width 0).
    struct Paint {
        bool fill = false;
        double width = 0;
        static Paint stroke(double w) { return {false, w}; }
        static Paint filled() { return {true, 0}; }
        bool operator==(const Paint&) const = default;
    };

    struct Part {
        VectorPath path;
        Paint paint;
        double opacity = 1;
        bool operator==(const Part&) const = default;
    };

    // A computed opacity not above this leaves its part out.
    static constexpr double kOpacityCut = 0.001;
    static constexpr double kCanvas = 16;

    std::vector<Part> parts;

    // Appends a part unless its opacity is cut; the opacity kept is at most 1.
    void add(VectorPath path, Paint paint, double opacity = 1);
    void stroke(VectorPath path, double width, double opacity = 1) { add(std::move(path), Paint::stroke(width), opacity); }
    void fill(VectorPath path, double opacity = 1) { add(std::move(path), Paint::filled(), opacity); }
    // Copies of `from` with each path transformed, appended in order.
    void addTransformed(const std::vector<Part>& from, const VectorTransform& transform);

    // Same parts, paints and opacities, every point within `tolerance`.
    bool near(const CompanionDrawing& other, double tolerance) const;
    bool operator==(const CompanionDrawing&) const = default;
};

} // namespace quillet
