/*
 * Paints a tinted wash and a round light over a picture, both in the effect's colour and both
 * dimmed by the moment's brightness. The light's place across the picture comes from the moment's
 * seconds, so no state is kept between calls.
 */
#include "previews/effect_preview_stand_in.h"

#include <QColor>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace quillet {

namespace {

// Seconds the light takes to cross the picture.
constexpr double kCrossing = 4;

} // namespace

QColor EffectPreviewStandIn::colour(ScreenEffect effect)
{
    switch (effect) {
    case ScreenEffect::drawnRipple: return QColor(120, 190, 235);
    case ScreenEffect::realRipple: return QColor(90, 160, 215);
    case ScreenEffect::rainOnGlass: return QColor(196, 210, 226);
    case ScreenEffect::cloudyFog: return QColor(225, 230, 236);
    case ScreenEffect::fireflies: return QColor(255, 245, 140);
    case ScreenEffect::snowfall: return QColor(237, 245, 255);
    case ScreenEffect::wildfire: return QColor(255, 120, 30);
    case ScreenEffect::codeRain: return QColor(60, 220, 90);
    case ScreenEffect::lighthouse: return QColor(255, 240, 204);
    case ScreenEffect::redAlert: return QColor(255, 15, 13);
    }
    return Qt::white;
}

void EffectPreviewStandIn::paint(
    QPainter& painter, const QRectF& picture, ScreenEffect effect, const PreviewTime::Moment& moment)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    if (!(picture.width() * dpr >= 1) || !(picture.height() * dpr >= 1) || !std::isfinite(picture.width())
        || !std::isfinite(picture.height()))
        return;
    // A moment without a brightness counts as full. At 0.5 the wash has opacity 0.14 and the
    // light's core 0.45.
    const double brightness = moment.brightness.value_or(1);
    QColor wash = colour(effect);
    wash.setAlphaF(float(0.28 * brightness));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(picture, wash);

    // Second 1 asks for fraction(0.25), and the still form uses the middle.
    const double along = moment.stillForm ? 0.5 : PreviewTime::fraction(moment.seconds / kCrossing);
    const QPointF centre(picture.left() + along * picture.width(), picture.top() + 0.55 * picture.height());
    // The added half point keeps the light of a tiny picture from vanishing; 100 by 60 gives 0.22
    // * 60 + 0.5 = 13.7.
    const double radius = 0.22 * std::min(picture.width(), picture.height()) + 0.5;
    QRadialGradient light(centre, radius);
    QColor core = colour(effect);
    core.setAlphaF(float(0.9 * brightness));
    // Same colour at zero opacity, so the rim fades out without shifting towards black.
    QColor edge = core;
    edge.setAlphaF(0);
    light.setColorAt(0, core);
    light.setColorAt(1, edge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

} // namespace quillet
