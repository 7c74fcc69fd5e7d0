/*
 * Looks a symbol's name up in a table of drawing functions and paints the result in one colour. A
 * drawing adds its parts, in coordinates from 0 to 1, to a Unit, which maps them onto the box and
 * merges them into one outline. Nothing reaches the painter until finish() fills that outline, so
 * it has to run after the drawing. The two-colour variant lays a disc down first and then paints
 * the ordinary symbol over it.
 */
#include "notch/symbol_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace quillet {
namespace {

// Every drawing works in a unit square (0...1, y down) mapped onto the box.
class Unit {
public:
    // Holds the painter by reference, so a Unit must not outlive it. There is no clipping to the
    // box: a drawing has to keep its coordinates, plus half the stroke width, within 0...1 to stay
    // inside.
    Unit(QPainter& painter, const QRectF& box, const QColor& color) : p_(painter), color_(color)
    {
        // The shorter side decides the scale and the square is centred along the longer one. A box
        // of 100 by 40 at (0, 0) gives side 40 and origin (30, 0), so pt(0.5, 0.5) lands on (50,
        // 20).
        const double side = std::min(box.width(), box.height());
        origin_ = QPointF(box.center().x() - side / 2, box.center().y() - side / 2);
        side_ = side;
    }

    QPointF pt(double x, double y) const { return origin_ + QPointF(x * side_, y * side_); }
    QRectF rect(double x, double y, double w, double h) const { return {pt(x, y), QSizeF(w * side_, h * side_)}; }
    double len(double v) const { return v * side_; }

    // Everything is gathered into one outline and filled once, so overlapping
    // parts do not add up where the colour is translucent.
    void fill(const QPainterPath& path) { ink_ = ink_.united(path); }
    // Knocks a part out of what is gathered so far (the mark of a filled
    // circle), so whatever lies below shows through.
    void cut(const QPainterPath& path) { ink_ = ink_.subtracted(path); }
    // Turns a line into the area its pen would cover, so that it can be united with or subtracted
    // from the gathered ink like any other shape. The width is a share of the square, not pixels.
    QPainterPath outlineOf(const QPainterPath& path, double width = kStroke) const
    {
        QPainterPathStroker stroker;
        stroker.setWidth(len(width));
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        return stroker.createStroke(path);
    }
    void fillRounded(double x, double y, double w, double h, double r)
    {
        QPainterPath path;
        path.addRoundedRect(rect(x, y, w, h), len(r), len(r));
        fill(path);
    }
    void fillCircle(double cx, double cy, double r)
    {
        QPainterPath path;
        path.addEllipse(pt(cx, cy), len(r), len(r));
        fill(path);
    }
    void stroke(const QPainterPath& path, double width = kStroke) { fill(outlineOf(path, width)); }
    void strokeCircle(double cx, double cy, double r, double width = kStroke)
    {
        QPainterPath path;
        path.addEllipse(pt(cx, cy), len(r), len(r));
        stroke(path, width);
    }
    void line(double x1, double y1, double x2, double y2, double width = kStroke)
    {
        QPainterPath path;
        path.moveTo(pt(x1, y1));
        path.lineTo(pt(x2, y2));
        stroke(path, width);
    }
    // A filled polygon with softened corners, as the filled symbols have.
    void fillPolygon(std::initializer_list<std::pair<double, double>> points, double softness = 0.08)
    {
        // The round-joined stroke over the same path is what softens the corners. It also grows
        // the shape by half of softness on every side: with 0.08, a tip at x = 0.86 reaches 0.90.
        QPainterPath path;
        bool first = true;
        for (const auto& [x, y] : points) {
            if (first)
                path.moveTo(pt(x, y));
            else
                path.lineTo(pt(x, y));
            first = false;
        }
        path.closeSubpath();
        fill(path);
        stroke(path, softness);
    }
    // An arc of the circle around (cx, cy); angles in degrees, counter-clockwise from 3 o'clock.
    QPainterPath arc(double cx, double cy, double r, double start, double sweep) const
    {
        // Without arcMoveTo the path would begin at (0, 0), and arcTo would draw a straight line
        // from there to the start of the arc. A negative sweep runs clockwise.
        QPainterPath path;
        const QRectF box(pt(cx - r, cy - r), QSizeF(len(2 * r), len(2 * r)));
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        return path;
    }
    void finish() { p_.fillPath(ink_, color_); }

