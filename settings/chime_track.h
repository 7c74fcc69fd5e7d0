// A chime's waveform as a row of rounded bars from the sound's loudness
// shape, on its panel, with an optional playhead over the part played; a
// track without a sound (random play) shows flat bars and the shuffle sign.
// A painter object.
#pragma once

#include <QColor>
#include <QRectF>

#include <optional>
#include <vector>

#include "core/chime_sound.h"

class QPainter;

namespace quillet {

struct ChimeTrack {
    enum class Size { player, row, thumbnail };

    struct Metrics {
        double corner;
        double above;
        double below;
        double lineWidth;
    };
    static Metrics metrics(Size size);
    // round(width / 6), at least 4; a thumbnail always has 12.
    static int barCount(Size size, double width);
    // Of an area `areaHeight` high (a negative one counts as 0), for a value
    // 0...1: (19 v + 2.5) / 24 of it, at least the line width.
    static double barLength(double areaHeight, double value, double lineWidth);
    // The bar values: the shape resampled to the count; flat without a sound.
    static std::vector<double> barValues(const ChimeSound* sound, int count);

    const ChimeSound* sound = nullptr;
    Size size = Size::row;
    std::optional<double> progress; // 0...1 played
    bool increasedContrast = false;
    bool dark = false;
    QColor primary = Qt::black;

    void paint(QPainter& painter, const QRectF& rect) const;

private:
    void paintBars(QPainter& painter, const QRectF& area, const std::vector<double>& values, const QColor& colour) const;
};

} // namespace quillet
