/*
 * Paints rain on glass in layers for one moment: a tint, a mist layer with the trails wiped out of
 * it, a dark film along each trail, then the drops with their highlights. Trail and drop positions
 * are shifted by the crop's corner and multiplied by one scale for both axes. paint() returns
 * counts of what it drew, part of which mistLayer() fills in through a pointer.
 */
#include "previews/rain_preview.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

#include "core/rain_preview_scene.h"
#include "previews/preview_canvas.h"

namespace quillet {

namespace {

using Scene = RainPreviewScene;

const QColor kGlass = QColor::fromRgbF(196 / 255.0f, 210 / 255.0f, 226 / 255.0f, 0.12f);

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

// At scale 0.5, a point 10 units right of the crop's left edge lands 5 points right of `origin`.
QPolygonF mapped(const std::vector<RainOnGlass::Point>& line, double scale, QPointF origin)
{
    QPolygonF out;
    out.reserve(qsizetype(line.size()));
    for (const RainOnGlass::Point& p : line)
        out << origin + QPointF(scale * (p.x - Scene::crop.minX), scale * (p.y - Scene::crop.minY));
    return out;
}

QPen trailPen(const QColor& colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    // Qt's default limit is 2; the higher one lets sharper bends keep their mitred corner.
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

// The width alone sets the scale, so shapes keep their proportions whatever the picture's height.
double RainPreview::scale(double width)
{
    return width / Scene::crop.width;
}

QImage RainPreview::mistLayer(const QSizeF& size, qreal devicePixelRatio, double t, bool moves, Drawn* drawn)
{
    // A ratio of zero, below zero or not finite falls back to 1; NaN already fails the first test.
    const qreal dpr = devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1;
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || !(size.width() * dpr >= 1)
        || !(size.height() * dpr >= 1))
        return {};
    // Rounded up so that a part pixel at the right or bottom edge is still covered: 100.3 points
    // at ratio 2 is 200.6, so 201 pixels.
    QImage layer(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)),
        QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    const double s = scale(size.width());

    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(white(0.3));
    const std::vector<RainOnGlass::Bead> specks = Scene::drawnSpecks(s);
    for (const RainOnGlass::Bead& b : specks) {
        const double r = s * b.width / 2;
        painter.drawEllipse(QPointF(s * b.centre.x, s * b.centre.y), r, r);
    }
    int trails = 0;
    // DestinationOut takes away mist by the alpha of what is drawn, so the opaque pen below wipes
    // a trail clear and its colour does not matter. It needs this separate layer: used on the
    // caller's painter, it would erase what lies under the picture too.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setBrush(Qt::NoBrush);
    for (const Scene::KeptDrop& kept : Scene::drops()) {
        const auto pose = Scene::trail(kept, t, moves);
        if (!pose)
            continue;
        ++trails;
        // The floor keeps trails visible in small pictures: a drop 4 units wide at scale 0.1 gives
        // 0.36, which is raised to 0.8.
        painter.setPen(trailPen(Qt::black, std::max(s * kept.drop.frame.width * 0.9, 0.8)));
        // No origin is added, as the layer starts at its own corner and paint() places it.
        painter.drawPolyline(mapped(Scene::trailLine(kept, pose->clearTop, pose->head), s, {}));
    }
    if (drawn) {
        drawn->specks = int(specks.size());
        drawn->trails = trails;
    }
    return layer;
}

RainPreview::Drawn RainPreview::paint(
    QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment, bool moves)
{
    Drawn drawn;
    if (!PreviewCanvas::drawable(painter, picture))
        return drawn;
    const double t = moment.seconds;
    const double s = scale(picture.width());
    const QPointF origin = picture.topLeft();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(picture, kGlass);
    painter.drawImage(origin, mistLayer(picture.size(), PreviewCanvas::pixelRatio(painter), t, moves, &drawn));

    painter.setBrush(Qt::NoBrush);
    for (const Scene::KeptDrop& kept : Scene::drops()) {
        const auto pose = Scene::trail(kept, t, moves);
        // The film stops 0.3 of a drop's height short of the head. With the head at 100 and a drop
        // 20 high it ends at 94; a film starting at or below that is left out.
        const double filmEnd = pose ? pose->head - 0.3 * kept.drop.frame.height : 0;
        if (!pose || !(pose->filmTop < filmEnd))
            continue;
        const double width = std::max(s * Scene::filmWidth(kept, pose->head), 0.6);
        painter.setPen(trailPen(black(0.07), width));
        painter.drawPolyline(mapped(Scene::trailLine(kept, pose->filmTop, filmEnd), s, origin));
    }

    // The drops get a loop of their own after all the films, so no film is laid over a drop.
    for (const Scene::KeptDrop& kept : Scene::drops()) {
        const RainOnGlass::Pose pose = RainOnGlass::pose(kept.drop, &kept.cycle, t);
        const double a = pose.opacity;
        if (!(a > 0.01))
            continue;
        const Rect& f = kept.drop.frame;
        const double bw = s * f.width * pose.scaleX;
        const double bh = s * f.height * pose.scaleY;
        // The box is relative to the picture's corner, and `origin` is added when the shapes are
        // drawn. That lets the check below compare it with 0 and the picture's height.
        const double cx = s * (f.midX() + pose.across - Scene::crop.minX);
        const double cy = s * (f.minY + f.height / 2 + pose.offset - Scene::crop.minY);
        const Rect box {cx - bw / 2, cy - bh / 2, bw, bh};
        if (box.maxY() < 0 || box.minY > picture.height())
            continue;
        const RainOnGlass::Outline outline = RainOnGlass::outline(kept.drop.shape, box);
        ++drawn.drops;
        if (outline.points.empty())
            continue;
        QPainterPath path(origin + QPointF(outline.points[0].x, outline.points[0].y));
        for (const RainOnGlass::Outline::Cubic& c : outline.cubics)
            path.cubicTo(origin + QPointF(c.control1.x, c.control1.y), origin + QPointF(c.control2.x, c.control2.y),
                origin + QPointF(c.end.x, c.end.y));
        path.closeSubpath();
        painter.setPen(QPen(black(0.3 * a), 0.6));
        painter.setBrush(black(0.08 * a));
        painter.drawPath(path);

        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.3 * a));
        // A soft light patch low in the drop: for a box 10 by 20 it is 6 wide and 5.2 high,
        // centred across and starting 12.4 down.
        painter.drawEllipse(
            QRectF(origin + QPointF(box.midX() - 0.3 * bw, box.minY + 0.62 * bh), QSizeF(0.6 * bw, 0.26 * bh)));
        // The glint's diameter; the floor of 0.8 takes over for drops narrower than about 3.6
        // points.
        const double d = std::max(0.8, 0.22 * bw);
        painter.setBrush(white(0.85 * a));
        painter.drawEllipse(origin + QPointF(box.minX + 0.36 * bw, box.minY + 0.27 * bh), d / 2, d / 2);
    }
    painter.restore();
    return drawn;
}

} // namespace quillet
