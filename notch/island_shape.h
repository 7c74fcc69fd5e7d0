// The island's outline: a body hanging from the top edge with its two top
// corners flared outwards like the camera housing and its two bottom
// corners rounded, growing from the closed to the open size with openness.
// The focus line of the notch drawings runs along the same outline, so the
// numbers here are exact. Coordinates are y-down (widget space).
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <array>
#include <vector>

#include "core/notch_geometry.h"

namespace quillet {

class IslandState;

class IslandShape {
public:
    // The outline at the current openness inside a given rectangle.
    struct Geometry {
        QRectF frame;
        double topRadius = 0;    // of the two top flares
        double bottomRadius = 0; // of the two bottom corners
    };

    // One drawing step. A tangent arc is the arc of `radius` tangent to the
    // line from the current point towards `corner` and to the line from
    // `corner` on towards `to`; it starts with a straight line to its first
    // tangent point.
    struct Op {
        enum class Kind { move, line, tangentArc, close };
        Kind kind = Kind::move;
        QPointF to;
        QPointF corner;
        double radius = 0;
    };

    // A tangent arc worked out from the current point.
    struct Arc {
        QPointF start;  // first tangent point (where the arc begins)
        QPointF end;    // second tangent point
        QPointF centre;
        double radius = 0;
        double startDegrees = 0; // Qt's convention: counter-clockwise on screen
        double sweepDegrees = 0;
        bool degenerate = true;  // a straight line to the corner instead
    };

    // Segments of each top flare, drawn as a polyline so the outline always
    // has the same number of elements.
    static constexpr int kFlareSegments = 16;

    IslandShape() = default;
    IslandShape(double openness, double closedWidth, NotchGeometry::Size openSize, const NotchGeometry& geometry);
    // Copies the four numbers and the geometry of the state.
    explicit IslandShape(const IslandState& state);

    double openness() const { return openness_; }
    double closedWidth() const { return closedWidth_; }
    NotchGeometry::Size openSize() const { return openSize_; }
    const NotchGeometry& geometry() const { return geometry_; }

    // openness, closedWidth, open width, open height: the numbers an
    // animation moves between; the geometry is not animated.
    std::array<double, 4> animatableData() const;
    void setAnimatableData(const std::array<double, 4>& data);

    Geometry geometry(const QRectF& rect) const;
    std::vector<Op> ops(const QRectF& rect) const;
    QPainterPath path(const QRectF& rect) const;

    static Arc tangentArc(QPointF from, QPointF corner, QPointF to, double radius);
    static QPainterPath render(const std::vector<Op>& ops);

    bool operator==(const IslandShape&) const = default;

private:
    double openness_ = 0;
    double closedWidth_ = 0;
    NotchGeometry::Size openSize_;
    NotchGeometry geometry_;
};

} // namespace quillet
