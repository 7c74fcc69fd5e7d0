/*
 * Builds the focus line out of a line painter and a pulse painter and works out when the next
 * frame is due. apply() turns one setup into the input of both. After that the owner cycles
 * through nextFrameAt(), advance() and paint(), giving the last two the same time so that the
 * repainted region matches what is drawn. The line's grown length flows into the pulse calls and
 * limits where the spot may show. advance() also remembers its time and the spot's box, which the
 * next round of calls builds on.
 */
#include "notch/outline_look_view.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/flame.h"
#include "notch/outline_line_paint.h"

namespace quillet {

namespace {

double validScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1; }
double wholePixels(double points, double scale)
{
    scale = validScale(scale);
    // 2.5 pt at scale 2 is 5 pixels, so it stays 2.5 pt; at scale 1 it rounds up to 3. The floor
    // of one pixel keeps a tiny scale from giving a line of no width.
    return std::max(std::round(points * scale), 1.0) / scale;
}

} // namespace

double OutlineLookView::lineWidth(double scale) { return wholePixels(2.5, scale); }
double OutlineLookView::trackWidth(double scale) { return wholePixels(2, scale); }

bool OutlineLookView::usesLayers() const
{
    // A glide alone is not enough: the picture kind draws without layers even when the setup has
    // one.
    return setup_ && setup_->glide && setup_->drawing.kind == PulseDrawing::Kind::layers;
}

bool OutlineLookView::showsPulse() const { return setup_ && setup_->look != OutlineLook::wick && setup_->pulses; }

bool OutlineLookView::pulseMoves() const
{
    // `moving` matters for the picture only; in layers the pulse runs whatever the flag says.
    return showsPulse() && (setup_->drawing.kind == PulseDrawing::Kind::layers || setup_->drawing.moving);
}

void OutlineLookView::apply(const Setup& setup, QSizeF size, double now, bool animates)
{
    setup_ = setup;
    size_ = size;
    const double scale = validScale(setup.scale);
    const double width = lineWidth(scale);
    const LineColours::RGB tint = OutlineLinePaint::rgb(setup.color);
    // A look without colours of its own falls back to the tint as a single stop, at 0.75 alpha for
    // the line and at full strength for the pulse.
    const std::optional<LineColours> colours = lookColours(setup.look);

    LineLayers::Setup line;
    line.outline = setup.outline;
    line.colours = colours ? colours->softStops() : std::vector<LineColours::GradientStop> {{tint, kWickAlpha, 0}};
    if (setup.look == OutlineLook::wick)
        line.flame = Flame::colours(tint);
    line.lineWidth = width;
    line.trackWidth = trackWidth(scale);
    line.scale = scale;
    if (usesLayers())
        line.run = setup.glide;
    line.fraction = setup.fraction;
    line_.apply(line, size, now, animates);

    // When no pulse shows, pulse_ keeps its old line, which is harmless because advance() and
    // paint() ask showsPulse() first. pulseShown_ is left alone too, so that advance() can still
    // wipe the last spot.
    if (showsPulse()) {
        PulseLayers::Line pulse;
        pulse.outline = setup.outline;
        pulse.stops = colours ? colours->richStops() : std::vector<LineColours::GradientStop> {{tint, 1, 0}};
        pulse.direction = setup.direction;
        pulse.lineWidth = width;
        pulse.scale = scale;
        pulse_.apply(pulse, size);
    }
}

// In points along the line: a stroke end of 0.5 on a 400 pt line gives 200.
double OutlineLookView::grown(double now) const { return line_.strokeEnd(now) * line_.lineLength(); }

double OutlineLookView::head(double now) const
{
    return pulseMoves() ? pulse_.head(now) : PulseLine::kStillHead;
}

std::optional<double> OutlineLookView::nextFrameAt(double now) const
{
    if (!setup_)
        return std::nullopt;
    std::optional<double> next = usesLayers() ? line_.nextFrameAt(now) : std::nullopt;
    if (pulseMoves()) {
        // The wall clock's 30 fps grid after the last frame: every screen steps together.
        // (A wall clock set back starts the grid again from now.)
        const double last = std::min(lastAdvance_, now);
        // The first step after the last frame: from 0.04 s, floor(1.2) + 1 = 2, so 2/30 s. Before
        // the first advance() the last time is -1e300, which puts the step far in the past and
        // makes a frame due at once.
        const double grid = (std::floor(last * PulseLayers::kFps + 1e-9) + 1) / PulseLayers::kFps;
        // The picture takes the next grid step. In layers pulse_ decides: a time that has already
        // come is moved to the grid, while a later one stands, so no frames are spent on a spot
        // that is away from the grown part.
        std::optional<double> at;
        if (setup_->drawing.kind == PulseDrawing::Kind::picture)
            at = grid;
        else if ((at = pulse_.nextFrameAt(now, grown(now))) && *at <= now)
            at = grid;
        // A spot still on screen from the last frame must be wiped.
        if (pulseShown_ && (!at || *at > grid))
            at = grid;
        if (at && (!next || *at < *next))
            next = at;
    }
    return next;
}

QRegion OutlineLookView::advance(double now)
{
    lastAdvance_ = now;
    // Runs for the picture too, although its region is then replaced by the whole area.
    QRegion dirty = line_.advance(now);
    if (setup_ && setup_->drawing.kind == PulseDrawing::Kind::picture)
        return QRect(QPoint(0, 0), size_.toSize() + QSize(1, 1));
    std::optional<QRectF> shown;
    if (showsPulse()) {
        const double h = head(now);
        if (pulse_.isSeen(h, grown(now)))
            shown = pulse_.box(h);
    }
    // Both the old and the new box are repainted: the old one to wipe the spot, the new one to
    // draw it. toAlignedRect() rounds outwards, so no edge pixel is missed.
    if (pulseShown_)
        dirty += pulseShown_->toAlignedRect();
    if (shown)
        dirty += shown->toAlignedRect();
    pulseShown_ = shown;
    return dirty;
}

void OutlineLookView::paint(QPainter& painter, double now) const
{
    if (!setup_)
        return;
    line_.paint(painter, now);
    if (!showsPulse())
        return;
    // The pulse fades together with the line, on top of the opacity the caller set, which is put
    // back afterwards.
    const double opacity = painter.opacity();
    painter.setOpacity(opacity * line_.opacity(now));
    pulse_.paint(painter, head(now), grown(now));
    painter.setOpacity(opacity);
}

} // namespace quillet
