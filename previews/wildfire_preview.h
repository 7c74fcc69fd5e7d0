// Wildfire over the small desktop: one fixed picture of a warm wash, blurred
// smoke and a glowing bed, two rows of blurred flame tongues and a few
// embers, in the fire's own blackbody colours. It is drawn once per size and
// then copied; the blurred layers are drawn at one pixel per point. Main
// thread only.
#pragma once

#include <QImage>
#include <QRectF>

#include "core/preview_time.h"

class QPainter;

namespace quillet {

class FireRamp;
struct WildfirePreviewLists;

struct WildfirePreview {
    WildfirePreview() = delete;

    static constexpr int keptSizes = 4;

    // The picture has no time: `moment` is taken for the contract only.
    // Nothing for a picture under a device pixel either way or not finite.
    static void paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment = {});
    // The picture drawn afresh, `size` points at `devicePixelRatio`; null
    // for a size it cannot draw.
    static QImage draw(QSizeF size, qreal devicePixelRatio, const FireRamp& ramp, const WildfirePreviewLists& lists);
    static QImage draw(QSizeF size, qreal devicePixelRatio);

    // The kept pictures: how many, how many were drawn, and dropping them.
    static int keptCount();
    static int draws();
    static void clearKept();
};

} // namespace quillet
