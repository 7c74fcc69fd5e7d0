// What an effect picture lays over the small desktop until the effect's own
// preview is drawn: a wash in the effect's colour and a soft light that
// travels with the preview time (centred in the calm still form), so a
// moving picture can be told from a fixed one.
#pragma once

#include <QColor>
#include <QRectF>

#include "core/preview_time.h"
#include "core/screen_effect.h"

class QPainter;

namespace quillet {

struct EffectPreviewStandIn {
    // The effect's colour, sRGB.
    static QColor colour(ScreenEffect effect);
    // Nothing for a picture under one device pixel each way.
    static void paint(QPainter& painter, const QRectF& picture, ScreenEffect effect, const PreviewTime::Moment& moment);
};

} // namespace quillet
