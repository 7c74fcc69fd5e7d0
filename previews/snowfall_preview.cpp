/*
 * Turns SnowfallPreviewField's lists for one moment into paint: the flakes first, then the bank
 * over them, so that flakes pass behind the snow at the bottom. Nothing is kept here between
 * frames; the picture's size, the seconds and the still form decide what is drawn.
 */
#include "previews/snowfall_preview.h"

#include <QPainter>
#include <QPainterPath>

#include "core/snowfall_preview_field.h"
#include "previews/preview_canvas.h"

namespace quillet {

namespace {

const QColor kBank = QColor::fromRgbF(0.93f, 0.96f, 1, 0.9f);

} // namespace

void SnowfallPreview::paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment)
{
    if (!PreviewCanvas::drawable(painter, picture))
        return;
    using F = SnowfallPreviewField;
    const double w = picture.width();
    const double h = picture.height();
    const QPointF origin = picture.topLeft();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Outside 0 to 1, so the first flake sets the brush; after that it changes only where the
    // opacity does.
    double opacity = -1;
    for (const F::Flake& f : F::flakes(w, h, moment.seconds, moment.stillForm)) {
        if (f.opacity != opacity) {
            opacity = f.opacity;
            painter.setBrush(QColor::fromRgbF(1, 1, 1, float(opacity)));
        }
        painter.drawEllipse(origin + QPointF(f.x, f.y), f.radius, f.radius);
    }

    // From the bottom left, along the field's points, to the bottom right; closing runs back along
    // the bottom edge.
    QPainterPath bank(origin + QPointF(0, h));
    for (const F::Point& p : F::bank(w, h, F::bankDepth(moment.stillForm, moment.seconds)))
        bank.lineTo(origin + QPointF(p.x, p.y));
    bank.lineTo(origin + QPointF(w, h));
    bank.closeSubpath();
    painter.setBrush(kBank);
    painter.drawPath(bank);
    painter.restore();
}

} // namespace quillet
