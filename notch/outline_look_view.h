// One focus line in a look around an island outline: the faint track, the
// line up to the focus fraction, the pulse over it and, for the wick, the
// flame at its tip. A painter object: its owner applies a setup, asks it
// when it next needs a frame, advances it and paints it.
#pragma once

#include <QColor>
#include <QRegion>
#include <QSizeF>

#include <optional>

#include "core/line_glide.h"
#include "core/outline_look.h"
#include "core/pulse_line.h"
#include "notch/island_shape.h"
#include "notch/line_layers.h"
#include "notch/pulse_drawing.h"
#include "notch/pulse_layers.h"

class QPainter;

namespace quillet {

class OutlineLookView {
public:
    static constexpr double kWickAlpha = 0.75;

    struct Setup {
        OutlineLook look = OutlineLook::sapphire;
        double fraction = 0;
        QColor color = Qt::white; // the tone; the wick's line and flame
        IslandShape outline;
        bool pulses = false;
        PulseLine::Direction direction = PulseLine::Direction::forward;
        std::optional<LineGlide::Run> glide; // none: a still line
        PulseDrawing drawing;
        double scale = 1;
        bool operator==(const Setup&) const = default;
    };

    // Whole device pixels, at least one; a scale that is not a positive
    // finite number counts as 1.
    static double lineWidth(double scale);
    static double trackWidth(double scale);

    void apply(const Setup& setup, QSizeF size, double now, bool animates = true);
    const std::optional<Setup>& setup() const { return setup_; }
    // The layer-drawn line (gliding) rather than the drawn one.
    bool usesLayers() const;
    bool showsPulse() const;

    std::optional<double> nextFrameAt(double now) const;
    // Brings the drawing to `now`; what must be repainted.
    QRegion advance(double now);
    void paint(QPainter& painter, double now) const;

    const LineLayers& line() const { return line_; }
    const PulseLayers& pulse() const { return pulse_; }
    // The pulse's head at `now`, or where it stands still.
    double head(double now) const;

private:
    double grown(double now) const;
    bool pulseMoves() const;

    std::optional<Setup> setup_;
    QSizeF size_;
    LineLayers line_;
    PulseLayers pulse_;
    std::optional<QRectF> pulseShown_;
    double lastAdvance_ = -1e300;
};

} // namespace quillet
