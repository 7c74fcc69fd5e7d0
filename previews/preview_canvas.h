// What every painted effect preview checks before it draws: a picture under
// one device pixel either way, or of no finite size, shows no overlay (there
// is nothing to see and no size to divide by).
#pragma once

#include <QRectF>

class QPainter;

namespace quillet {

struct PreviewCanvas {
    PreviewCanvas() = delete;

    static qreal pixelRatio(const QPainter& painter);
    static bool drawable(const QPainter& painter, const QRectF& picture);
};

} // namespace quillet