    // Default line width as a share of the square: 1.8 pixels when the side is 20.
    static constexpr double kStroke = 0.09;

private:
    QPainter& p_;
    QColor color_;
    // Already in the painter's coordinates, since parts are mapped before they are gathered.
    QPainterPath ink_;
    QPointF origin_;
    double side_ = 0;
};

// Four points joined by inward curves through the centre.
QPainterPath sparkle(const Unit& u, double cx, double cy, double r)
{
    // With the centre as control point each side bows inwards. For r = 0.32 the middle of the
    // upper right side lies 0.08 right of and above the centre, where a straight edge would pass
    // at 0.16.
    QPainterPath path;
    const QPointF c = u.pt(cx, cy);
    path.moveTo(u.pt(cx, cy - r));
    path.quadTo(c, u.pt(cx + r, cy));
    path.quadTo(c, u.pt(cx, cy + r));
    path.quadTo(c, u.pt(cx - r, cy));
    path.quadTo(c, u.pt(cx, cy - r));
    path.closeSubpath();
    return path;
}

void pauseFill(Unit& u)
{
    u.fillRounded(0.2, 0.12, 0.2, 0.76, 0.06);
    u.fillRounded(0.6, 0.12, 0.2, 0.76, 0.06);
}

void playFill(Unit& u) { u.fillPolygon({{0.24, 0.12}, {0.86, 0.5}, {0.24, 0.88}}); }

void forwardEndFill(Unit& u)
{
    // The softened tip reaches 0.66 + 0.04 = 0.70, just where the bar begins, so moving either one
    // opens a gap or an overlap.
    u.fillPolygon({{0.12, 0.16}, {0.66, 0.5}, {0.12, 0.84}});
    u.fillRounded(0.7, 0.14, 0.15, 0.72, 0.05);
}

void arrowCounterclockwise(Unit& u)
{
    // Open circle from the upper left round to the top; the head points left.
    u.stroke(u.arc(0.5, 0.56, 0.32, 160, 290));
    // The arc ends at 160 + 290 = 450 degrees, which is the top of the circle at y = 0.56 - 0.32 =
    // 0.24. The head's tip and the middle of its back edge share that height.
    u.fillPolygon({{0.32, 0.24}, {0.54, 0.1}, {0.54, 0.38}}, 0.05);
}

void stopFill(Unit& u) { u.fillRounded(0.16, 0.16, 0.68, 0.68, 0.12); }

void cupAndHeatWaves(Unit& u)
{
    QPainterPath cup;
    cup.moveTo(u.pt(0.14, 0.5));
    cup.lineTo(u.pt(0.7, 0.5));
    cup.lineTo(u.pt(0.7, 0.72));
    cup.quadTo(u.pt(0.7, 0.9), u.pt(0.52, 0.9));
    cup.lineTo(u.pt(0.32, 0.9));
    cup.quadTo(u.pt(0.14, 0.9), u.pt(0.14, 0.72));
    cup.closeSubpath();
    u.fill(cup);
    // Clockwise from the top to the bottom, so only the right half of the circle is drawn as the
    // handle.
    u.stroke(u.arc(0.74, 0.64, 0.1, 90, -180), 0.07);
    for (double x : {0.28, 0.42, 0.56}) {
        QPainterPath wave;
        wave.moveTo(u.pt(x, 0.4));
        // The two control points pull left and then right by the same amount, which bends the line
        // into an S that ends straight above its start.
        wave.cubicTo(u.pt(x - 0.06, 0.32), u.pt(x + 0.06, 0.24), u.pt(x, 0.14));
        u.stroke(wave, 0.06);
    }
}

void briefcase(Unit& u)
{
    QPainterPath body;
    body.addRoundedRect(u.rect(0.1, 0.3, 0.8, 0.56), u.len(0.1), u.len(0.1));
    u.stroke(body, 0.08);
    QPainterPath handle;
    // The handle is left open and ends on the body's top edge at y = 0.3, where the two strokes
    // merge.
    handle.moveTo(u.pt(0.36, 0.3));
    handle.lineTo(u.pt(0.36, 0.2));
    handle.quadTo(u.pt(0.36, 0.14), u.pt(0.42, 0.14));
    handle.lineTo(u.pt(0.58, 0.14));
    handle.quadTo(u.pt(0.64, 0.14), u.pt(0.64, 0.2));
    handle.lineTo(u.pt(0.64, 0.3));
    u.stroke(handle, 0.08);
    u.line(0.1, 0.54, 0.9, 0.54, 0.07);
}

void checkmark(Unit& u)
{
    QPainterPath path;
    path.moveTo(u.pt(0.16, 0.54));
    path.lineTo(u.pt(0.4, 0.78));
    path.lineTo(u.pt(0.86, 0.22));
    u.stroke(path, 0.12);
}

void timer(Unit& u)
{
    u.strokeCircle(0.5, 0.56, 0.34, 0.08);
    u.line(0.5, 0.56, 0.5, 0.36, 0.08);
    // Starts on the ring's top edge, 0.56 - 0.34 = 0.22, and runs up to the crossbar.
    u.line(0.5, 0.22, 0.5, 0.12, 0.08);
    u.line(0.4, 0.1, 0.6, 0.1, 0.08);
    u.fillCircle(0.5, 0.56, 0.06);
}

void ellipsisCircle(Unit& u)
{
    u.strokeCircle(0.5, 0.5, 0.4, 0.08);
    for (double x : {0.3, 0.5, 0.7})
        u.fillCircle(x, 0.5, 0.065);
}

void playRectangle(Unit& u)
{
    QPainterPath frame;
    frame.addRoundedRect(u.rect(0.06, 0.2, 0.88, 0.6), u.len(0.12), u.len(0.12));
    // Half the stroke lies outside the frame, so the ink spans 0.02 to 0.98 across; a wider frame
    // or pen would soon leave the box.
    u.stroke(frame, 0.08);
    u.fillPolygon({{0.42, 0.37}, {0.64, 0.5}, {0.42, 0.63}}, 0.05);
}

void stopCircle(Unit& u)
{
    u.strokeCircle(0.5, 0.5, 0.4, 0.08);
    u.fillRounded(0.36, 0.36, 0.28, 0.28, 0.05);
}

void arrowDownCircle(Unit& u)
{
    u.strokeCircle(0.5, 0.5, 0.4, 0.08);
    u.line(0.5, 0.3, 0.5, 0.68, 0.08);
    u.line(0.36, 0.54, 0.5, 0.68, 0.08);
    u.line(0.64, 0.54, 0.5, 0.68, 0.08);
}

void sunMax(Unit& u)
{
    u.fillCircle(0.5, 0.5, 0.18);
    for (int i = 0; i < 8; ++i) {
        // One ray every 45 degrees. The round caps add 0.04 at each end, so a ray covers 0.26 to
        // 0.46 from the centre and stays 0.08 clear of the disc.
        const double a = i * std::numbers::pi / 4;
        u.line(0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a), 0.5 + 0.42 * std::cos(a),
            0.5 + 0.42 * std::sin(a), 0.08);
    }
}

