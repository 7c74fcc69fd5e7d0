/*
 * Paints one frame of the backdrop into the caller's image, back to front: ground, mist, flakes,
 * grain. paint() has the haze and glows drawn into half_, a half-size buffer kept between calls,
 * scales that over the image, draws the flakes on top at full resolution and ends with a pass over
 * the raw pixels. The constructor prepares the flake outlines and the grain blend table, so no
 * frame has to rebuild them. Positions and levels come from IntroMist as functions of time, so
 * nothing but the buffer carries over from frame to frame.
 */
#include "intro/intro_backdrop.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "core/intro_mist.h"

namespace quillet {

namespace {

// Share of the full overlay blend that reaches the picture. A mid-grey byte of 128 moves at most 9
// steps, to 119 under grain 0 and to 137 under grain 255.
constexpr double kGrainOpacity = 0.07;

// One gradient stop: the hue stays the same and only the alpha falls, so a glow fades out without
// shifting colour. The clamp keeps the product within the 0 to 1 that setAlphaF accepts.
QColor paintColour(const IntroMist::Paint& paint, double factor, double stop)
{
    QColor c = QColor::fromRgb(paint.colour.hex);
    c.setAlphaF(float(std::clamp(paint.alpha * factor * stop, 0.0, 1.0)));
    return c;
}

// Standard overlay on 0 to 1 values. A backdrop of 0 or 1 comes back unchanged, so pure black and
// pure white show no grain.
double overlay(double b, double s)
{
    return b < 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s);
}

} // namespace

IntroBackdrop::IntroBackdrop()
    : overlay_(256 * 256)
{
    for (std::size_t kind = 0; kind < flakePaths_.size(); ++kind)
        for (const auto& segment : IntroMist::shapes()[kind]) {
            // A moveTo for each segment starts a new subpath, so separate strokes of a flake
            // aren't joined up.
            flakePaths_[kind].moveTo(segment.from.x, segment.from.y);
            flakePaths_[kind].lineTo(segment.to.x, segment.to.y);
        }
    // The overlay blend at low opacity, one entry per backdrop and grain byte.
    for (int b = 0; b < 256; ++b)
        for (int s = 0; s < 256; ++s) {
            const double bn = b / 255.0;
            const double out = bn + kGrainOpacity * (overlay(bn, s / 255.0) - bn);
            overlay_[std::size_t(b * 256 + s)] = std::uint8_t(std::lround(std::clamp(out, 0.0, 1.0) * 255));
        }
}

void IntroBackdrop::paint(QImage& image, const Frame& frame)
{
    // A null image has no pixels to fill or to open a painter on.
    if (image.isNull())
        return;
    const IntroMist::Look& look = IntroMist::look(frame.dark);
    // The opaque ground goes down first, and a plain frame ends with it, without mist, flakes or
    // grain.
    image.fill(QColor::fromRgb(look.ground.hex));
    if (frame.plain)
        return;
    const double dpr = image.devicePixelRatio();
    const double w = image.width() / dpr;
    const double h = image.height() / dpr;
    // Without motion the time is pinned to 0, so repeated paints give the same picture.
    const double t = frame.moves ? frame.t : 0;

    // Haze and glows are soft: half resolution, scaled up smoothly, looks the same.
    const QSize halfSize((image.width() + 1) / 2, (image.height() + 1) / 2);
    // Reallocated only when the size changes. Sizes round up, so a width of 1001 pixels gets a
    // buffer of 501.
    if (half_.size() != halfSize)
        half_ = QImage(halfSize, QImage::Format_ARGB32_Premultiplied);
    // The buffer later covers the whole image, so it needs the ground colour under its own mist
    // and must not keep the last frame's.
    half_.fill(QColor::fromRgb(look.ground.hex));
    paintMist(half_, w, h, frame, t);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, w, h), half_);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFlakes(painter, w, h, frame, t, false);
    if (frame.keysGlow > 0)
        paintFlakes(painter, w, h, frame, t, true);
    // The grain pass writes the image's memory directly, so the painter has to be finished with it
    // first.
    painter.end();
    applyGrain(image);
}

