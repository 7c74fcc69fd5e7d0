// Paints, once per surface, every picture the drawn rain shows: one per drop,
// the 256-point mist tile, and for each drop that slides the film its trail
// leaves and the mask of the clean path it wipes through the mist. Pictures
// are painted at the screen's pixels per point and only moved, cropped and
// faded afterwards. Plain images and painters: safe on any one thread.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <memory>
#include <utility>
#include <vector>

#include "core/rain_on_glass.h"
#include "core/rain_picture_geometry.h"
#include "core/screen_info.h"

class QPainter;

namespace quillet {

class RainOnGlassPaint {
public:
    RainOnGlassPaint() = delete;

    // A picture and where it goes, in points, relative to an anchor the
    // caller knows; a null image when it could not be painted.
    struct Placed {
        QImage image;
        Rect box;
    };

    // A cleared alpha-only or premultiplied colour picture of `rect` at
    // `scale`; null when a side comes to less than one pixel or the
    // picture would be absurdly large.
    static QImage context(bool alphaOnly, const Rect& rect, double scale);
    // Sets `painter` on such a picture to draw in points, y down, with the
    // rectangle's top-left corner at the picture's.
    static void drawInPoints(QPainter& painter, const Rect& rect, double scale);

    // One drop filling `rect` (points), clipped to its outline.
    static void paintDrop(QPainter& painter, const RainOnGlass::DropShape& shape, const QRectF& rect, double scale);
    // The drop in a picture 5 points larger on every side: its centre is at
    // (w / 2 + 5, h / 2 + 5) points.
    static QImage dropPicture(const RainOnGlass::Drop& drop, double scale);
    // 197 tiny drops on a 256-point tile that joins without a seam.
    static QImage mistTile(double scale);
    // The same tile for every screen of that scale in this process.
    static std::shared_ptr<const QImage> sharedMistTile(double scale);
    static const std::vector<RainOnGlass::DropShape>& speckShapes();

    // The soft dark film behind a drop, `length` points long from its centre.
    static Placed film(const RainOnGlass::Trail& trail, double dropWidth, double length, RainOnGlass::Point anchor,
        double scale);
    // The alpha mask of the path a drop wipes through the mist.
    static Placed cleanPath(const RainOnGlass::Trail& trail, double dropWidth, double length,
        RainOnGlass::Point anchor, double scale);

    static QPainterPath outlinePath(const RainOnGlass::Outline& outline);
    // The polygon and its cap wound the same way, so that they fill as one.
    static QPainterPath stripPath(const RainPictureGeometry::Strip& strip);
    // Fills the strip of these half-widths and offsets along `spine` in
    // slices of kStripRows device pixels, on a painter that draws in points
    // onto a picture of `box` at `scale`.
    static void fillStrip(QPainter& painter, const std::vector<RainPictureGeometry::SpinePoint>& spine,
        const std::vector<double>& widths, const std::vector<double>& offsets, const QColor& colour, const Rect& box,
        double scale);
    // A separable Gaussian of `sigma` pixels over an alpha-only picture, the
    // picture's edge pixels repeated beyond it.
    static void blur(QImage& alpha, double sigma);

    // A longer side than this many pixels is not painted.
    static constexpr int kLargestSide = 16384;
    // The painter hands an operation of more than about 96 spans (runs of
    // one row) to other threads in slices; for the small operations here
    // that costs more than it saves. A rectangle is one span a row, a thin
    // strip with its soft edges three.
    static constexpr int kSerialRows = 95;
    static constexpr int kStripRows = 30;
};

} // namespace quillet