void calendar(Unit& u)
{
    QPainterPath frame;
    frame.addRoundedRect(u.rect(0.1, 0.16, 0.8, 0.72), u.len(0.1), u.len(0.1));
    u.stroke(frame, 0.07);
    QPainterPath band;
    band.addRect(u.rect(0.1, 0.16, 0.8, 0.16));
    // Cut to the frame's shape, as the plain rectangle's square upper corners would stick out past
    // the rounded ones.
    u.fill(band.intersected(frame));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            u.fillRounded(0.24 + col * 0.2, 0.44 + row * 0.2, 0.12, 0.1, 0.02);
}

void gearshape(Unit& u)
{
    // Eight teeth, then the hole in the middle through the odd-even rule.
    QPainterPath gear;
    constexpr int kTeeth = 8;
    const double step = 2 * std::numbers::pi / kTeeth;
    for (int i = 0; i < kTeeth; ++i) {
        const double a = i * step;
        // A tooth narrows outwards: with a step of 45 degrees it spans 14.4 degrees either side of
        // its middle at radius 0.33 and 8.1 at radius 0.45. The line to the next tooth's first
        // corner forms the valley, so only the very first corner may start a subpath.
        const std::array<std::pair<double, double>, 4> corners {{
            {a - step * 0.32, 0.33},
            {a - step * 0.18, 0.45},
            {a + step * 0.18, 0.45},
            {a + step * 0.32, 0.33},
        }};
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const auto [angle, r] = corners[k];
            const QPointF point = u.pt(0.5 + r * std::cos(angle), 0.5 + r * std::sin(angle));
            if (i == 0 && k == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    gear.addEllipse(u.pt(0.5, 0.5), u.len(0.13), u.len(0.13));
    gear.setFillRule(Qt::OddEvenFill);
    u.fill(gear);
}

void power(Unit& u)
{
    // Clockwise from 60 degrees round to 120, which leaves a gap of 60 degrees centred on the top
    // for the upright line.
    u.stroke(u.arc(0.5, 0.54, 0.34, 60, -300), 0.09);
    u.line(0.5, 0.1, 0.5, 0.48, 0.09);
}

void sparkles(Unit& u)
{
    u.fill(sparkle(u, 0.4, 0.6, 0.32));
    u.fill(sparkle(u, 0.76, 0.22, 0.16));
    u.fill(sparkle(u, 0.8, 0.74, 0.1));
}

// Bottom-left to top-right and top-left to bottom-right, each bending
// through the middle, with an arrow head at each right end.
void shuffle(Unit& u)
{
    QPainterPath path;
    path.moveTo(u.pt(0.1, 0.75));
    path.lineTo(u.pt(0.25, 0.75));
    path.cubicTo(u.pt(0.5, 0.75), u.pt(0.5, 0.25), u.pt(0.75, 0.25));
    path.lineTo(u.pt(0.88, 0.25));
    path.moveTo(u.pt(0.1, 0.25));
    path.lineTo(u.pt(0.25, 0.25));
    path.cubicTo(u.pt(0.5, 0.25), u.pt(0.5, 0.75), u.pt(0.75, 0.75));
    path.lineTo(u.pt(0.88, 0.75));
    for (double y : {0.25, 0.75}) {
        path.moveTo(u.pt(0.77, y - 0.13));
        path.lineTo(u.pt(0.9, y));
        path.lineTo(u.pt(0.77, y + 0.13));
    }
    u.stroke(path, 0.1);
}

// Shared by the outlined and the filled symbol, so both show the same mark: one strokes it, the
// other cuts it out.
QPainterPath circleCheck(const Unit& u)
{
    QPainterPath path;
    path.moveTo(u.pt(0.3, 0.52));
    path.lineTo(u.pt(0.44, 0.66));
    path.lineTo(u.pt(0.7, 0.36));
    return path;
}

void checkmarkCircle(Unit& u)
{
    u.strokeCircle(0.5, 0.5, 0.42, 0.08);
    u.stroke(circleCheck(u), 0.08);
}

void checkmarkCircleFill(Unit& u)
{
    u.fillCircle(0.5, 0.5, 0.46);
    // Has to follow the circle, because cut() only affects ink already gathered. The open line is
    // outlined first; subtracted as it is, it would count as closed and remove a triangle.
    u.cut(u.outlineOf(circleCheck(u), 0.1));
}

void chevronForward(Unit& u)
{
    QPainterPath path;
    path.moveTo(u.pt(0.36, 0.16));
    path.lineTo(u.pt(0.68, 0.5));
    path.lineTo(u.pt(0.36, 0.84));
    u.stroke(path, 0.12);
}

using Drawing = void (*)(Unit&);

// The count is written by hand and must match the entries: too many do not compile, while too few
// leave an empty name with a null drawing at the end. The names are string literals, so the views
// handed out by names() stay valid.
constexpr std::array<std::pair<std::string_view, Drawing>, 22> kDrawings {{
    {"pause.fill", pauseFill},
    {"play.fill", playFill},
    {"forward.end.fill", forwardEndFill},
    {"arrow.counterclockwise", arrowCounterclockwise},
    {"stop.fill", stopFill},
    {"cup.and.heat.waves", cupAndHeatWaves},
    {"briefcase", briefcase},
    {"checkmark", checkmark},
    {"timer", timer},
    {"ellipsis.circle", ellipsisCircle},
    {"play.rectangle", playRectangle},
    {"stop.circle", stopCircle},
    {"arrow.down.circle", arrowDownCircle},
    {"sun.max", sunMax},
    {"calendar", calendar},
    {"gearshape", gearshape},
    {"power", power},
    {"sparkles", sparkles},
    {"shuffle", shuffle},
    {"checkmark.circle", checkmarkCircle},
    {"checkmark.circle.fill", checkmarkCircleFill},
    {"chevron.forward", chevronForward},
}};

Drawing find(std::string_view name)
{
    for (const auto& [key, drawing] : kDrawings)
        if (key == name)
            return drawing;
    return nullptr;
}

} // namespace

void SymbolPainter::paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color)
{
    const Drawing drawing = find(name);
    if (!drawing || box.width() <= 0 || box.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    Unit unit(painter, box, color);
    drawing(unit);
    unit.finish();
    painter.restore();
}

void SymbolPainter::paintPalette(
    QPainter& painter, std::string_view name, const QRectF& box, const QColor& mark, const QColor& shape)
{
    const double side = std::min(box.width(), box.height());
    // The ending keeps out names such as "checkmark.circle", which have no knocked-out mark for
    // the second colour to show through. A new table entry with this ending is accepted without
    // further change, so its mark must fit inside the disc below.
    if (!name.ends_with(".circle.fill") || !find(name) || !(side > 0))
        return;
    // The mark's colour under the knocked-out mark, inside the circle's edge.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    // Smaller than the 0.46 circle painted over it, so no rim of the mark's colour shows: with a
    // side of 20 the radii are 8 and 9.2. It must still cover the whole mark, which reaches about
    // 0.3 from the centre.
    painter.drawEllipse(box.center(), 0.4 * side, 0.4 * side);
    painter.restore();
    paint(painter, name, box, shape);
}

bool SymbolPainter::knows(std::string_view name) { return find(name) != nullptr; }

std::vector<std::string_view> SymbolPainter::names()
{
    std::vector<std::string_view> result;
    result.reserve(kDrawings.size());
    for (const auto& entry : kDrawings)
        result.push_back(entry.first);
    return result;
}

} // namespace quillet
