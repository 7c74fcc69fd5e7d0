#include "notch/island_backdrop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace quillet {

namespace {

QGradientStops smoothstepStops(double peak)
{
    QGradientStops stops;
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        const double s = t * t * (3 - 2 * t);
        stops.append({t, QColor::fromRgbF(0, 0, 0, static_cast<float>(peak * (1 - s)))});
    }
    return stops;
}

double unit(double value) { return value >= 1 ? 1.0 : (value > 0 ? value : 0.0); }

} // namespace

QColor IslandBackdrop::smokedTint()
{
    return QColor::fromRgbF(float(Brand::kSmokedGlass.red()), float(Brand::kSmokedGlass.green()),
        float(Brand::kSmokedGlass.blue()), float(Brand::kSmokedGlassOpacity));
}

const QGradientStops& IslandBackdrop::topFadeStops()
{
    static const QGradientStops stops = smoothstepStops(1);
    return stops;
}

const QGradientStops& IslandBackdrop::clearShadeStops()
{
    static const QGradientStops stops = smoothstepStops(0.6);
    return stops;
}

PanelLook IslandBackdrop::effectiveLook() const { return options.reduceTransparency ? PanelLook::black : look; }

double IslandBackdrop::outlineOpacity() const
{
    if (!options.increaseContrast)
        return 0;
    if (isPill)
        return kOutlineOpacity;
    return openness > 0 ? std::min(openness, 1.0) * kOutlineOpacity : 0;
}

void IslandBackdrop::paint(QPainter& painter, const QRectF& bounds) const
{
    const QPainterPath outline = shape.path(bounds);
    const QRectF frame = shape.geometry(bounds).frame;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    paintFill(painter, outline, frame);

    // The top of the island stays dark where it meets the notch and fades
    // to clear at the open island's full height, in every look.
    if (openHeight > 0) {
        QLinearGradient fade(QPointF(0, bounds.top()), QPointF(0, bounds.top() + openHeight));
        fade.setStops(topFadeStops());
        painter.save();
        painter.setClipPath(outline);
        painter.fillRect(QRectF(bounds.left(), bounds.top(), bounds.width(), openHeight), fade);
        painter.restore();
    }

    // Closed, the island is solid black whatever the look.
    const double cover = 1 - unit(openness);
    if (cover > 0) {
        painter.save();
        painter.setOpacity(painter.opacity() * cover);
        painter.fillPath(outline, Qt::black);
        painter.restore();
    }

    // Only the inner half of the stroke shows.
    if (const double alpha = outlineOpacity(); alpha > 0) {
        QPen pen(QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha)), kOutlineWidth, Qt::SolidLine, Qt::FlatCap,
            Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.save();
        painter.setClipPath(outline);
        painter.strokePath(outline, pen);
        painter.restore();
    }
    painter.restore();
}

void IslandBackdrop::paintFill(QPainter& painter, const QPainterPath& outline, const QRectF& frame) const
{
    switch (effectiveLook()) {
    case PanelLook::black:
        painter.fillPath(outline, Qt::black);
        paintOpenGlass(painter, outline, frame);
        return;
    case PanelLook::smoked:
        painter.fillPath(outline, smokedTint());
        paintOpenGlass(painter, outline, frame);
        return;
    case PanelLook::liquidGlass:
        paintGlass(painter, outline, frame, Glass::regular, 1);
        return;
    case PanelLook::liquidGlassClear: {
        // An elliptical shade, darkest in the middle, reaching the frame's
        // edges: a circle of radius 0.5 scaled to the frame.
        QRadialGradient shade(QPointF(0.5, 0.5), 0.5);
        shade.setCoordinateMode(QGradient::ObjectMode);
        shade.setStops(clearShadeStops());
        painter.save();
        painter.setClipPath(outline);
        painter.fillRect(frame, shade);
        painter.restore();
        paintGlass(painter, outline, frame, Glass::clear, 1);
        return;
    }
    }
}

void IslandBackdrop::paintOpenGlass(QPainter& painter, const QPainterPath& outline, const QRectF& frame) const
{
    if (options.reduceTransparency)
        return;
    paintGlass(painter, outline, frame, Glass::clear, unit(openness));
}

void IslandBackdrop::paintGlass(QPainter& painter, const QPainterPath& outline, const QRectF& frame, Glass glass,
    double opacity)
{
    if (opacity <= 0 || frame.isEmpty())
        return;
    const bool regular = glass == Glass::regular;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setClipPath(outline);

    // The frosted body: a grey tint, lighter at the top.
    QLinearGradient tint(frame.topLeft(), frame.bottomLeft());
    tint.setColorAt(0, regular ? QColor(70, 70, 76, 190) : QColor(255, 255, 255, 22));
    tint.setColorAt(1, regular ? QColor(36, 36, 40, 170) : QColor(255, 255, 255, 8));
    painter.fillRect(frame, tint);

    // A soft highlight over the upper third, as light caught by glass.
    QLinearGradient highlight(frame.topLeft(), QPointF(frame.left(), frame.top() + frame.height() / 3));
    highlight.setColorAt(0, QColor(255, 255, 255, regular ? 30 : 22));
    highlight.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(frame, highlight);

    // A faint inner edge; the clip keeps the inner half of a 2-point line.
    painter.strokePath(outline, QPen(QColor(255, 255, 255, regular ? 38 : 30), 2));
    painter.restore();
}

} // namespace quillet
