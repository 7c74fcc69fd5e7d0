/*
 * Holds the layers' levels and images and combines them only when painting; the setters store a
 * value and ask for a repaint. Scaled pixmaps are made by the first paint that needs them and
 * dropped when their image or the widget's size changes. The source images are kept, so each
 * rescale starts from the full picture.
 */
#include "cover/break_cover_backdrop.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// Opacities are kept as 32-bit floats, so a change below that grain is none.
double asFloat(double value) { return double(float(std::clamp(value, 0.0, 1.0))); }

// The part of `image` that, scaled up, just covers `target` (aspect fill).
QRect aspectFillSource(const QSize& image, const QSizeF& target)
{
    // The larger ratio leaves no gap on either axis, and the excess is cut equally from both
    // sides: 1600 × 1000 into 1000 × 1000 gives scale 1 and the middle 1000 columns, from x = 300.
    const double scale = std::max(target.width() / image.width(), target.height() / image.height());
    const double w = target.width() / scale;
    const double h = target.height() / scale;
    // Rounding outwards can reach a pixel past the image, and copying from there would bring in
    // blank pixels, hence the intersection.
    return QRectF((image.width() - w) / 2, (image.height() - h) / 2, w, h).toAlignedRect() & QRect(QPoint(), image);
}

} // namespace

BreakCoverBackdrop::BreakCoverBackdrop(const LookRgb& tone, bool reduceTransparency,
    std::optional<BreakCoverBlurKind> kind, QWidget* parent, const LookTable& look)
    : QWidget(parent),
      tone_(QColor::fromRgbF(float(tone.red), float(tone.green), float(tone.blue))),
      wallpaperMost_(look.wallpaperMostValue())
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    if (kind == BreakCoverBlurKind::system && !reduceTransparency)
        addSystemBlur();
}

void BreakCoverBackdrop::addSystemBlur()
{
    // X11 has no live blur of what lies behind a window, so the system kind
    // does what Reduce Transparency does: the tone stands in for the blur,
    // at the blur level.
    hasSystemBlur_ = true;
}

void BreakCoverBackdrop::setLevels(double blur, double wallpaper, double tone)
{
    bool dirty = false;
    // Measured from the level last shown, not the last one given, so small moves add up: from 0.5,
    // a call with 0.501 is skipped but a following 0.503 is taken. The initial -1 lets a first
    // level of 0 through.
    if (hasSystemBlur_ && std::abs(blur - shownBlur_) > kBlurRedrawStep) {
        shownBlur_ = blur;
        dirty = true;
    }
    // Stores the opacity even while its layer has no image, so an image set later appears at the
    // right level; only the repaint is spared.
    const auto set = [&dirty](double& field, double value, bool shows) {
        value = asFloat(value);
        if (value == field)
            return;
        field = value;
        dirty = dirty || shows;
    };
    set(plainOpacity_, blur, !plain_.isNull());
    set(wallpaperOpacity_, wallpaper * wallpaperMost_, !wallpaper_.isNull());
    set(toneOpacity_, tone, true);
    if (dirty)
        update();
}

void BreakCoverBackdrop::setPlain(const QImage& image)
{
    plain_ = image;
    // The cache check compares sizes only, so without this a new image would go on showing the old
    // picture.
    plainFilled_ = {};
    update();
}

void BreakCoverBackdrop::setWallpaper(const QImage& image)
{
    wallpaper_ = image;
    wallpaperFilled_ = {};
    update();
}

void BreakCoverBackdrop::setStill(const QImage& image)
{
    still_ = image;
    stillFilled_ = {};
    update();
}

void BreakCoverBackdrop::setWindowFade(double fade)
{
    fade = asFloat(fade);
    if (fade == windowFade_)
        return;
    windowFade_ = fade;
    update();
}

void BreakCoverBackdrop::resizeEvent(QResizeEvent* event)
{
    plainFilled_ = {};
    wallpaperFilled_ = {};
    stillFilled_ = {};
    QWidget::resizeEvent(event);
}

// The image must not be null, since its size is a divisor; the paint code tests that first.
const QPixmap& BreakCoverBackdrop::filled(const QImage& image, QPixmap& cache) const
{
    const double ratio = devicePixelRatioF();
    // Works in device pixels: an 800 × 600 widget at ratio 2 needs 1600 × 1200. The ratio set on
    // the pixmap brings it back to widget size when drawn, and a changed ratio alters this size
    // and so renews the cache.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (cache.isNull() || cache.size() != pixels) {
        const QImage part = image.copy(aspectFillSource(image.size(), QSizeF(pixels)));
        cache = QPixmap::fromImage(part.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        cache.setDevicePixelRatio(ratio);
    }
    return cache;
}

void BreakCoverBackdrop::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QRect all = rect();
    // Comes before any opacity is set on the painter, which is what keeps it opaque during a fade.
    if (!still_.isNull())
        painter.drawPixmap(0, 0, filled(still_, stillFilled_));

    const auto layer = [&](double opacity, const auto& draw) {
        opacity *= windowFade_;
        // Returning here also spares scaling a picture for a layer nobody would see.
        if (opacity <= 0)
            return;
        painter.setOpacity(opacity);
        draw();
    };
    if (hasSystemBlur_)
        layer(std::max(shownBlur_, 0.0), [&] { painter.fillRect(all, tone_); });
    if (!plain_.isNull())
        layer(plainOpacity_, [&] { painter.drawPixmap(0, 0, filled(plain_, plainFilled_)); });
    if (!wallpaper_.isNull())
        layer(wallpaperOpacity_, [&] { painter.drawPixmap(0, 0, filled(wallpaper_, wallpaperFilled_)); });
    layer(toneOpacity_, [&] { painter.fillRect(all, tone_); });
}

} // namespace quillet
