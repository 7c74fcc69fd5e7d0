/*
 * Paints a radial gradient, strongest at the centre and clear at the rim, as an ellipse widened by
 * a painter transform. Size and opacity come from the fields and the look table; drawnRect() works
 * out the same bounds without painting.
 */
#include "cover/break_cover_patch.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace quillet {

double BreakCoverPatch::centreOpacity(const LookTable& look) const
{
    return std::clamp(tone.patchOpacity(options.increaseContrast, look) * level, 0.0, 1.0);
}

double BreakCoverPatch::diameter(const LookTable& look) const { return look.value(LookKnob::patchSize) * k; }

QRectF BreakCoverPatch::drawnRect(QPointF centre, const LookTable& look) const
{
    const double d = diameter(look);
    const double w = d * look.value(LookKnob::patchStretch);
    return {centre.x() - w / 2, centre.y() - d / 2, w, d};
}

void BreakCoverPatch::paint(QPainter& painter, QPointF centre, double opacity, const LookTable& look) const
{
    // Both factors lie in 0 ... 1: a centre of 0.6 at half the window's fade paints at 0.3.
    const double alpha = centreOpacity(look) * std::clamp(opacity, 0.0, 1.0);
    const double d = diameter(look);
    if (alpha <= 0 || d <= 0)
        return;
    const LookRgb rgb = look.colour(LookColour::patch);
    QColor inner = QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), float(alpha));
    // The same colour at zero alpha, so only the opacity falls off towards the rim.
    QColor outer = inner;
    outer.setAlphaF(0);

    QRadialGradient gradient(QPointF(0, 0), d / 2);
    gradient.setColorAt(0, inner);
    gradient.setColorAt(1, outer);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves first, so the scaling that follows leaves the centre in place and stretches
    // gradient and ellipse together.
    painter.translate(centre);
    // The stretch changes the drawing, not the d x d it takes in the layout.
    painter.scale(look.value(LookKnob::patchStretch), 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QPointF(0, 0), d / 2, d / 2);
    painter.restore();
}

} // namespace quillet
