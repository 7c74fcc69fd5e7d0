/*
 * Draws symbols by name, from a table of outlines built here or, for names not in it, through
 * SymbolPainter. Each drawing function returns a path in unit coordinates; paint() scales it to
 * the largest centred square of the box and fills it in one colour. Lines are therefore turned
 * into filled shapes by stroked(), and holes are cut by the odd-even rule. knows() follows the
 * same lookup as paint(), so the two give matching answers.
 */
#include "settings/settings_symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "notch/symbol_painter.h"

namespace quillet {
namespace {

// Every outline is drawn in a unit square (0...1, y down), then mapped onto
// the box and filled once.

QPainterPath stroked(const QPainterPath& path, double width)
{
    // The width is in unit coordinates too, so a line grows with the symbol: 0.1 becomes 2 pixels
    // in a 20-pixel box.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    return path;
}

QPainterPath rounded(double x, double y, double w, double h, double r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath pauseCircleFill()
{
    QPainterPath path;
    // Under the odd-even rule a point inside both the disc and a bar counts two outlines and stays
    // unfilled, so the bars show as holes.
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(QPointF(0.5, 0.5), 0.45, 0.45);
    path.addRoundedRect(QRectF(0.35, 0.3, 0.1, 0.4), 0.03, 0.03);
    path.addRoundedRect(QRectF(0.55, 0.3, 0.1, 0.4), 0.03, 0.03);
    return path;
}

QPainterPath chartBarFill()
{
    // All three bars end at 0.9, the common base line: 0.55 + 0.35, 0.32 + 0.58 and 0.1 + 0.8.
    QPainterPath path = rounded(0.1, 0.55, 0.2, 0.35, 0.05);
    path = path.united(rounded(0.4, 0.32, 0.2, 0.58, 0.05));
    return path.united(rounded(0.7, 0.1, 0.2, 0.8, 0.05));
}

QPainterPath laptop()
{
    QPainterPath screen;
    screen.setFillRule(Qt::OddEvenFill);
    screen.addRoundedRect(QRectF(0.14, 0.2, 0.72, 0.5), 0.06, 0.06);
    // The inner rectangle cuts the display out of the lid, leaving a frame 0.07 wide at the sides
    // and top and 0.06 at the bottom.
    screen.addRoundedRect(QRectF(0.21, 0.27, 0.58, 0.37), 0.02, 0.02);
    return screen.united(rounded(0.02, 0.74, 0.96, 0.08, 0.04));
}

QPainterPath speakerWave2Fill()
{
    QPainterPath body = polyline({{0.08, 0.38}, {0.24, 0.38}, {0.44, 0.2}, {0.44, 0.8}, {0.24, 0.62}, {0.08, 0.62}});
    body.closeSubpath();
    // Adding its own outline rounds the corners of the cone and grows it by 0.02, half the stroke
    // width, all round.
    body = body.united(stroked(body, 0.04));
    for (const double r : {0.16, 0.3}) {
        QPainterPath arc;
        const QRectF bounds(0.5 - r, 0.5 - r, 2 * r, 2 * r);
        // Qt measures angles counter-clockwise from three o'clock, so each wave runs from upper
        // right to lower right. Without arcMoveTo() the arc would be joined by a line to the
        // path's start at the origin.
        arc.arcMoveTo(bounds, 45);
        arc.arcTo(bounds, 45, -90);
        body = body.united(stroked(arc, 0.07));
    }
    // Moved right so the waves start clear of the cone.
    return QTransform::fromTranslate(0.06, 0).map(body);
}

QPainterPath infoCircleFill()
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(QPointF(0.5, 0.5), 0.45, 0.45);
    path.addEllipse(QPointF(0.5, 0.3), 0.06, 0.06);
    path.addRoundedRect(QRectF(0.45, 0.42, 0.1, 0.32), 0.03, 0.03);
    return path;
}

QPainterPath handRaisedFill()
{
    QPainterPath hand = rounded(0.24, 0.42, 0.54, 0.5, 0.2);
    const std::array<std::pair<double, double>, 4> fingers {{{0.26, 0.2}, {0.39, 0.08}, {0.52, 0.1}, {0.65, 0.2}}};
    // Each finger reaches down to 0.6 whatever its top, well into the palm that begins at 0.42, so
    // the union leaves no gap. At steps of 0.13 and a width of 0.11, neighbouring fingers stay
    // 0.02 apart.
    for (const auto& [x, top] : fingers)
        hand = hand.united(rounded(x, top, 0.11, 0.6 - top, 0.055));
    // The thumb leans out to the left.
    QPainterPath thumb = rounded(0.0, 0.0, 0.11, 0.34, 0.055);
    QTransform lean;
    // The last operation acts on the shape first: the thumb turns about its own top left corner
    // and is then moved. Its lower end lands near (0.30, 0.72), inside the palm.
    lean.translate(0.1, 0.44);
    lean.rotate(-35);
    return hand.united(lean.map(thumb));
}

QPainterPath chevron(bool left)
{
    // The two directions mirror each other about 0.5: 0.32 against 0.68 for the tip, 0.62 against
    // 0.38 for the tail.
    const double tip = left ? 0.32 : 0.68;
    const double tail = left ? 0.62 : 0.38;
    return stroked(polyline({{tail, 0.18}, {tip, 0.5}, {tail, 0.82}}), 0.11);
}

// A keyboard: a rounded slab with three rows of keys cut out, the space bar below.
QPainterPath keyboard()
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRoundedRect(QRectF(0.04, 0.22, 0.92, 0.56), 0.08, 0.08);
    for (int row = 0; row < 2; ++row) {
        // Keys are 0.09 wide at steps of 0.13, so the sixth spans 0.77 to 0.86 and stays within
        // the slab, which ends at 0.96.
        for (int key = 0; key < 6; ++key)
            path.addRoundedRect(QRectF(0.12 + key * 0.13, 0.31 + row * 0.13, 0.09, 0.08), 0.015, 0.015);
    }
    path.addRoundedRect(QRectF(0.25, 0.58, 0.5, 0.09), 0.02, 0.02);
    return path;
}

// A film camera: a rounded body with a lens wedge at its right.
QPainterPath videoFill()
{
    QPainterPath path = rounded(0.04, 0.27, 0.62, 0.46, 0.1);
    QPainterPath lens;
    lens.moveTo(0.7, 0.44);
    lens.lineTo(0.96, 0.3);
    lens.lineTo(0.96, 0.7);
    lens.lineTo(0.7, 0.56);
    lens.closeSubpath();
    return path.united(lens);
}

using Drawing = QPainterPath (*)();

// The array size is written out, so it has to be raised along with a new entry.
constexpr std::array<std::pair<std::string_view, Drawing>, 10> kDrawings {{
    {"keyboard", keyboard},
    {"video.fill", videoFill},
    {"pause.circle.fill", pauseCircleFill},
    {"chart.bar.fill", chartBarFill},
    {"macbook", laptop},
    {"speaker.wave.2.fill", speakerWave2Fill},
    {"info.circle.fill", infoCircleFill},
    {"hand.raised.fill", handRaisedFill},
    {"chevron.left", [] { return chevron(true); }},
    {"chevron.right", [] { return chevron(false); }},
}};

// Names the island's painter draws under another name.
std::string_view islandName(std::string_view name) { return name == "gearshape.fill" ? "gearshape" : name; }

// A null result is no error; it tells the callers to try SymbolPainter.
Drawing find(std::string_view name)
{
    for (const auto& [key, drawing] : kDrawings)
        if (key == name)
            return drawing;
    return nullptr;
}

} // namespace

void SettingsSymbols::paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color)
{
    const Drawing drawing = find(name);
    if (!drawing) {
        SymbolPainter::paint(painter, islandName(name), box, color);
        return;
    }
    // An empty box has no square to fit the drawing into.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // The shorter side keeps the symbol undistorted: a box of 40 by 20 gets a square of 20, placed
    // 10 in from the left.
    const double side = std::min(box.width(), box.height());
    QTransform toBox;
    // Points are scaled first and moved second, although the calls stand the other way round;
    // swapped, the offset would be scaled as well.
    toBox.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    toBox.scale(side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(toBox.map(drawing()));
    painter.restore();
}

bool SettingsSymbols::knows(std::string_view name)
{
    return find(name) != nullptr || SymbolPainter::knows(islandName(name));
}

} // namespace quillet
