/*
 * Composes a still picture in layers, from back to front: colour wash, blurred smoke with the
 * glowing bed, blurred tongues, sharp embers. paint() looks the picture up by exact width, height
 * and pixel ratio, calls draw() only on a miss, and copies the result to the painter. The kept
 * pictures and the draw count are static and unguarded, so all callers must share one thread.
 * Positions and sizes in the lists are fractions of the picture, scaled by w and h here.
 */
#include "previews/wildfire_preview.h"

#include <QColor>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <list>
#include <tuple>

#include "core/fire_ramp.h"
#include "core/look_rgb.h"
#include "core/wildfire_preview_lists.h"
#include "previews/preview_blur.h"

namespace quillet {

namespace {

// Limit per side in device pixels, not points: 9000 points at a ratio of 2 make 18000 and are
// refused.
constexpr double kLargestSide = 16384;

// A colour given in linear light, encoded for the painter's sRGB blending.
QColor linear(const LookRgb& c, double opacity = 1)
{
    const LookRgb e = FireRamp::encode(c);
    return QColor::fromRgbF(float(e.red), float(e.green), float(e.blue), float(std::clamp(opacity, 0.0, 1.0)));
}

// The finite checks also keep NaN and infinity away from the int conversions that follow. A side
// of 0.4 points at a ratio of 2 is 0.8 pixels and is refused.
bool drawable(double w, double h, double dpr)
{
    return std::isfinite(w) && std::isfinite(h) && std::isfinite(dpr) && dpr > 0 && w * dpr >= 1 && h * dpr >= 1
        && w * dpr <= kLargestSide && h * dpr <= kLargestSide;
}

// A layer at one pixel per point with room for its blur, painted in points.
class BlurredLayer {
public:
    // The margin takes in three sigmas of blur plus a pixel: a sigma of 6 gives 19 on each side.
    // margin_ has to stay declared before image_, whose size is computed from it.
    BlurredLayer(double w, double h, double sigma)
        : w_(w), h_(h), sigma_(sigma), margin_(int(std::ceil(3 * sigma)) + 1),
          image_(int(std::ceil(w)) + 2 * margin_, int(std::ceil(h)) + 2 * margin_, QImage::Format_ARGB32_Premultiplied)
    {
        image_.fill(0);
    }
    bool isNull() const { return image_.isNull(); }
    QImage& image() { return image_; }
    void begin(QPainter& p)
    {
        p.begin(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Callers paint with the picture's own corner at (0, 0); the margin around it stays
        // reachable at negative coordinates.
        p.translate(margin_, margin_);
    }
    // End the painter from begin() first, since the blur works on the image itself. It blurs in
    // place, so a layer is drawn once only.
    void drawInto(QPainter& target)
    {
        PreviewBlur::apply(image_, sigma_);
        target.drawImage(QRectF(0, 0, w_, h_), image_, QRectF(margin_, margin_, w_, h_));
    }

private:
    double w_, h_, sigma_;
    int margin_;
    QImage image_;
};

// `width` is half the base, as a tongue reaches b to either side of x. With h = 100, a baseline of
// 1 and a height of 0.4, the base is at y = 100, the tip at 60 and both control points at 80. The
// gradient runs from base to tip.
void drawTongues(QPainter& p, const WildfirePreviewLists::Row& row, double w, double h, const FireRamp& ramp)
{
    const double y0 = row.baseline * h;
    for (const auto& tongue : row.tongues) {
        const double x = tongue.x * w, b = tongue.width * w, tip = y0 - tongue.height * h;
        QPainterPath path;
        path.moveTo(x - b, y0);
        path.quadTo(x - 0.9 * b, (y0 + tip) / 2, x, tip);
        path.quadTo(x + 0.9 * b, (y0 + tip) / 2, x + b, y0);
        path.closeSubpath();
        QLinearGradient fill(x, y0, x, tip);
        fill.setColorAt(0, linear(ramp.colour(1)));
        fill.setColorAt(0.5, linear(ramp.colour(0.75)));
        fill.setColorAt(1, linear(ramp.colour(0.45), 0.6));
        p.fillPath(path, fill);
    }
}

struct Kept {
    double w, h, dpr;
    QImage image;
};

std::list<Kept>& kept()
{
    static std::list<Kept> pictures; // most recent first
    return pictures;
}

int& drawCount()
{
    static int count = 0;
    return count;
}

} // namespace

QImage WildfirePreview::draw(QSizeF size, qreal dpr)
{
    return draw(size, dpr, FireRamp::shared(), WildfirePreviewLists::shared());
}

QImage WildfirePreview::draw(
    QSizeF size, qreal dpr, const FireRamp& ramp, const WildfirePreviewLists& lists)
{
    const double w = size.width(), h = size.height();
    if (!drawable(w, h, dpr))
        return {};
    QImage out(int(std::ceil(w * dpr)), int(std::ceil(h * dpr)), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    // Counted after the early returns, so refused sizes do not show up in draws().
    ++drawCount();
    // Set before the painter is opened, so that everything below is given in points.
    out.setDevicePixelRatio(dpr);
    out.fill(0);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);

    QLinearGradient wash(0, 0, 0, h);
    wash.setColorAt(0, linear({0.2, 0.075, 0.012}, 0.93));
    wash.setColorAt(0.55, linear({0.3, 0.11, 0.016}, 0.9));
    wash.setColorAt(1, linear({0.55, 0.19, 0.025}, 0.9));
    p.fillRect(QRectF(0, 0, w, h), wash);

    BlurredLayer smoke(w, h, 0.06 * h);
    if (!smoke.isNull()) {
        QPainter s;
        smoke.begin(s);
        s.setBrush(linear({0.06, 0.025, 0.008}, 0.55));
        for (const auto& b : lists.smoke)
            s.drawEllipse(QRectF(b.x * w, b.y * h, b.width * w, b.height * h));
        s.setBrush(linear(ramp.colour(0.7), 0.5));
        // Centred on the bottom edge (0.8 h plus half of 0.4 h) and wider than the picture, so
        // only its upper half glows into view and its side ends fall outside.
        s.drawEllipse(QRectF(-0.1 * w, 0.8 * h, 1.2 * w, 0.4 * h));
        s.end();
        smoke.drawInto(p);
    }

    BlurredLayer tongues(w, h, 0.012 * h);
    if (!tongues.isNull()) {
        QPainter t;
        tongues.begin(t);
        // The back row goes first so that the front one covers it; both share one blur.
        drawTongues(t, lists.back, w, h, ramp);
        drawTongues(t, lists.front, w, h, ramp);
        t.end();
        tongues.drawInto(p);
    }

    const double r = 0.008 * h;
    for (const auto& e : lists.embers) {
        p.setBrush(linear(ramp.colour(0.85)));
        p.drawEllipse(QPointF(e.x * w, e.y * h), r, r);
    }
    return out;
}

void WildfirePreview::paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment&)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const double w = picture.width(), h = picture.height();
    if (!drawable(w, h, dpr))
        return;
    auto& pictures = kept();
    auto found = std::find_if(pictures.begin(), pictures.end(),
        [&](const Kept& k) { return std::tie(k.w, k.h, k.dpr) == std::tie(w, h, dpr); });
    if (found == pictures.end()) {
        QImage image = draw(picture.size(), dpr);
        // A failed draw is not kept, so the next paint tries again.
        if (image.isNull())
            return;
        // New pictures enter at the front, so the one popped is the least recently used: with four
        // kept, a fifth size drops the size unused for longest.
        pictures.push_front({w, h, dpr, std::move(image)});
        if (pictures.size() > std::size_t(keptSizes))
            pictures.pop_back();
    } else {
        // Moves the entry to the front without copying its image. In both branches the wanted
        // picture is then at the front.
        pictures.splice(pictures.begin(), pictures, found);
    }
    painter.drawImage(picture.topLeft(), pictures.front().image);
}

int WildfirePreview::keptCount() { return int(kept().size()); }

int WildfirePreview::draws() { return drawCount(); }

// Leaves the count of draws() as it is.
void WildfirePreview::clearKept() { kept().clear(); }

} // namespace quillet
