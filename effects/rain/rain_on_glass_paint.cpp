/*
 * Builds each picture the same way: context allocates a cleared image, drawInPoints maps points
 * onto its pixels, and the shape code then paints on it. Drops go through paintDrop, which layers
 * gradients and a blurred rim inside a clip of the outline; the mist tile repeats that for many
 * tiny drops. Films and clean paths turn a trail into a spine with half-widths and lay several
 * translucent strips through fillStrip. A picture that cannot be allocated comes back null before
 * any painter is opened on it. The only state kept between calls is the speck shapes and the mist
 * tiles by scale.
 */
#include "effects/rain/rain_on_glass_paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace quillet {

namespace {

using Stops = std::vector<std::pair<double, QColor>>;

QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, float(alpha)); }
QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

// Locations are shares of the last stop's.
void setStops(QGradient& gradient, const Stops& stops)
{
    // Needs at least one stop. Stops ending at 0.5 would be stretched so that 0.5 becomes 1; a
    // last stop of 0 divides by 1 instead of by zero.
    const double last = stops.back().first > 0 ? stops.back().first : 1;
    QGradientStops out;
    for (const auto& [at, colour] : stops)
        out.push_back({at / last, colour});
    gradient.setStops(out);
}

// Signed area of a polygon, positive when it turns clockwise on screen.
double signedArea(const std::vector<RainOnGlass::Point>& points)
{
    // Shoelace sum, the last point joined back to the first. With y down, (0,0), (1,0), (1,1)
    // gives 0.5: right, then down, is clockwise. No points give 0.
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

// A circle of four cubics, clockwise on screen when `clockwise`.
void addCircle(QPainterPath& path, QPointF centre, double r, bool clockwise)
{
    constexpr double k = 0.5522847498307936; // 4/3 (√2 − 1)
    // Negating y mirrors the circle, which reverses its winding but keeps its shape and starting
    // point.
    const double s = clockwise ? 1 : -1;
    const auto at = [&](double x, double y) { return centre + QPointF(x * r, s * y * r); };
    path.moveTo(at(1, 0));
    path.cubicTo(at(1, k), at(k, 1), at(0, 1));
    path.cubicTo(at(-k, 1), at(-1, k), at(-1, 0));
    path.cubicTo(at(-1, -k), at(-k, -1), at(0, -1));
    path.cubicTo(at(k, -1), at(1, -k), at(1, 0));
    path.closeSubpath();
}

// The light rim a drop's edge catches: the shadow of the ring around the
// drop, moved up a point (the lower edge gathers the light), blurred,
// whitened and drawn inside the drop only, as the drawing's clip is the
// outline. The ring itself is never drawn.
void paintRim(QPainter& painter, const QPainterPath& outline, const QRectF& rect, double scale)
{
    const QTransform toDevice = painter.deviceTransform();
    // The blur is 0.75 points wide whatever the scale, so the rim looks the same on every screen.
    const double sigma = 0.75 * scale;
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    // Room for the blur's full radius plus two pixels. At scale 2, sigma is 1.5, the radius 5 and
    // the margin 7 pixels.
    const QRect device = toDevice.mapRect(rect).toAlignedRect().adjusted(-radius - 2, -radius - 2, radius + 2, radius + 2);
    if (device.isEmpty())
        return;

    QPainterPath ring;
    // Odd-even filling turns the outline into a hole in the rectangle, leaving only the
    // surroundings solid. The 10 points around the drop keep the shadow solid past the margin: at
    // scale 2 that is 20 pixels against 7.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(rect.adjusted(-10, -10, 10, 10));
    ring.addPath(outline);

    QImage shadow(device.size(), QImage::Format_Alpha8);
    shadow.fill(0);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        // Points go to device pixels first, then into the shadow's own pixels; the extra `scale`
        // pixels are the one point upwards.
        p.setTransform(toDevice * QTransform::fromTranslate(-device.x(), -device.y() - scale));
        p.fillPath(ring, Qt::black);
    }
    RainOnGlassPaint::blur(shadow, sigma);
    QImage tinted(device.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < device.height(); ++y) {
        const uchar* in = shadow.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < device.width(); ++x) {
            // Equal channels are white in premultiplied form, so alpha alone sets the strength: a
            // full 255 becomes 115.
            const int v = int(std::lround(in[x] * 0.45));
            out[x] = qRgba(v, v, v, v);
        }
    }
    painter.save();
    // The tinted picture is already in device pixels, so the scale must not apply again. The clip
    // set by paintDrop stays in force and cuts away all that lies outside the drop.
    painter.resetTransform();
    painter.drawImage(device.topLeft(), tinted);
    painter.restore();
}

} // namespace

