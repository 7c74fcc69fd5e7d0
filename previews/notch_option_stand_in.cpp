/*
 * Paints simple pictures for the notch options from shapes worked out of the picture's size alone.
 * `paintLine` and `paintCompanion` each lay down the backdrop and a black pill, then add their own
 * mark. No state is kept: a moving line gets its share from the caller, which can take it from
 * `lineFraction`.
 */
#include "previews/notch_option_stand_in.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "core/line_colours.h"
#include "notch/symbol_painter.h"

namespace quillet {
namespace {

// The focus tone of the island.
const QColor kFocusTone(195, 175, 254);

// Sizes are judged in device pixels: 0.6 points passes at ratio 2 (1.2 pixels) but not at ratio 1.
bool drawable(QPainter& painter, const QRectF& picture)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    return std::isfinite(picture.width()) && std::isfinite(picture.height()) && picture.width() * dpr >= 1
        && picture.height() * dpr >= 1;
}

QRectF islandIn(const QRectF& picture)
{
    // A 200 x 100 picture gives an island of 144 x 30 at (28, 20). In a 100 x 100 one the width
    // decides the height: 72 x 15.84.
    const double w = picture.width() * 0.72;
    const double h = std::min(picture.height() * 0.3, w * 0.22);
    return {picture.center().x() - w / 2, picture.top() + picture.height() * 0.2, w, h};
}

QPainterPath islandPath(const QRectF& island)
{
    QPainterPath path;
    path.addRoundedRect(island, island.height() / 2, island.height() / 2);
    return path;
}

void paintIsland(QPainter& painter, const QPainterPath& island)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(island);
}

} // namespace

double NotchOptionStandIn::lineFraction(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    // Flooring keeps `t` within the cycle for negative times too: -1 becomes 6. A time of 9.5
    // becomes 2.5, a share of about 0.42, and from 6 to 7 the line rests at full.
    const double t = seconds - kLineCycle * std::floor(seconds / kLineCycle);
    return std::clamp(t / kLineGrowth, 0.0, 1.0);
}

void NotchOptionStandIn::paintBackdrop(QPainter& painter, const QRectF& picture)
{
    if (!drawable(painter, picture))
        return;
    QLinearGradient backdrop(picture.topLeft(), picture.bottomLeft());
    backdrop.setColorAt(0, QColor(94, 88, 111));
    backdrop.setColorAt(1, QColor(65, 60, 82));
    painter.fillRect(picture, backdrop);
}

void NotchOptionStandIn::paintLine(QPainter& painter, const QRectF& picture, OutlineLook look, double fraction)
{
    if (!drawable(painter, picture))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(painter, picture);
    const QRectF island = islandIn(picture);
    // An island 30 high gets a 4.2 wide line. The path lies one line width outside the island and
    // the stroke is centred on it, so a 2.1 gap of backdrop shows between them.
    const double width = std::max(island.height() * 0.14, 1.0);
    const QPainterPath outline = islandPath(island.adjusted(-width, -width, width, width));
    paintIsland(painter, islandPath(island));
    QColor track = Qt::white;
    track.setAlphaF(0.15f);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, width));
    painter.drawPath(outline);

    QBrush ink(kFocusTone);
    // A look without colours keeps the plain focus tone. Places are clamped because QGradient
    // accepts stops only from 0 to 1.
    if (const auto colours = lookColours(look); colours && !colours->rich.empty()) {
        QLinearGradient gradient(island.topLeft(), island.topRight());
        for (const LineColours::Stop& stop : colours->rich)
            gradient.setColorAt(std::clamp(stop.place, 0.0, 1.0),
                QColor::fromRgbF(float(stop.colour.red), float(stop.colour.green), float(stop.colour.blue)));
        ink = QBrush(gradient);
    }
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (f > 0) {
        QPen pen(ink, width, Qt::SolidLine, Qt::FlatCap);
        // The dash runs from the path's start: one dash as long as the share.
        const double length = outline.length() / width;
        // Dash lengths count in pen widths, hence the division above. A 300 long outline with a 4
        // wide pen is 75 units, so a quarter is a dash of 18.75; the gap of 76 outlasts the path
        // and no second dash appears. A full line stays solid.
        if (f < 1)
            pen.setDashPattern({f * length, length + 1});
        painter.setPen(pen);
        painter.drawPath(outline);
    }
    painter.restore();
}

// The companion is left unnamed because each one gets the same briefcase.
void NotchOptionStandIn::paintCompanion(QPainter& painter, const QRectF& picture, Companion)
{
    if (!drawable(painter, picture))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(painter, picture);
    const QRectF island = islandIn(picture);
    paintIsland(painter, islandPath(island));
    // In an island 30 high the symbol is 21 wide and starts 10.5 in from the left.
    const double side = island.height() * 0.7;
    SymbolPainter::paint(painter, "briefcase",
        QRectF(island.left() + island.height() * 0.35, island.center().y() - side / 2, side, side), kFocusTone);
    painter.restore();
}

} // namespace quillet
