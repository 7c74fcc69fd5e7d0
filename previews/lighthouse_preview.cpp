/*
 * Paints the lamp's beams and its glare in one colour that fades out with distance from the lamp.
 * The geometry's points count from the picture's top-left corner, and `at` shifts them into
 * painter coordinates. Nothing is kept between calls, and no clip is set here.
 */
#include "previews/lighthouse_preview.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include "core/lighthouse_preview_geometry.h"
#include "previews/preview_canvas.h"

namespace quillet {

namespace {

QColor light(double opacity)
{
    const LookRgb c = Lighthouse::beamColour;
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(opacity));
}

} // namespace

void LighthousePreview::paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment)
{
    if (!PreviewCanvas::drawable(painter, picture))
        return;
    using G = LighthousePreviewGeometry;
    const bool still = moment.stillForm;
    // The calm form passes time 0, so its beams do not depend on when it is painted.
    const Lighthouse::Beams beams = Lighthouse::beams(still, still ? 0 : moment.seconds, G::sampleWidth);
    const double w = picture.width();
    const QPointF origin = picture.topLeft();
    const auto at = [&](G::Point p) { return origin + QPointF(p.x, p.y); };
    const QPointF lamp = at(G::lamp(w));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const G::Beam& beam : G::beams(w, beams)) {
        QLinearGradient fade(lamp, at(beam.tip));
        fade.setColorAt(0, light(beam.opacity));
        // Both stops share one hue; only the opacity falls, reaching zero at the tip.
        fade.setColorAt(1, light(0));
        painter.setBrush(fade);
        painter.drawPolygon(QPolygonF({lamp, at(beam.left), at(beam.right)}));
    }
    // Sized from the same `beams` as the triangles, so glare and sweep stay in step.
    const double radius = G::glareRadius(w, still, Lighthouse::glare(beams));
    QRadialGradient glare(lamp, radius);
    glare.setColorAt(0, light(0.9));
    glare.setColorAt(1, light(0));
    painter.setBrush(glare);
    painter.drawEllipse(lamp, radius, radius);
    painter.restore();
}

} // namespace quillet