QImage RainOnGlassPaint::context(bool alphaOnly, const Rect& rect, double scale)
{
    const double w = std::ceil(scale * rect.width);
    const double h = std::ceil(scale * rect.height);
    // Written as negations so that NaN is refused too. Checking before the casts keeps both sides
    // within int.
    if (!(w >= 1) || !(h >= 1) || w > kLargestSide || h > kLargestSide)
        return {};
    QImage image(int(w), int(h), alphaOnly ? QImage::Format_Alpha8 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds uninitialised memory, and the painting blends over what is there.
    image.fill(0);
    return image;
}

void RainOnGlassPaint::drawInPoints(QPainter& painter, const Rect& rect, double scale)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter applies the later call to coordinates first, so a point is moved and then
    // scaled: with minX 10 and scale 2, x = 15 lands on pixel 10. Swapping the calls would move by
    // unscaled pixels.
    painter.scale(scale, scale);
    painter.translate(-rect.minX, -rect.minY);
}

QPainterPath RainOnGlassPaint::outlinePath(const RainOnGlass::Outline& outline)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Only the first point is used, as the start; each cubic brings its own end. An outline
    // without points gives an empty path, which as a clip lets nothing through.
    if (outline.points.empty())
        return path;
    path.moveTo(outline.points[0].x, outline.points[0].y);
    for (const auto& c : outline.cubics)
        path.cubicTo(c.control1.x, c.control1.y, c.control2.x, c.control2.y, c.end.x, c.end.y);
    path.closeSubpath();
    return path;
}

QPainterPath RainOnGlassPaint::stripPath(const RainPictureGeometry::Strip& strip)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (strip.polygon.size() >= 2) {
        path.moveTo(strip.polygon[0].x, strip.polygon[0].y);
        for (std::size_t i = 1; i < strip.polygon.size(); ++i)
            path.lineTo(strip.polygon[i].x, strip.polygon[i].y);
        path.closeSubpath();
    }
    // The cap is drawn as a circle from its width alone; its height is not read.
    if (strip.cap && strip.cap->width > 0) {
        const double r = strip.cap->width / 2;
        const QPointF centre(strip.cap->minX + r, strip.cap->minY + r);
        // Under winding fill, opposite turns would cancel where circle and polygon overlap and
        // leave a hole, so the circle follows the polygon's sign. Without a polygon the area is 0
        // and the circle goes clockwise.
        addCircle(path, centre, r, signedArea(strip.polygon) >= 0);
    }
    return path;
}

