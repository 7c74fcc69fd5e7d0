/*
 * Builds, transforms, measures and trims vector paths kept as a list of drawing ops. An op stores
 * only its control and end points; its start is where the op before it ended, so the order of ops
 * matters and code that needs the start replays the list. Arcs, ellipses and rounded corners are
 * stored as cubic curves. Measuring and trimming share one walk and the same flattening into
 * chords, which keeps a trimmed length in step with the full one.
 */
#include "core/vector_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillet {

namespace {

constexpr double kPi = std::numbers::pi;

VectorPoint lerp(VectorPoint a, VectorPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double distance(VectorPoint a, VectorPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The point of a piece (from `start`) at parameter t.
VectorPoint pointAt(VectorPoint start, const VectorPath::Op& op, double t)
{
    switch (op.kind) {
    case VectorPath::Kind::quad: {
        // Repeated interpolation: with x values 0, 10, 10 and t = 0.5, a is 5, b is 10 and the
        // point is 7.5.
        const VectorPoint a = lerp(start, op.p[0], t), b = lerp(op.p[0], op.p[1], t);
        return lerp(a, b, t);
    }
    case VectorPath::Kind::cubic: {
        const VectorPoint a = lerp(start, op.p[0], t), b = lerp(op.p[0], op.p[1], t), c = lerp(op.p[1], op.p[2], t);
        const VectorPoint ab = lerp(a, b, t), bc = lerp(b, c, t);
        return lerp(ab, bc, t);
    }
    default:
        return lerp(start, op.end(), t);
    }
}

// The first part of a piece, up to parameter t (de Casteljau).
VectorPath::Op splitAt(VectorPoint start, const VectorPath::Op& op, double t)
{
    VectorPath::Op out = op;
    switch (op.kind) {
    case VectorPath::Kind::quad: {
        const VectorPoint a = lerp(start, op.p[0], t), b = lerp(op.p[0], op.p[1], t);
        // The first-level point becomes the new control and the curve point the new end, so the
        // shortened piece follows the original curve exactly.
        out.p[0] = a;
        out.p[1] = lerp(a, b, t);
        break;
    }
    case VectorPath::Kind::cubic: {
        const VectorPoint a = lerp(start, op.p[0], t), b = lerp(op.p[0], op.p[1], t), c = lerp(op.p[1], op.p[2], t);
        const VectorPoint ab = lerp(a, b, t), bc = lerp(b, c, t);
        out.p[0] = a;
        out.p[1] = ab;
        out.p[2] = lerp(ab, bc, t);
        break;
    }
    default:
        // A close cut short must stop before the subpath's start, so it becomes a plain line to
        // the point reached.
        out.kind = VectorPath::Kind::line;
        out.p[0] = lerp(start, op.end(), t);
        break;
    }
    return out;
}

// Number of equal parameter steps used to measure a piece: one chord is exact for a straight
// piece, while a curve needs several.
int piecesOf(VectorPath::Kind kind)
{
    return kind == VectorPath::Kind::quad || kind == VectorPath::Kind::cubic ? VectorPath::kFlattenPoints : 1;
}

// Walks every drawn piece with its start point; a close is a line back to
// the start of its subpath.
template <typename Visit>
void walk(const std::vector<VectorPath::Op>& ops, Visit visit)
{
    // at is the pen position and first the start of the current subpath. The walk ends early when
    // visit returns false.
    VectorPoint at, first;
    for (const VectorPath::Op& op : ops) {
        switch (op.kind) {
        case VectorPath::Kind::move:
            at = first = op.p[0];
            if (!visit(at, op))
                return;
            break;
        case VectorPath::Kind::close: {
            // A stored close has no point of its own, so visitors get a copy with the subpath's
            // start in p[0] and the kind still close.
            VectorPath::Op back = op;
            back.p[0] = first;
            if (!visit(at, back))
                return;
            at = first;
            break;
        }
        default:
            if (!visit(at, op))
                return;
            at = op.end();
            break;
        }
    }
}

// Adds up chords, so a curve comes out slightly short of its true length. A close must come from
// walk, which fills in the p[0] read here.
double pieceLength(VectorPoint start, const VectorPath::Op& op)
{
    if (op.kind == VectorPath::Kind::move)
        return 0;
    if (op.kind == VectorPath::Kind::close)
        return distance(start, op.p[0]);
    const int n = piecesOf(op.kind);
    double total = 0;
    VectorPoint previous = start;
    for (int i = 1; i <= n; ++i) {
        const VectorPoint next = pointAt(start, op, double(i) / n);
        total += distance(previous, next);
        previous = next;
    }
    return total;
}

} // namespace

VectorTransform VectorTransform::rotation(double degrees, double cx, double cy)
{
    const double r = degrees * kPi / 180;
    const double cs = std::cos(r), sn = std::sin(r);
    const VectorTransform turn {cs, sn, -sn, cs, 0, 0};
    // Read from the inside out: move the centre to the origin, turn, move back. With 90 degrees
    // about (10, 0), the point (11, 0) goes to (1, 0), (0, 1) and then (10, 1).
    return translation(cx, cy).after(turn.after(translation(-cx, -cy)));
}

VectorTransform VectorTransform::scale(double sx, double sy, double cx, double cy)
{
    const VectorTransform s {sx, 0, 0, sy, 0, 0};
    return translation(cx, cy).after(s.after(translation(-cx, -cy)));
}

// Combines two transforms so that f acts first and this one second; swapping them changes the
// result. A doubling after a shift of 3 in x has tx = 2 * 3 = 6, so x = 1 ends at 8.
VectorTransform VectorTransform::after(const VectorTransform& f) const
{
    return {a * f.a + c * f.b, b * f.a + d * f.b, a * f.c + c * f.d, b * f.c + d * f.d, a * f.tx + c * f.ty + tx,
        b * f.tx + d * f.ty + ty};
}

// Points in use, the end point included. A close falls under the default and gives 1 although it
// stores no point, so transformed and near treat it as 0.
int VectorPath::Op::count() const
{
    switch (kind) {
    case Kind::quad:
        return 2;
    case Kind::cubic:
        return 3;
    default:
        return 1;
    }
}

// Replays the whole list on each call, so the cost grows with the path. After a close the pen is
// back at the subpath's start; an empty path gives a default point.
VectorPoint VectorPath::current() const
{
    VectorPoint first;
    VectorPoint at;
    for (const Op& op : ops_) {
        if (op.kind == Kind::move)
            first = at = op.p[0];
        else if (op.kind == Kind::close)
            at = first;
        else
            at = op.end();
    }
    return at;
}

void VectorPath::moveTo(double x, double y) { ops_.push_back({Kind::move, {{x, y}}}); }
void VectorPath::lineTo(double x, double y) { ops_.push_back({Kind::line, {{x, y}}}); }
void VectorPath::quadTo(double cx, double cy, double x, double y) { ops_.push_back({Kind::quad, {{cx, cy}, {x, y}}}); }
void VectorPath::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    ops_.push_back({Kind::cubic, {{c1x, c1y}, {c2x, c2y}, {x, y}}});
}
void VectorPath::close() { ops_.push_back({Kind::close, {}}); }

void VectorPath::tangentArcTo(double cornerX, double cornerY, double towardX, double towardY, double radius)
{
    const VectorPoint p0 = current();
    const VectorPoint p1 {cornerX, cornerY};
    const double l0 = distance(p0, p1), l2 = std::hypot(towardX - cornerX, towardY - cornerY);
    // A leg without length has no direction, and the negated test also catches a NaN radius. The
    // path still reaches the corner.
    if (l0 <= 0 || l2 <= 0 || !(radius > 0)) {
        lineTo(cornerX, cornerY);
        return;
    }
    const VectorPoint u {(p0.x - p1.x) / l0, (p0.y - p1.y) / l0};
    const VectorPoint v {(towardX - p1.x) / l2, (towardY - p1.y) / l2};
    // Rounding can push the product of two unit vectors just past 1, where acos would give NaN.
    const double cosine = std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0);
    const double angle = std::acos(cosine);
    // Straight on or folded back: no arc fits.
    if (angle < 1e-9 || kPi - angle < 1e-9) {
        lineTo(cornerX, cornerY);
        return;
    }
    // Distance from the corner to both tangent points. For a right angle and radius 10 it is 10 /
    // tan 45° = 10, and the centre lies 10 / sin 45° = 14.14 away on the bisector.
    const double along = radius / std::tan(angle / 2);
    const VectorPoint t1 {p1.x + u.x * along, p1.y + u.y * along};
    const VectorPoint t2 {p1.x + v.x * along, p1.y + v.y * along};
    // Not zero here: u and v cancel only on a straight run, which has already returned.
    const double bisect = std::hypot(u.x + v.x, u.y + v.y);
    const double toCentre = radius / std::sin(angle / 2);
    const VectorPoint centre {p1.x + (u.x + v.x) / bisect * toCentre, p1.y + (u.y + v.y) / bisect * toCentre};
    lineTo(t1.x, t1.y);
    double a0 = std::atan2(t1.y - centre.y, t1.x - centre.x);
    double a1 = std::atan2(t2.y - centre.y, t2.x - centre.x);
    // The loops bring the difference into the half turn either way, so the arc takes the short
    // side: from 170° to -170° is -340°, which becomes 20°.
    double sweep = a1 - a0;
    while (sweep > kPi)
        sweep -= 2 * kPi;
    while (sweep < -kPi)
        sweep += 2 * kPi;
    // One curve covers at most a quarter turn, so 120° takes two of 60°. The small subtraction
    // keeps a quarter turn that rounds slightly high from being split.
    const int parts = std::max(1, int(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    const double step = sweep / parts;
    // Handle length as a share of the radius, about 0.5523 for a quarter turn. It takes the sign
    // of step, which points the handles the right way for both directions.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < parts; ++i) {
        const double s = a0 + step * i, e = s + step;
        const VectorPoint ps {centre.x + radius * std::cos(s), centre.y + radius * std::sin(s)};
        const VectorPoint pe {centre.x + radius * std::cos(e), centre.y + radius * std::sin(e)};
        // The last curve ends on t2 itself, not on a recomputed point, so the next op joins
        // without a rounding gap.
        cubicTo(ps.x - k * radius * std::sin(s), ps.y + k * radius * std::cos(s), pe.x + k * radius * std::sin(e),
            pe.y - k * radius * std::cos(e), i + 1 == parts ? t2.x : pe.x, i + 1 == parts ? t2.y : pe.y);
    }
}

void VectorPath::addEllipse(double x, double y, double width, double height)
{
    // Four quarter curves, clockwise on screen from the right end.
    constexpr double k = 0.5522847498307936;
    const double rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
    moveTo(cx + rx, cy);
    cubicTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    cubicTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    cubicTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    cubicTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    // The last curve already ends at the starting point, so this close joins the ends without
    // adding length.
    close();
}

void VectorPath::addRoundedRect(double x, double y, double width, double height, double radius)
{
    constexpr double k = 0.5522847498307936;
    // Half the shorter side is the largest corner that fits: a 100 by 20 box with radius 50 gets
    // 10.
    const double r = std::clamp(radius, 0.0, std::min(width, height) / 2);
    // How far the control points sit from the square corner: about 4.48 for a radius of 10.
    const double q = r * (1 - k);
    const double right = x + width, bottom = y + height;
    moveTo(x + r, y);
    lineTo(right - r, y);
    cubicTo(right - q, y, right, y + q, right, y + r);
    lineTo(right, bottom - r);
    cubicTo(right, bottom - q, right - q, bottom, right - r, bottom);
    lineTo(x + r, bottom);
    cubicTo(x + q, bottom, x, bottom - q, x, bottom - r);
    lineTo(x, y + r);
    cubicTo(x, y + q, x + q, y, x + r, y);
    close();
}

// Approximates an arc by n straight steps through n + 1 points, with angles in radians; n below 1
// counts as 1. With join the first point is reached by a line from the current position instead of
// starting a new subpath.
void VectorPath::addArcPolyline(int n, double a0, double a1, double cx, double cy, double r, bool join)
{
    const int count = std::max(n, 1);
    for (int i = 0; i <= count; ++i) {
        // Each angle is worked out from i, not added up step by step, so rounding errors do not
        // pile up.
        const double a = a0 + (a1 - a0) * i / count;
        const double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0 && !join)
            moveTo(px, py);
        else
            lineTo(px, py);
    }
}

