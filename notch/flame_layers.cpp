/*
 * Paints the flame in its own coordinates, with the foot at the origin: the painter is moved to
 * the placement's point and turned to its angle, then glow, body and core go one over the other.
 * Both public forms end in the private paint() and differ only in the pose and the strength of the
 * glow.
 */
#include "notch/flame_layers.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <numbers>

#include "notch/outline_line_paint.h"

namespace quillet {

namespace {

constexpr double kGlowAlpha = 0.5;
constexpr double kPictureGlowAlpha = 0.4;

QPainterPath pathOf(const Flame::Shape& shape)
{
    // The outline is two cubic curves, one out from the start and one back; in each array the
    // first two points are controls and the third is the end.
    QPainterPath path(QPointF(shape.start.x, shape.start.y));
    const auto& o = shape.out;
    const auto& b = shape.back;
    path.cubicTo(o[0].x, o[0].y, o[1].x, o[1].y, o[2].x, o[2].y);
    path.cubicTo(b[0].x, b[0].y, b[1].x, b[1].y, b[2].x, b[2].y);
    path.closeSubpath();
    return path;
}

// Built at the first call and kept, since placement and pose act through the painter's transform
// and leave the path as it is.
const QPainterPath& bodyPath()
{
    static const QPainterPath path = pathOf(Flame::body());
    return path;
}

const QPainterPath& corePath()
{
    static const QPainterPath path = pathOf(Flame::core());
    return path;
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

} // namespace

// Centred on the foot and not on the flame, so the same square serves every angle: a foot at (100,
// 10) gives x from 90 to 110 and y from 0 to 20.
QRectF FlameLayers::box(const Flame::Placement& at)
{
    return {at.point.x - kBox / 2, at.point.y - kBox / 2, kBox, kBox};
}

void FlameLayers::paint(
    QPainter& painter, const Flame::Placement& at, const Flame::Pose& pose, const Flame::Colours& colours)
{
    paint(painter, at, pose, colours, kGlowAlpha);
}

void FlameLayers::paintPicture(QPainter& painter, const Flame::Placement& at, const Flame::Colours& colours)
{
    paint(painter, at, {0, 1, 1}, colours, kPictureGlowAlpha);
}

void FlameLayers::paint(QPainter& painter, const Flame::Placement& at, const Flame::Pose& pose,
    const Flame::Colours& colours, double glowAlpha)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(at.point.x, at.point.y);
    // Qt turns clockwise on y-down for a positive angle, as the angles do.
    painter.rotate(degrees(at.angle));

    const QPointF centre(Flame::kGlowCentre.x, Flame::kGlowCentre.y);
    const double radius = Flame::kGlowDiameter / 2;
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, OutlineLinePaint::color(colours.glow, glowAlpha));
    glow.setColorAt(1, OutlineLinePaint::color(colours.glow, 0));
    // The pose's glow multiplies the caller's opacity and is taken back before the body is drawn,
    // so flickering dims the glow alone while a caller's fade reaches all three parts.
    const double opacity = painter.opacity();
    painter.setOpacity(opacity * pose.glow);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
    painter.setOpacity(opacity);

    // Lean and stretch come after the glow is drawn, so the glow stays round and follows only the
    // placement. Both act around the origin, which keeps the foot in place.
    painter.rotate(degrees(pose.lean));
    // The flame loses in width half of what it gains in height: a stretch of 1.1 scales by 0.95
    // across and 1.1 along, and a stretch of 1 changes nothing.
    painter.scale(1 - (pose.stretch - 1) / 2, pose.stretch);
    painter.setBrush(OutlineLinePaint::color(colours.body));
    painter.drawPath(bodyPath());
    painter.setBrush(OutlineLinePaint::color(colours.core));
    painter.drawPath(corePath());
    painter.restore();
}

} // namespace quillet
