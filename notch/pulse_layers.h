// The pulse painted along the focus line: the look's full-strength colours
// seen only through the grown part of the line and only under a soft spot
// 60 pt across around the head. Each frame strokes just the stretch of the
// line near the head into a small scratch image, masks it with the spot and
// lays it over the drawing.
#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

#include "core/line_colours.h"
#include "core/outline_polyline.h"
#include "core/outline_track.h"
#include "core/pulse_line.h"
#include "notch/island_shape.h"

class QPainter;

namespace quillet {

class PulseLayers {
public:
    static constexpr double kFps = 30;

    struct Line {
        IslandShape outline;
        std::vector<LineColours::GradientStop> stops;
        PulseLine::Direction direction = PulseLine::Direction::forward;
        double lineWidth = 3;
        double scale = 1;
        bool operator==(const Line&) const = default;
    };

    void apply(const Line& line, QSizeF size);

    // Length of the line with its tails.
    double length() const { return track_.length(); }
    double head(double time) const;
    OutlinePoint point(double head) const { return track_.point(head); }
    // Whether the spot at `head` lies on the grown part (`grown` points).
    bool isSeen(double head, double grown) const;
    // `now` while the spot is seen on the grown part, else when its head
    // comes back to it; none when it never can.
    std::optional<double> nextFrameAt(double now, double grown) const;
    // The device-aligned box the spot covers, in points.
    QRectF box(double head) const;

    void paint(QPainter& painter, double head, double grown) const;

private:
    std::optional<Line> line_;
    QSizeF size_;
    OutlinePolyline polyline_;
    OutlineTrack track_;
    QLinearGradient gradient_;
    mutable QImage scratch_;
};

} // namespace quillet
