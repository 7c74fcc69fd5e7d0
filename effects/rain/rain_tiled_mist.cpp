/*
 * Lays the mist tile over a screen-sized picture once, with the tile opacity already in it, so
 * that paint() merely copies the device pixels asked for. Without a tile, an area or memory the
 * picture stays null and paint() draws nothing.
 */
#include "effects/rain/rain_tiled_mist.h"

#include <QBrush>
#include <QPainter>

#include <cmath>

#include "core/rain_picture_geometry.h"
#include "effects/rain/rain_on_glass_paint.h"

namespace quillet {

RainTiledMist::RainTiledMist(QSize pixels, double scale, double opacity) : scale_(scale)
{
    const auto tile = RainOnGlassPaint::sharedMistTile(scale);
    if (!tile || tile->isNull() || pixels.isEmpty())
        return;
    picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture_.isNull())
        return;
    // A new QImage has undefined pixels, and the tiles are blended over whatever is there.
    picture_.fill(0);
    QPainter painter(&picture_);
    painter.setOpacity(opacity);
    // One tile every 256 points: a tile of a fractional scale is resampled
    // to that period.
    const double period = RainOnGlass::kMistTile * scale;
    const int across = RainPictureGeometry::tilesAcross(pixels.width() / scale);
    const int down = RainPictureGeometry::tilesAcross(pixels.height() / scale);
    // At scale 1.5 the period is 384, and a tile of that width is copied pixel for pixel. At 1.3
    // it is 332.8, so the tiles are stretched to fractional places with smoothing.
    const bool exact = tile->width() == int(std::lround(period)) && std::abs(period - std::round(period)) < 1e-9;
    if (!exact)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column) {
            if (exact)
                painter.drawImage(QPoint(int(std::lround(column * period)), int(std::lround(row * period))), *tile);
            else
                painter.drawImage(QRectF(column * period, row * period, period, period), *tile);
        }
}

void RainTiledMist::paint(QPainter& painter, const QRect& pixels, double opacity)
{
    if (picture_.isNull() || !(opacity > 0))
        return;
    painter.save();
    painter.setOpacity(opacity);
    painter.drawImage(pixels, picture_, pixels);
    painter.restore();
}

} // namespace quillet