void IntroBackdrop::paintMist(QImage& half, double, double, const Frame& frame, double t) const
{
    const IntroMist::Look& look = IntroMist::look(frame.dark);
    // Density dims the mist to a fifth at most: dense 0.5 leaves 1 - 0.8 * 0.5 = 0.6, dense 1
    // leaves 0.2, each then times the glow level.
    const double f = (1 - 0.8 * std::clamp(frame.dense, 0.0, 1.0)) * frame.glowLevel;
    QPainter p(&half);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // From here on coordinates are in a 600 by 384 space stretched over the buffer, whatever the
    // window's proportions.
    p.scale(half.width() / 600.0, half.height() / 384.0);

    p.save();
    const double c = frame.moves ? IntroMist::ease(IntroMist::pingPong(t / 15 + 0.3)) : 0.5;
    p.setOpacity(0.8 + 0.2 * c);
    // The haze hangs from a base line below the visible 384. At rest, with c = 0.5, the base is at
    // 474 and the top at 474 - 230 * 1.06, about 230.
    p.translate(300, 500 - 52 * c);
    p.scale(1, 1 + 0.12 * c);
    QLinearGradient haze(0, 0, 0, -230);
    for (const auto& [at, stop] : {std::pair {0.0, 1.0}, {0.4, 0.55}, {0.75, 0.18}, {1.0, 0.0}})
        haze.setColorAt(at, paintColour(look.haze, f, stop));
    p.fillRect(QRectF(-340, -230, 680, 230), haze);
    p.restore();

    const auto& blobs = IntroMist::blobs();
    for (std::size_t i = 0; i < blobs.size() && i < look.glows.size(); ++i) {
        const IntroMist::Blob& b = blobs[i];
        // Drift and rise run on separate periods. Without motion a blob stays at the start of its
        // drift, half risen.
        const double e = frame.moves ? IntroMist::ease(IntroMist::pingPong(t / b.driftLeg + b.driftPhase)) : 0;
        const double r = frame.moves ? IntroMist::ease(IntroMist::pingPong(t / b.riseLeg + b.risePhase)) : 0.5;
        p.save();
        p.setOpacity(b.opacityLow + (1 - b.opacityLow) * r);
        // Transforms apply to the shape in reverse order of these calls: the unit circle is sized
        // to the blob, stretched, lifted, grown and last moved to its place. Reordering them would
        // scale the offsets too.
        p.translate(b.x + b.width / 2 + b.driftFrom.x + (b.driftTo.x - b.driftFrom.x) * e,
            b.y + b.height / 2 + b.driftFrom.y + (b.driftTo.y - b.driftFrom.y) * e);
        const double grow = 1 + (b.driftScale - 1) * e;
        p.scale(grow, grow);
        p.translate(0, b.rise * r);
        p.scale(1, 1 + (b.riseScaleY - 1) * r);
        p.scale(b.width / 2, b.height / 2);
        QRadialGradient glow(0, 0, 1);
        for (const auto& [at, stop] :
            {std::pair {0.0, 1.0}, {0.25, 0.82}, {0.5, 0.48}, {0.75, 0.17}, {1.0, 0.0}})
            glow.setColorAt(at, paintColour(look.glows[i], f, stop));
        p.setBrush(glow);
        p.drawEllipse(QRectF(-1, -1, 2, 2));
        p.restore();
    }
}

void IntroBackdrop::paintFlakes(QPainter& painter, double w, double h, const Frame& frame, double t, bool keys) const
{
    const IntroMist::Look& look = IntroMist::look(frame.dark);
    const auto& all = IntroMist::flakes();
    // The flake list is split by index: the first kSteadyFlakes follow the snow level, the rest
    // show only with the keys' glow and are a little more opaque.
    const int from = keys ? IntroMist::kSteadyFlakes : 0;
    const int to = keys ? int(all.size()) : IntroMist::kSteadyFlakes;
    const double layer = keys ? frame.keysGlow : frame.snowLevel;
    const double extra = keys ? 0.2 : 0;
    QColor snow = QColor::fromRgb(look.snow.hex);
    QPen pen(snow, 11.0 / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setBrush(Qt::NoBrush);
    for (int i = from; i < to; ++i) {
        const IntroMist::Flake& flake = all[std::size_t(i)];
        const IntroMist::FlakePlace place = IntroMist::flakePlace(flake, t, frame.moves, w, h);
        const double level = IntroMist::flakeLevel(place.x, place.y, w, h, frame.dense, layer);
        // Skips flakes too faint to see, before the cost of mapping and stroking a path.
        if (level <= 0.01)
            continue;
        // Shapes are drawn in a 24 by 24 box. The last translate runs first and puts the box's
        // centre (12, 12) at the origin, so the flake scales and turns about its middle and lands
        // centred on its place.
        QTransform transform;
        transform.translate(place.x, place.y);
        transform.rotate(12 * place.sway);
        transform.scale(flake.size / 24, flake.size / 24);
        transform.translate(-12, -12);
        // The path is transformed, not the pen: a scaled pen would vanish.
        snow.setAlphaF(float(std::clamp(level * (flake.alpha + look.snowBoost + extra), 0.0, 1.0)));
        pen.setColor(snow);
        painter.setPen(pen);
        painter.drawPath(transform.map(flakePaths_[std::size_t(flake.kind)]));
    }
}

// Needs 32-bit pixels, as each line is read as QRgb. Writing with qRgb sets alpha to 255, which
// fits because the ground is opaque.
void IntroBackdrop::applyGrain(QImage& image) const
{
    const auto& grain = IntroMist::grain();
    // 256 grain pixels span 128 points.
    const double step = 2.0 / image.devicePixelRatio();
    const int width = image.width();
    std::vector<int> columns(static_cast<std::size_t>(width));
    // Grain columns are the same for every row, so they are worked out once. The mask repeats the
    // tile: at pixel ratio 1, x = 200 gives 400 & 255 = 144.
    for (int x = 0; x < width; ++x)
        columns[std::size_t(x)] = int(x * step) & 255;
    const std::uint8_t* table = overlay_.data();
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = grain.data() + (std::size_t(int(y * step) & 255) << 8);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // One grain byte serves all three channels, so the grain shifts brightness and adds no
            // coloured specks.
            const std::size_t s = row[columns[std::size_t(x)]];
            const QRgb px = line[x];
            line[x] = qRgb(table[std::size_t(qRed(px)) * 256 + s], table[std::size_t(qGreen(px)) * 256 + s],
                table[std::size_t(qBlue(px)) * 256 + s]);
        }
    }
}

} // namespace quillet
