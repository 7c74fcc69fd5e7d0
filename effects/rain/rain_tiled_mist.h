// The tiled mist alone; it cannot be wiped. The still rain shows it.
#pragma once

#include <QImage>
#include <QSize>

#include "effects/rain/rain_mist.h"

namespace quillet {

class RainTiledMist final : public RainMist {
public:
    // `pixels`: the screen's size in device pixels; `opacity`: the tiles'.
    RainTiledMist(QSize pixels, double scale, double opacity);

    void prepare(const std::vector<QRect>&, double) override {}
    void paint(QPainter& painter, const QRect& pixels, double opacity) override;
    void addCleanPath(RainCleanPath) override {}
    void startWiping(double) override {}
    void stop() override {}
    std::vector<QRect> changes(double, double) const override { return {}; }

    // The whole mist, tiles at their opacity; null without a tile.
    const QImage& picture() const { return picture_; }
    double scale() const { return scale_; }

private:
    QImage picture_;
    double scale_;
};

} // namespace quillet