void RainOnGlassPaint::paintDrop(
    QPainter& painter, const RainOnGlass::DropShape& shape, const QRectF& r, double scale)
{
    const QPainterPath outline
        = outlinePath(RainOnGlass::outline(shape, Rect {r.x(), r.y(), r.width(), r.height()}));
    painter.save();
    painter.setPen(Qt::NoPen);
    // Every layer below relies on this clip, as they fill rectangles and circles that run past the
    // outline. The closing restore lifts it.
    painter.setClipPath(outline, Qt::IntersectClip);

    // Edge darkening: an elliptic gradient that keeps its last colour beyond.
    {
        QRadialGradient g(QPointF(0, 0), 1);
        g.setSpread(QGradient::PadSpread);
        setStops(g, {{0, black(0)}, {0.6, black(0)}, {0.88, black(0.18)}, {1, black(0.3)}});
        painter.save();
        // A unit circle stretched to half the width and 0.56 of the height, so its top touches the
        // drop's top while its lower end falls below the drop. On the centre line the bottom edge
        // is at 0.44 / 0.56 = 0.79 of the radius, for an alpha of about 0.12 against 0.3 at the
        // top.
        painter.translate(r.center().x(), r.top() + 0.56 * r.height());
        painter.scale(0.5 * r.width(), 0.56 * r.height());
        painter.fillRect(QRectF(-3, -3, 6, 6), g);
        painter.restore();
    }
    // Top shade.
    {
        QLinearGradient g(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        // The last stop looks idle but keeps 0.45 a share of the full height: setStops divides by
        // the last location, so without it the shade would stretch to the bottom.
        setStops(g, {{0, black(0.16)}, {0.45, black(0)}, {1, black(0)}});
        painter.fillRect(r, g);
    }
    // Gradients that stop at their radius fill only their circle.
    const auto disc = [&](QPointF centre, double radius, const Stops& stops) {
        if (!(radius > 0))
            return;
        QRadialGradient g(centre, radius);
        setStops(g, stops);
        painter.setBrush(g);
        painter.drawEllipse(centre, radius, radius);
    };
    disc({r.center().x(), r.top() + 0.8 * r.height()}, 0.38 * r.width(), {{0, white(0.3)}, {1, white(0)}});
    // The highlight never gets smaller than 0.7 points in radius, which takes over below a width
    // of about 5.4 points: a 4-point drop would otherwise get 0.52.
    disc({r.left() + 0.36 * r.width(), r.top() + 0.27 * r.height()}, std::max(0.13 * r.width(), 0.7),
        {{0, white(0.9)}, {0.35, white(0.54)}, {1, white(0)}});
    paintRim(painter, outline, r, scale);
    painter.restore();
}

QImage RainOnGlassPaint::dropPicture(const RainOnGlass::Drop& drop, double scale)
{
    const double w = drop.frame.width, h = drop.frame.height;
    const Rect rect {0, 0, w + 10, h + 10};
    QImage image = context(false, rect, scale);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    drawInPoints(painter, rect, scale);
    paintDrop(painter, drop.shape, QRectF(5, 5, w, h), scale);
    return image;
}

// Built once, on the first call; C++ makes that initialisation safe between threads, and the
// reference stays valid afterwards. Fixed seeds give the same eight shapes in every run.
const std::vector<RainOnGlass::DropShape>& RainOnGlassPaint::speckShapes()
{
    static const std::vector<RainOnGlass::DropShape> shapes = [] {
        std::vector<RainOnGlass::DropShape> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(RainOnGlass::DropShape::make(9000 + i, 4));
        return out;
    }();
    return shapes;
}

QImage RainOnGlassPaint::mistTile(double scale)
{
    const Rect rect {0, 0, RainOnGlass::kMistTile, RainOnGlass::kMistTile};
    QImage image = context(false, rect, scale);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    drawInPoints(painter, rect, scale);
    const auto& shapes = speckShapes();
    const auto beads = RainOnGlass::mistSpecks();
    for (std::size_t i = 0; i < beads.size(); ++i) {
        // The shapes are reused in turn: bead 8 has the shape of bead 0 again, at its own size.
        const RainOnGlass::DropShape& shape = shapes[i % shapes.size()];
        const double w = beads[i].width, h = w * shape.aspect;
        for (const auto& at : RainPictureGeometry::tileCopies(beads[i].centre.x, beads[i].centre.y, w + 4))
            paintDrop(painter, shape, QRectF(at.x - w / 2, at.y - h / 2, w, h), scale);
    }
    return image;
}

std::shared_ptr<const QImage> RainOnGlassPaint::sharedMistTile(double scale)
{
    static std::mutex mutex;
    static std::map<double, std::shared_ptr<const QImage>> tiles;
    // Held while painting: a second screen of the scale waits for the first.
    const std::lock_guard lock(mutex);
    // Keyed by the exact scale and never removed, so a tile lives as long as the process. The
    // pointer returned is never null, but the image behind it is when the tile could not be
    // painted.
    auto& tile = tiles[scale];
    if (!tile)
        tile = std::make_shared<const QImage>(mistTile(scale));
    return tile;
}

RainOnGlassPaint::Placed RainOnGlassPaint::film(const RainOnGlass::Trail& trail, double dropWidth, double length,
    RainOnGlass::Point anchor, double scale)
{
    using G = RainPictureGeometry;
    const auto spine = G::spine(trail, length);
    const auto widths = G::filmHalfWidths(trail, spine, dropWidth);
    // Aligning the box to device pixels around the anchor lets the picture be placed without
    // resampling.
    const Rect box = G::pixelAligned(G::filmRect(spine, widths), anchor, scale);
    QImage image = context(false, box, scale);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    drawInPoints(painter, box, scale);
    const std::vector<double> none(spine.size(), 0);
    // Six dark passes that together reach 0.07 where they all overlap.
    for (int j = 0; j < 6; ++j) {
        // Each pass is narrower, from the full half-width down to a sixth of it, so darkness
        // builds towards the spine: one pass at the rim, six in the middle, where 1 − (1 −
        // 0.012022)^6 = 0.07.
        std::vector<double> w(widths);
        for (double& v : w)
            v *= 1 - j / 6.0;
        fillStrip(painter, spine, w, none, black(0.012022263576497605), box, scale);
    }
    // A faint light edge on its left.
    for (int k = 0; k < 3; ++k) {
        std::vector<double> w(widths), offsets(widths);
        for (std::size_t i = 0; i < w.size(); ++i) {
            // For a film half-width of 10 the three strips have half-widths 4, 2.67 and 1.33, all
            // centred 3 off the spine. Where they overlap, the white adds up to about 0.05.
            w[i] *= 0.4 * (1 - k / 3.0);
            offsets[i] *= -0.3;
        }
        fillStrip(painter, spine, w, offsets, white(1.0 / 60), box, scale);
    }
    // The painter must let go of the image before it is moved out.
    painter.end();
    return {std::move(image), box};
}

RainOnGlassPaint::Placed RainOnGlassPaint::cleanPath(const RainOnGlass::Trail& trail, double dropWidth,
    double length, RainOnGlass::Point anchor, double scale)
{
    using G = RainPictureGeometry;
    const auto spine = G::spine(trail, length);
    const auto widths = G::cleanHalfWidths(trail, spine, dropWidth);
    const Rect box = G::pixelAligned(G::cleanRect(spine, widths), anchor, scale);
    QImage image = context(true, box, scale);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    drawInPoints(painter, box, scale);
    const std::vector<double> none(spine.size(), 0);
    // The fringe is 0.75 points wider on each side at half alpha; the full-alpha strip covers its
    // middle, which leaves a soft step at the path's edges.
    std::vector<double> fringe(widths);
    for (double& v : fringe)
        v += 0.75;
    fillStrip(painter, spine, fringe, none, black(0.5), box, scale);
    fillStrip(painter, spine, widths, none, black(1), box, scale);
    painter.end();
    return {std::move(image), box};
}

void RainOnGlassPaint::fillStrip(QPainter& painter, const std::vector<RainPictureGeometry::SpinePoint>& spine,
    const std::vector<double>& widths, const std::vector<double>& offsets, const QColor& colour, const Rect& box,
    double scale)
{
    using G = RainPictureGeometry;
    // Going by the shortest list keeps every index valid when the lengths differ.
    const std::size_t n = std::min({spine.size(), widths.size(), offsets.size()});
    if (n == 0)
        return;
    double reach = 0;
    for (std::size_t i = 0; i < n; ++i)
        reach = std::max(reach, std::abs(offsets[i]) + widths[i]);
    // Each slice fills the part of the strip near its rows; its clip keeps
    // the part's cut ends out.
    const double rows = kStripRows / scale;
    // How far from its rows a slice looks for spine points, so that wide parts centred outside
    // still reach in. With reach 4 at scale 2, the slice from 15 to 30 points takes spine points
    // from y = 8 to 37.
    const double margin = reach + 3;
    std::size_t first = 0;
    // Thirty rows at up to three spans each make 90, which stays under the painter's threading
    // limit. `first` only moves forward, so the spine has to run from top to bottom.
    for (double top = box.minY; top < box.maxY(); top += rows) {
        const double bottom = top + rows;
        while (first < n && spine[first].point.y < top - margin)
            ++first;
        std::size_t last = first;
        while (last < n && spine[last].point.y <= bottom + margin)
            ++last;
        if (last == first)
            continue;
        const auto part = [&](const std::vector<double>& v) {
            return std::vector<double>(v.begin() + std::ptrdiff_t(first), v.begin() + std::ptrdiff_t(last));
        };
        const std::vector<G::SpinePoint> piece(spine.begin() + std::ptrdiff_t(first), spine.begin() + std::ptrdiff_t(last));
        G::Strip strip = G::strip(piece, part(widths), part(offsets));
        // The cap belongs to the spine's first point. A later piece begins at a cut, where a cap
        // would add a round blob inside the strip.
        if (first > 0)
            strip.cap.reset();
        painter.save();
        // Slices meet without overlapping, so a translucent colour is laid only once on each row;
        // they are whole device rows high, so no soft seam shows. The restore is needed because
        // the next clip would otherwise intersect this one and come out empty.
        painter.setClipRect(QRectF(box.minX, top, box.width, rows), Qt::IntersectClip);
        painter.fillPath(stripPath(strip), colour);
        painter.restore();
    }
}

void RainOnGlassPaint::blur(QImage& alpha, double sigma)
{
    if (alpha.isNull() || alpha.format() != QImage::Format_Alpha8 || !(sigma > 0))
        return;
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<double> kernel(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[std::size_t(i + radius)] = std::exp(-double(i * i) / (2 * sigma * sigma));
        sum += kernel[std::size_t(i + radius)];
    }
    // Weights that sum to 1 keep flat areas as they were: a solid 255 stays 255.
    for (double& k : kernel)
        k /= sum;
    const int w = alpha.width(), h = alpha.height();
    // Holds the horizontal pass unrounded, so rounding happens once, at the end. The vertical pass
    // reads only from here, which is why it can write back into the same image.
    std::vector<double> rows(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar* in = alpha.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = -radius; i <= radius; ++i)
                v += kernel[std::size_t(i + radius)] * in[std::clamp(x + i, 0, w - 1)];
            rows[std::size_t(y) * std::size_t(w) + std::size_t(x)] = v;
        }
    }
    for (int y = 0; y < h; ++y) {
        uchar* out = alpha.scanLine(y);
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = -radius; i <= radius; ++i)
                v += kernel[std::size_t(i + radius)] * rows[std::size_t(std::clamp(y + i, 0, h - 1)) * std::size_t(w) + std::size_t(x)];
            out[x] = uchar(std::clamp(std::lround(v), 0L, 255L));
        }
    }
}

} // namespace quillet
