/*
 * Paints a waveform in layers: the panel, the bars dimmed, the same bars bright up to the
 * progress, the playhead, and last the length text or shuffle sign. The insets come from metrics,
 * the bar count from the width and the values from barValues; both bar passes share them, so
 * bright bars land exactly on dim ones. The caller sets the fields before paint, and `sound` is a
 * borrowed pointer that must stay valid during the call.
 */
#include "settings/chime_track.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "core/chime_shape.h"
#include "settings/chime_panel.h"
#include "settings/chime_playhead.h"
#include "previews/preview_symbols.h"
#include "signals/chime_length_text.h"

namespace quillet {

ChimeTrack::Metrics ChimeTrack::metrics(Size size)
{
    // The numbers are corner, above, below and line width. The player's larger space below leaves
    // room for the length text, which is drawn at that size alone.
    switch (size) {
    case Size::player: return {10, 9, 15, 2};
    case Size::row: return {8, 5, 5, 1.5};
    case Size::thumbnail: return {6, 6, 6, 1.2};
    }
    return {8, 5, 5, 1.5};
}

int ChimeTrack::barCount(Size size, double width)
{
    if (size == Size::thumbnail)
        return 12;
    // NaN and infinite widths end here too. Otherwise there is about one bar for each 6 px: 480 px
    // gives 80 bars, while 10 px rounds to 2 and is raised to 4.
    if (!std::isfinite(width) || width <= 0)
        return 4;
    // Clamped before converting, so a huge width is no undefined cast.
    return int(std::clamp(std::round(width / 6), 4.0, 100000.0));
}

// A row 32 px high has 22 px for its bars: value 1 gives 22 * 21.5 / 24 = 19.7 and value 0 gives
// 2.3, so silence still shows a short bar. NaN or infinite input counts as 0, which leaves the
// line width as the least result.
double ChimeTrack::barLength(double areaHeight, double value, double lineWidth)
{
    const double area = std::isfinite(areaHeight) ? std::max(areaHeight, 0.0) : 0;
    const double v = std::isfinite(value) ? value : 0;
    return std::max(area * (19 * v + 2.5) / 24, lineWidth);
}

std::vector<double> ChimeTrack::barValues(const ChimeSound* sound, int count)
{
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    if (!sound)
        return std::vector<double>(std::size_t(std::max(count, 0)), 0.0);
    return resampleShape(sound->shape, count);
}

void ChimeTrack::paintBars(
    QPainter& painter, const QRectF& area, const std::vector<double>& values, const QColor& colour) const
{
    const double lineWidth = metrics(size).lineWidth;
    const auto count = double(values.size());
    painter.setPen(QPen(colour, lineWidth, Qt::SolidLine, Qt::RoundCap));
    const double middle = area.center().y();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Each bar stands in the middle of its slot: four bars over 40 px are at 5, 15, 25 and 35.
        const double x = area.left() + (double(i) + 0.5) * area.width() / count;
        const double length = barLength(area.height(), values[i], lineWidth);
        // Round caps add half the line width at each end.
        const double half = std::max(length - lineWidth, 0.0) / 2;
        painter.drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
    }
}

void ChimeTrack::paint(QPainter& painter, const QRectF& rect) const
{
    // The negated comparisons also turn away NaN, so the geometry below works with a finite size
    // of at least 1 px.
    if (!(rect.width() >= 1) || !(rect.height() >= 1) || !std::isfinite(rect.width()) || !std::isfinite(rect.height()))
        return;
    const Metrics m = metrics(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the playhead's trail can reach the rounded corners; the bars stay
    // inside the straight part.
    if (progress) {
        QPainterPath shape;
        shape.addRoundedRect(rect, m.corner, m.corner);
        painter.setClipPath(shape, Qt::IntersectClip);
    }
    ChimePanel {m.corner}.paint(painter, rect, dark, primary);

    // A player track 56 px high leaves 56 - 9 - 15 = 32 for the bars; a rect lower than its insets
    // leaves 0.
    const QRectF area(rect.left(), rect.top() + m.above, rect.width(), std::max(rect.height() - m.above - m.below, 0.0));
    const std::vector<double> values = barValues(sound, barCount(size, rect.width()));
    if (!values.empty()) {
        QColor bars = primary;
        bars.setAlphaF(increasedContrast ? 0.6f : 0.38f);
        paintBars(painter, area, values, bars);
        if (progress) {
            const double played = std::clamp(*progress, 0.0, 1.0) * rect.width();
            painter.save();
            // Intersecting keeps the rounded clip set above. The inner restore lifts this cut
            // again before the playhead is drawn, as half of its line lies past the played edge.
            // At 0.25 of 480 px the cut is at 120.
            painter.setClipRect(QRectF(rect.left(), rect.top(), played, rect.height()), Qt::IntersectClip);
            QColor bright = primary;
            bright.setAlphaF(0.95f);
            paintBars(painter, area, values, bright);
            painter.restore();
        }
    }
    if (progress) {
        ChimePlayhead head;
        head.x = std::clamp(*progress, 0.0, 1.0) * rect.width();
        head.height = rect.height();
        head.marker = size == Size::row ? 4.8 : 6;
        head.paint(painter, rect.topLeft());
    }

    QColor secondary = primary;
    secondary.setAlphaF(0.55f);
    if (sound && size == Size::player) {
        QFont font = painter.font();
        font.setPointSizeF(9);
        painter.setFont(font);
        painter.setPen(secondary);
        const QRectF text(rect.left(), rect.top(), rect.width() - 9, rect.height() - 4);
        painter.drawText(text, Qt::AlignRight | Qt::AlignBottom, lengthText(*sound));
    } else if (!sound) {
        const QPointF centre = rect.center();
        if (size != Size::thumbnail) {
            QColor fill = primary;
            fill.setAlphaF(0.1f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(centre, 14, 14);
        }
        const double symbol = size == Size::thumbnail ? 9 : 13;
        PreviewSymbols::paint(
            painter, "shuffle", QRectF(centre.x() - symbol / 2, centre.y() - symbol / 2, symbol, symbol), secondary);
    }
    painter.restore();
}

} // namespace quillet
