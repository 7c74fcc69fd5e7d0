/*
 * Paints the moving spot of the pulse from geometry cached by apply(). head() turns a time into a
 * distance along the track, and isSeen(), box() and paint() all take that distance, so one frame
 * should use one head for them. The scratch image is reused between const paint() calls, so an
 * object must not paint in two threads at once.
 */
#include "notch/pulse_layers.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "notch/line_layers.h"
#include "notch/outline_line_paint.h"

namespace quillet {

namespace {

constexpr double kRadius = PulseLine::kSpot / 2;
// The stroke near the head: a point beyond the spot's rim.
constexpr double kNear = kRadius + 1;

} // namespace

void PulseLayers::apply(const Line& line, QSizeF size)
{
    if (line_ && *line_ == line && size == size_)
        return;
    // Must be worked out before line_ and size_ are overwritten. New stops or a new direction
    // leave the points as they are, so the flattening is skipped for them.
    const bool reshape = !line_ || size != size_ || line_->outline != line.outline || line_->lineWidth != line.lineWidth
        || line_->scale != line.scale;
    line_ = line;
    size_ = size;
    // Written as a negation so that a NaN size ends here too. The size is already stored, so a
    // later usable one differs from it and rebuilds the points.
    if (!(size.width() > 0 && size.height() > 0)) {
        polyline_ = {};
        track_ = {};
        return;
    }
    const QRectF bounds(QPointF(0, 0), size);
    const OutlinePath path = OutlineLinePaint::path(line.outline, bounds, line.lineWidth, line.scale, LineLayers::kTail);
    if (reshape) {
        const auto points = path.flattened(OutlineLinePaint::rect(bounds));
        polyline_ = OutlinePolyline(points);
        track_ = OutlineTrack(points);
    }
    gradient_ = OutlineLinePaint::spanGradient(line.stops, path, bounds);
}

double PulseLayers::head(double time) const
{
    return PulseLine::head(track_.length(), time, line_ ? line_->direction : PulseLine::Direction::forward);
}

bool PulseLayers::isSeen(double head, double grown) const
{
    if (!line_ || !(grown > 0))
        return false;
    // The spot and the line's width reach past the head: with a radius of 30, a width of 2.5 and
    // 200 pt grown, it counts as seen from -32.5 to 232.5.
    const double w = line_->lineWidth;
    return head >= -kRadius - w && head <= grown + kRadius + w;
}

std::optional<double> PulseLayers::nextFrameAt(double now, double grown) const
{
    if (!line_ || !(grown > 0) || track_.length() <= 0)
        return std::nullopt;
    const double w = line_->lineWidth;
    // The window has to match isSeen(), or frames would be asked for with nothing to draw, or
    // missed while the spot shows.
    const auto back = PulseLine::nextTimeWithin(track_.length(), now, line_->direction, -kRadius - w, grown + kRadius + w);
    return back;
}

QRectF PulseLayers::box(double head) const
{
    const double scale = line_ ? std::max(line_->scale, 1.0) : 1.0;
    const OutlinePoint c = track_.point(head);
    const double x = std::floor((c.x - kNear) * scale) / scale;
    const double y = std::floor((c.y - kNear) * scale) / scale;
    // The two spare pixels make up for the corner being floored. At scale 2 with kNear 31 the side
    // is 126 pixels or 63 pt; for a centre at x 100.3 the box runs from 69 to 132 and covers the
    // needed 131.3.
    const double side = std::ceil(2 * kNear * scale + 2) / scale;
    return {x, y, side, side};
}

void PulseLayers::paint(QPainter& painter, double head, double grown) const
{
    if (!line_ || !isSeen(head, grown))
        return;
    const double scale = std::max(line_->scale, 1.0);
    const QRectF area = box(head);
    // box() already gives whole pixels, and rounding only removes the error of dividing by the
    // scale and multiplying again.
    const QSize pixels(int(std::lround(area.width() * scale)), int(std::lround(area.height() * scale)));
    if (scratch_.size() != pixels) {
        scratch_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        scratch_.setDevicePixelRatio(scale);
    }
    scratch_.fill(Qt::transparent);
    const double w = line_->lineWidth;
    // Cut to what has grown, starting no earlier than 0. The extra width on both sides keeps the
    // round caps of the cut stretch outside the spot.
    const auto near = polyline_.slice(std::max(head - kNear - w, 0.0), std::min(head + kNear + w, grown));
    if (near.empty())
        return;
    {
        // Lives in its own block so that it has finished with scratch_ before the image is drawn
        // below.
        QPainter p(&scratch_);
        p.setRenderHint(QPainter::Antialiasing);
        // Points and gradient stay in the line's coordinates; the shift alone brings the box to
        // the image's corner.
        p.translate(-area.topLeft());
        p.setBrush(Qt::NoBrush);
        p.setPen(OutlineLinePaint::pen(gradient_, w, Qt::RoundJoin));
        p.drawPath(OutlineLinePaint::polyline(near));
        // Then only what the spot lets through.
        const OutlinePoint c = track_.point(head);
        QRadialGradient spot(QPointF(c.x, c.y), kRadius);
        const auto& fade = PulseLine::fadeTable();
        for (std::size_t j = 0; j < fade.size(); ++j)
            spot.setColorAt(double(j) / double(fade.size() - 1), QColor::fromRgbF(1, 1, 1, float(fade[j])));
        // Keeps the stroke in proportion to the spot's alpha; the spot's white is not seen.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.setPen(Qt::NoPen);
        p.fillRect(area, spot);
    }
    painter.drawImage(area.topLeft(), scratch_);
}

} // namespace quillet
