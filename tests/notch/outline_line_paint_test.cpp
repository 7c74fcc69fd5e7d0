/*
 * Checks the Qt side of the outline line by results: the gradient is painted into a one-pixel-high
 * image and read back, and the painter path is measured against the OutlinePath it came from.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/line_colours.h"
#include "core/notch_geometry.h"
#include "notch/outline_line_paint.h"

namespace quillet {
namespace {

TEST(OutlineLinePaintTest, AOneColourSpanIsOpaqueFromItsStartAndClearAtTheEdge)
{
    const LineColours::RGB blue {0x2F / 255.0, 0x6B / 255.0, 1};
    // On 200 pixels the colour is full from 40 to 160 and fades to clear at 20 and 180. Pixel 30
    // lies midway in the fade, so its alpha only has to be clearly between the two.
    const auto stops = LineColours::spanStops({{blue, 1, 0}}, 0.2, 0.8, 0.1, 0.9);
    QImage image(200, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), OutlineLinePaint::gradient(stops, QRectF(0, 0, 200, 1)));
    }
    const auto alphaAt = [&](int x) { return qAlpha(image.pixel(x, 0)); };
    EXPECT_EQ(alphaAt(0), 0);
    EXPECT_EQ(alphaAt(10), 0);
    EXPECT_GE(alphaAt(41), 250); // from start ...
    EXPECT_GE(alphaAt(100), 250);
    EXPECT_GE(alphaAt(159), 250); // ... to end
    EXPECT_LE(alphaAt(199), 3);
    EXPECT_GT(alphaAt(30), 40);
    EXPECT_LT(alphaAt(30), 215);
    const QColor middle = image.pixelColor(100, 0);
    EXPECT_NEAR(middle.red(), 0x2F, 2);
    EXPECT_NEAR(middle.green(), 0x6B, 2);
    EXPECT_EQ(middle.blue(), 255);
}

TEST(OutlineLinePaintTest, ThePainterPathFollowsTheOutline)
{
    NotchGeometry geometry;
    geometry.bodySize = {150, 30};
    const IslandShape shape(0, 159, {440, 160}, geometry);
    const QRectF bounds(0, 0, 536, 208);
    const OutlinePath path = OutlineLinePaint::path(shape, bounds, 3, 1, 40);
    const QPainterPath drawn = OutlineLinePaint::painterPath(path, bounds);
    // Qt's own measure of the same path agrees with ours.
    EXPECT_NEAR(drawn.length(), path.length(OutlineLinePaint::rect(bounds)), 0.5);
    const auto f = path.frame(OutlineLinePaint::rect(bounds));
    EXPECT_DOUBLE_EQ(drawn.boundingRect().bottom(), f.bottom);
    // The line runs 40 beyond the ear, the last argument given to path().
    EXPECT_DOUBLE_EQ(drawn.boundingRect().left(), f.left - f.earRadius - 40);
}

} // namespace
} // namespace quillet