// Only the ops are taken over; this path keeps its own evenOdd_.
void VectorPath::append(const VectorPath& other) { ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end()); }

// Mapping the control points along with the ends is enough, as an affine map of a Bézier curve is
// the curve of the mapped points.
VectorPath VectorPath::transformed(const VectorTransform& t) const
{
    VectorPath out = *this;
    for (Op& op : out.ops_)
        for (int i = 0; i < (op.kind == Kind::close ? 0 : op.count()); ++i)
            op.p[i] = t.map(op.p[i]);
    return out;
}

double VectorPath::length() const
{
    double total = 0;
    walk(ops_, [&](VectorPoint start, const Op& op) {
        total += pieceLength(start, op);
        return true;
    });
    return total;
}

// Keeps the leading share of the drawn length. Two lines of 10 at 0.75 leave 15 to spend: the
// first uses 10, and the second is cut at t = 0.5.
VectorPath VectorPath::trimmed(double fraction) const
{
    VectorPath out;
    out.evenOdd_ = evenOdd_;
    // Zero, negative and NaN fractions give an empty path that still carries evenOdd_.
    if (!(fraction > 0))
        return out;
    if (fraction >= 1)
        return *this;
    double left = fraction * length();
    walk(ops_, [&](VectorPoint start, const Op& op) {
        // Moves cost no length and are copied, so gaps between subpaths stay undrawn.
        if (op.kind == Kind::move) {
            out.ops_.push_back(op);
            return true;
        }
        const double whole = pieceLength(start, op);
        if (whole <= left) {
            left -= whole;
            // walk's copy of a close has a point filled in; a bare close is stored instead, as
            // close() does.
            out.ops_.push_back(op.kind == Kind::close ? Op {Kind::close, {}} : op);
            return true;
        }
        // The piece that holds the end: find its parameter on the flattened curve.
        const int n = piecesOf(op.kind == Kind::close ? Kind::line : op.kind);
        VectorPoint previous = start;
        for (int i = 1; i <= n; ++i) {
            const VectorPoint next = pointAt(start, op, double(i) / n);
            const double piece = distance(previous, next);
            // The last chord is taken in any case, since rounding may leave slightly more length
            // than the chords hold.
            if (piece >= left || i == n) {
                // Turns the chord's index and the share used of it into a parameter: halfway along
                // the third of four chords is (2 + 0.5) / 4 = 0.625.
                const double t = (i - 1 + (piece > 0 ? std::min(left / piece, 1.0) : 0.0)) / n;
                out.ops_.push_back(splitAt(start, op, t));
                break;
            }
            left -= piece;
            previous = next;
        }
        // Stops the walk, so whatever follows the cut, later subpaths included, is left out.
        return false;
    });
    return out;
}

// Compares op by op, so the same shape drawn with different ops does not match. The tolerance
// holds for x and y separately, and a NaN coordinate counts as a difference.
bool VectorPath::near(const VectorPath& other, double tolerance) const
{
    if (ops_.size() != other.ops_.size() || evenOdd_ != other.evenOdd_)
        return false;
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const Op& a = ops_[i];
        const Op& b = other.ops_[i];
        if (a.kind != b.kind)
            return false;
        for (int j = 0; j < (a.kind == Kind::close ? 0 : a.count()); ++j)
            if (!(std::abs(a.p[j].x - b.p[j].x) <= tolerance && std::abs(a.p[j].y - b.p[j].y) <= tolerance))
                return false;
    }
    return true;
}

} // namespace quillet
