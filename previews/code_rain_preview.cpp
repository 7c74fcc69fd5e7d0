/*
 * Paints one moment of the code rain into a rectangle. The veil is filled first; then each layer's
 * cells are stamped into an offscreen premultiplied image, which is blurred and drawn over what
 * came before. The model supplies grid, cells and colours, and the mask set supplies glyph shapes
 * at the cell's pixel size.
 */
#include "previews/code_rain_preview.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/code_rain.h"
#include "core/code_rain_preview_model.h"
#include "previews/code_rain_glyph_masks.h"
#include "previews/preview_blur.h"

namespace quillet {

namespace {

using Model = CodeRainPreviewModel;

// Larger layers than this are not drawn (QImage's own limits lie beyond).
constexpr double kLargestSide = 16384;

int byteOf(double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

} // namespace

// Source-over blending by hand, with the mask's coverage as alpha. `into` must have four-byte
// premultiplied pixels, since its rows are read as QRgb.
void CodeRainPreview::stamp(
    QImage& into, const QImage& mask, int x, int y, double red, double green, double blue, double opacity)
{
    const int a = byteOf(opacity);
    if (a == 0 || mask.isNull())
        return;
    const int r = byteOf(red), g = byteOf(green), b = byteOf(blue);
    const int left = std::max(x, 0), right = std::min(x + mask.width(), into.width());
    const int top = std::max(y, 0), bottom = std::min(y + mask.height(), into.height());
    for (int py = top; py < bottom; ++py) {
        // Skips the mask columns cut off at the left: with x = -5, left is 0 and reading starts at
        // mask column 5.
        const uchar* m = mask.constScanLine(py - y) + (left - x);
        auto* out = reinterpret_cast<QRgb*>(into.scanLine(py)) + left;
        for (int px = left; px < right; ++px, ++m, ++out) {
            if (*m == 0)
                continue;
            // Adding 127 rounds to nearest: coverage 128 at a = 128 gives 16511 / 255 = 64, so 191
            // parts of the old pixel stay. Over an opaque pixel alpha comes to 64 + 191 = 255, and
            // no colour channel can exceed alpha, as premultiplied pixels require.
            const int k = (*m * a + 127) / 255; // coverage x opacity
            const int keep = 255 - k;
            const QRgb d = *out;
            *out = qRgba((r * k + qRed(d) * keep + 127) / 255, (g * k + qGreen(d) * keep + 127) / 255,
                (b * k + qBlue(d) * keep + 127) / 255, k + (qAlpha(d) * keep + 127) / 255);
        }
    }
}

void CodeRainPreview::paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment)
{
    paint(painter, picture, moment, CodeRainGlyphMasks::shared());
}

void CodeRainPreview::paint(
    QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment, const CodeRainGlyphMasks& masks)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const double w = picture.width(), h = picture.height();
    // Returns before painter.save(), so save and restore stay paired. The upper bound also keeps
    // the later conversions to int in range.
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(dpr) || !(w * dpr >= 1) || !(h * dpr >= 1)
        || w * dpr > kLargestSide || h * dpr > kLargestSide)
        return;
    const double t = std::isfinite(moment.seconds) ? std::max(moment.seconds, 0.0) : 0;

    painter.save();
    const LookRgb veil = Model::veilColour;
    painter.fillRect(picture, QColor::fromRgbF(float(veil.red), float(veil.green), float(veil.blue),
                                  float(std::clamp(CodeRain::veil(t), 0.0, 1.0))));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // With an empty mask set the veil is still painted, but no layer is.
    for (int layer = 0; layer < Model::layerCount && masks.count() > 0; ++layer) {
        const Model::Layer& look = Model::layers()[std::size_t(layer)];
        const auto grid = Model::grid(layer, w, h);
        if (!grid)
            continue;
        const auto cells = Model::cells(layer, *grid, t, masks.count());
        if (cells.empty())
            continue;
        // Blurred layers gain nothing from more than a pixel per point.
        const double scale = look.blur > 0 ? 1 : dpr;
        const double sigma = look.blur * scale;
        // Room for the blur to spread past the picture's edges instead of being cut there: a sigma
        // of 2 gives 7 pixels on each side.
        const int margin = sigma > 0 ? int(std::ceil(3 * sigma)) + 1 : 0;
        QImage image(int(std::ceil(w * scale)) + 2 * margin, int(std::ceil(h * scale)) + 2 * margin,
            QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            continue;
        image.fill(0);
        const double cell = grid->cell * scale;
        // Only the mask size is rounded to whole pixels. Positions below are rounded from the
        // exact cell, so errors don't add up: at 10.4 pixels a cell, masks are 10 wide but column
        // 10 lands at 104, not 100.
        const auto glyphs = masks.at(int(std::lround(std::max(cell, 1.0))));
        for (const Model::Cell& c : cells) {
            if (c.glyph < 0 || std::size_t(c.glyph) >= glyphs->size())
                continue;
            stamp(image, (*glyphs)[std::size_t(c.glyph)], margin + int(std::lround(c.column * cell)),
                margin + int(std::lround(c.row * cell)), c.colour.red, c.colour.green, c.colour.blue, c.opacity);
        }
        PreviewBlur::apply(image, sigma);
        // The source rectangle leaves out the margin and uses the unrounded size, so the layer
        // isn't stretched by the rounding up of the image.
        painter.drawImage(picture, image, QRectF(margin, margin, w * scale, h * scale));
    }
    painter.restore();
}

} // namespace quillet
