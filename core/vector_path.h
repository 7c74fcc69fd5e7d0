// A small vector path of straight lines and Bézier curves in canvas units,
// kept as a plain list so drawings can be compared, transformed and trimmed
// by arc length without any drawing library. Arcs, ellipses and rounded
// rectangles are stored as the cubic curves that draw them.
#pragma once

#include <vector>

namespace quillet {

struct VectorPoint {
    double x = 0;
    double y = 0;
    bool operator==(const VectorPoint&) const = default;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct VectorTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static VectorTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    // About the point (cx, cy); positive degrees turn clockwise with y downward.
    static VectorTransform rotation(double degrees, double cx, double cy);
    static VectorTransform scale(double sx, double sy, double cx, double cy);
    // This transform applied after `first`.
    VectorTransform after(const VectorTransform& first) const;
    VectorPoint map(VectorPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

class VectorPath {
public:
    enum class Kind { move, line, quad, cubic, close };
    // Controls first, end point last: move and line 1 point, quad 2, cubic 3.
    struct Op {
        Kind kind = Kind::move;
        VectorPoint p[3] {};
        int count() const;
        VectorPoint end() const { return p[count() - 1]; }
        bool operator==(const Op&) const = default;
    };

    // Curves are measured as this many straight pieces.
    static constexpr int kFlattenPoints = 24;

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void quadTo(double cx, double cy, double x, double y);
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void close();
    // A line from the current point to where an arc of `radius` tangent to
    // (current → corner) and (corner → toward) begins, then that arc.
    void tangentArcTo(double cornerX, double cornerY, double towardX, double towardY, double radius);
    // A closed ellipse inscribed in the rectangle, started at its right end.
    void addEllipse(double x, double y, double width, double height);
    void addCircle(double cx, double cy, double radius) { addEllipse(cx - radius, cy - radius, 2 * radius, 2 * radius); }
    void addRoundedRect(double x, double y, double width, double height, double radius);
    // The points at a0 + (a1 − a0)·i/n, i = 0…n: the first moved to (or
    // joined by a line when `join`), the others joined by lines.
    void addArcPolyline(int n, double a0, double a1, double cx, double cy, double r, bool join = false);
    void append(const VectorPath& other);

    const std::vector<Op>& ops() const { return ops_; }
    bool isEmpty() const { return ops_.empty(); }
    // Filled with the even-odd rule instead of non-zero winding.
    bool evenOdd() const { return evenOdd_; }
    void setEvenOdd(bool on) { evenOdd_ = on; }

    VectorPath transformed(const VectorTransform& t) const;
    // Length of every drawn piece, curves flattened.
    double length() const;
    // The part from the start that keeps `fraction` of the length (clamped
    // to 0…1; a fraction that is not a number keeps nothing).
    VectorPath trimmed(double fraction) const;
    // Every point within `tolerance` of the other path's, same op kinds.
    bool near(const VectorPath& other, double tolerance) const;

    bool operator==(const VectorPath&) const = default;

private:
    VectorPoint current() const;
    std::vector<Op> ops_;
    bool evenOdd_ = false;
};

} // namespace quillet
