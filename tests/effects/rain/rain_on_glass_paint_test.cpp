/*
 * Checks the separate pictures that the rain is put together from: drops, films, wiping masks, the
 * mist tile and the blur. Pictures are made from fixed seeds and read back pixel by pixel at
 * places worked out from the model's geometry, so the tests tie the drawing to the shapes it is
 * meant to follow. Films and masks come with a box measured from the drop's anchor, and
 * subtracting that box's corner and multiplying by the scale turns a point on the trail into a
 * pixel. Some pictures are also saved to be looked at.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>

#include "core/rain_on_glass.h"
#include "core/rain_picture_geometry.h"
#include "effects/rain/rain_on_glass_paint.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using P = RainOnGlassPaint;
using G = RainPictureGeometry;

int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

// For a person to look at: the picture over a blue-grey ground, enlarged.
void saveOnGround(const QImage& picture, const QString& name, int times = 1)
{
    QImage out(picture.size() * times, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(70, 96, 120));
    QPainter painter(&out);
    painter.drawImage(out.rect(), picture);
    painter.end();
    testing::saveRender(out, name);
}

// The fixed seed gives the same outline each time, and the height follows from the shape's own
// aspect.
RainOnGlass::Drop dropOfSize(double w)
{
    RainOnGlass::Drop drop;
    drop.shape = RainOnGlass::DropShape::make(12345, w);
    drop.frame = {100, 200, w, w * drop.shape.aspect};
    return drop;
}

// A sliding drop of the reference screen and its trail.
std::pair<RainOnGlass::Drop, RainOnGlass::Trail> slidingDrop()
{
    for (const RainOnGlass::Drop& d : RainOnGlass::makeDrops(7, 1512, 982)) {
        const RainOnGlass::Trail t = RainOnGlass::trail(d, 982);
        // The drop must be wide enough to leave a measurable trail, and slide further than 200
        // points so that the long strips have room.
        if (t.moves() && d.frame.width > 12 && t.slide.lastDepth() > 200)
            return {d, t};
    }
    // The ASSERT macros return without a value and cannot be used in a function that returns one,
    // so the failure is recorded and an empty pair goes back.
    ADD_FAILURE() << "no sliding drop";
    return {};
}

TEST(RainPaint, PicturesAreNoneWithoutPixelsAndClearOtherwise)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(P::context(false, {0, 0, 0, 10}, 2).isNull());
    EXPECT_TRUE(P::context(true, {0, 0, 10, -1}, 2).isNull());
    EXPECT_TRUE(P::context(false, {0, 0, 10, 10}, 0).isNull());
    EXPECT_TRUE(P::context(false, {0, 0, nan, 10}, 1).isNull());
    EXPECT_TRUE(P::context(false, {0, 0, 1e6, 10}, 1).isNull());
    // Sizes round up, so a thin picture keeps a pixel: 0.3 * 2 = 0.6 gives 1, and 10 * 2 gives 20.
    const QImage thin = P::context(false, {3, 4, 0.3, 10}, 2);
    EXPECT_EQ(thin.size(), QSize(1, 20));
    const QImage mask = P::context(true, {0, 0, 10.2, 3}, 1.5);
    EXPECT_EQ(mask.format(), QImage::Format_Alpha8);
    // 10.2 * 1.5 = 15.3 gives 16, and 3 * 1.5 = 4.5 gives 5.
    EXPECT_EQ(mask.size(), QSize(16, 5));
    const QImage colour = P::context(false, {0, 0, 4, 4}, 1);
    EXPECT_EQ(colour.format(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds whatever was in its memory, so the picture has to be cleared before
    // anything is drawn on it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(colour.pixel(x, y), 0u);
    RainOnGlass::Drop none = dropOfSize(0);
    // The picture has 5 points of margin on each side, so a width of 0 would still leave 10
    // points. With -12 the total is -2 and no picture can be made.
    none.frame.width = -12;
    EXPECT_TRUE(P::dropPicture(none, 1).isNull());
}

TEST(RainPaint, ADropIsLitAboveLeftAndAtItsLowerRimAndClearWhereNoShadeReaches)
{
    constexpr double s = 2;
    RainOnGlass::Drop drop = dropOfSize(20);
    drop.frame.height = 24;
    const QImage picture = P::dropPicture(drop, s);
    // (20 + 2 * 5) * 2 = 60 and (24 + 2 * 5) * 2 = 68. The outline's own box therefore starts at
    // pixel 10, and pixel (12, 12) below is inside that box but outside the rounded outline.
    ASSERT_EQ(picture.size(), QSize(60, 68));
    saveOnGround(picture, QStringLiteral("rain_drop"), 6);

    // Outside the outline: nothing.
    for (QPoint corner : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 67), QPoint(59, 67), QPoint(12, 12)})
        EXPECT_EQ(alphaAt(picture, corner.x(), corner.y()), 0) << corner.x() << "," << corner.y();

    // The highlight: near white, well covered.
    const QPoint highlight(int((5 + 0.36 * 20) * s), int((5 + 0.27 * 24) * s));
    // Pixel (24, 22): (5 + 7.2) * 2 = 24.4 and (5 + 6.48) * 2 = 22.96, both cut down to whole
    // numbers.
    const QRgb lit = picture.pixel(highlight);
    EXPECT_GT(qAlpha(lit), 200);
    EXPECT_GT(qRed(lit), 200);

    // Past every gradient's reach inside the drop, the picture stays clear:
    // the circular glows end at their radius instead of carrying on.
    int most = 0;
    // Looks at the nine pixels around (38, 31), so a single clear pixel cannot pass by chance.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            most = std::max(most, alphaAt(picture, int((5 + 0.7 * 20) * s) + dx, int((5 + 0.45 * 24) * s) + dy));
    EXPECT_LE(most, 2);

    // The rim catches light along the lower edge more than along the top.
    const int column = int((5 + 10) * s);
    // The first and last inked rows in the middle column, x = 30, give the drop's upper and lower
    // edge as drawn.
    int first = -1, last = -1;
    for (int y = 0; y < picture.height(); ++y)
        if (alphaAt(picture, column, y) > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    ASSERT_GE(first, 0);
    int top = 0, bottom = 0;
    for (int k = 0; k < 3; ++k) {
        // Takes the brightest of three pixels going inwards from each edge, since the outermost
        // one may be only partly covered.
        top = std::max(top, qRed(picture.pixel(column, first + k)));
        bottom = std::max(bottom, qRed(picture.pixel(column, last - k)));
    }
    EXPECT_GT(bottom, top + 10);
}

TEST(RainPaint, TheSamePicturesComeOutEveryTime)
{
    const RainOnGlass::Drop drop = dropOfSize(13);
    EXPECT_EQ(P::dropPicture(drop, 1.5), P::dropPicture(drop, 1.5));
    const auto [sliding, trail] = slidingDrop();
    const RainOnGlass::Point anchor {sliding.frame.midX(), sliding.frame.minY + sliding.frame.height / 2};
    EXPECT_EQ(P::film(trail, sliding.frame.width, 300, anchor, 1).image,
        P::film(trail, sliding.frame.width, 300, anchor, 1).image);
    EXPECT_EQ(P::cleanPath(trail, sliding.frame.width, 300, anchor, 1).image,
        P::cleanPath(trail, sliding.frame.width, 300, anchor, 1).image);
    const QImage tile = P::mistTile(1);
    EXPECT_EQ(tile, P::mistTile(1));
    EXPECT_EQ(*P::sharedMistTile(1), tile);
    // Compares the pointers, not the pixels: asking twice for the same scale must hand out the
    // same shared tile.
    EXPECT_EQ(P::sharedMistTile(1), P::sharedMistTile(1));
}

TEST(RainPaint, TheMistTileIsAFieldOfSpecksThatJoinsWithoutASeam)
{
    const QImage tile = P::mistTile(1);
    ASSERT_EQ(tile.size(), QSize(256, 256));
    saveOnGround(tile, QStringLiteral("rain_mist_tile"), 3);
    int inked = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            inked += alphaAt(tile, x, y) > 0;
    // Between 1 and 60 percent of the tile may carry ink: more than 655 of its 65536 pixels and
    // fewer than 39321.
    EXPECT_GT(inked, 256 * 256 / 100);
    EXPECT_LT(inked, 256 * 256 * 6 / 10);
    // The first speck sits on the left edge: it goes on at the right.
    const RainOnGlass::Bead first = RainOnGlass::mistSpecks()[0];
    // The check of the seam depends on this speck reaching over x = 0; with its centre further in,
    // nothing would need to go on at column 255.
    ASSERT_LT(first.centre.x, 1);
    int left = 0, right = 0;
    // Two rows either side of the speck's centre, added up, so that its uneven outline does not
    // matter.
    for (int y = int(first.centre.y) - 2; y <= int(first.centre.y) + 2; ++y) {
        left += alphaAt(tile, 0, y);
        right += alphaAt(tile, 255, y);
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_EQ(P::mistTile(2).size(), QSize(512, 512));
    EXPECT_EQ(P::speckShapes().size(), 8u);
    EXPECT_EQ(P::speckShapes()[3], RainOnGlass::DropShape::make(9003, 4));
}

TEST(RainPaint, AFilmIsAFaintDarkStreakInsideItsBoxWithAMargin)
{
    constexpr double s = 2;
    const auto [drop, trail] = slidingDrop();
    // The extra 0.3 puts the anchor off the pixel grid, so the box has to be shifted to meet it.
    const RainOnGlass::Point anchor {drop.frame.midX() + 0.3, drop.frame.minY + drop.frame.height / 2};
    const double length = 300;
    const P::Placed film = P::film(trail, drop.frame.width, length, anchor, s);
    ASSERT_FALSE(film.image.isNull());
    saveOnGround(film.image, QStringLiteral("rain_film"), 2);

    const auto spine = G::spine(trail, length);
    const auto widths = G::filmHalfWidths(trail, spine, drop.frame.width);
    const Rect strip = G::filmRect(spine, widths);
    // The box grows to the left and upwards alone; its right and lower edges stay where the strip
    // ends.
    EXPECT_LE(film.box.minX, strip.minX);
    EXPECT_LE(film.box.minY, strip.minY);
    EXPECT_NEAR(film.box.maxX(), strip.maxX(), 1e-9);
    EXPECT_NEAR(film.box.maxY(), strip.maxY(), 1e-9);
    const double left = (anchor.x + film.box.minX) * s;
    // Anchor plus box must fall on a whole pixel, or the film would be blurred when it is laid on
    // the screen.
    EXPECT_NEAR(left, std::round(left), 1e-9);
    EXPECT_EQ(film.image.width(), int(std::ceil(film.box.width * s)));

    int most = 0, dark = 0;
    for (int y = 0; y < film.image.height(); ++y)
        for (int x = 0; x < film.image.width(); ++x) {
            const QRgb p = film.image.pixel(x, y);
            most = std::max(most, qAlpha(p));
            // The colours are premultiplied, so red below a quarter of alpha means a dark pixel
            // however faint it is.
            dark += qAlpha(p) > 8 && qRed(p) * 4 < qAlpha(p);
        }
    // About 0.07 where the dark passes overlap, a little more under the light edge.
    EXPECT_GE(most, 14);
    EXPECT_LE(most, 32);
    EXPECT_GT(dark, 100);
    // Follows the trail and looks a little to the right of its middle. An opacity of 0.07 is an
    // alpha of about 18, inside the 10 to 20 allowed here.
    for (std::size_t i = 20; i < spine.size(); i += 40) {
        const double x = (spine[i].point.x + 0.2 * widths[i] - film.box.minX) * s;
        const double y = (spine[i].point.y - film.box.minY) * s;
        EXPECT_GE(alphaAt(film.image, int(x), int(y)), 10) << i;
        EXPECT_LE(alphaAt(film.image, int(x), int(y)), 20) << i;
    }
    // The margin stays clear.
    for (int y = 0; y < film.image.height(); ++y)
        EXPECT_EQ(alphaAt(film.image, 0, y), 0);
}

TEST(RainPaint, ACleanPathIsOpaqueAlongThePathWithAHalfFringe)
{
    constexpr double s = 1;
    const auto [drop, trail] = slidingDrop();
    const RainOnGlass::Point anchor {drop.frame.midX(), drop.frame.minY + drop.frame.height / 2};
    // At scale 1 the distance from the box's corner is already the pixel, so no factor appears
    // below.
    const P::Placed mask = P::cleanPath(trail, drop.frame.width, 200, anchor, s);
    ASSERT_FALSE(mask.image.isNull());
    EXPECT_EQ(mask.image.format(), QImage::Format_Alpha8);
    const auto spine = G::spine(trail, 200);
    const auto widths = G::cleanHalfWidths(trail, spine, drop.frame.width);
    // Along the path: opaque; just outside its half-width: half; beyond: clear.
    for (std::size_t i = 20; i < spine.size(); i += 20) {
        const double x = spine[i].point.x - mask.box.minX, y = spine[i].point.y - mask.box.minY;
        EXPECT_EQ(alphaAt(mask.image, int(x), int(y)), 255) << i;
        // This pixel lies across or just beyond the path's edge, where the fringe should be about
        // half covered; the wide limits allow for where the edge falls within the pixel.
        const int fringe = alphaAt(mask.image, int(std::floor(x + widths[i] + 0.4)), int(y));
        EXPECT_GT(fringe, 40) << i;
        EXPECT_LT(fringe, 215) << i;
        EXPECT_EQ(alphaAt(mask.image, int(std::floor(x + widths[i] + 2)), int(y)), 0) << i;
    }
    const double margin = *std::max_element(widths.begin(), widths.end()) + 1.75;
    // Above the resting point there must be room for the round cap, whose radius is the path's
    // half-width, and for the fringe around it. With less, the top of the mask would be cut flat.
    EXPECT_LE(mask.box.minY, -margin);

    // A trail of no length is just the round cap under the drop.
    const P::Placed cap = P::cleanPath(trail, drop.frame.width, 0, anchor, s);
    ASSERT_FALSE(cap.image.isNull());
    // Minus the box's corner is the anchor itself, the middle of the cap. The two corners checked
    // next stay clear because the cap is round.
    EXPECT_EQ(alphaAt(cap.image, int(-cap.box.minX), int(-cap.box.minY)), 255);
    EXPECT_EQ(alphaAt(cap.image, 0, 0), 0);
    EXPECT_EQ(alphaAt(cap.image, cap.image.width() - 1, cap.image.height() - 1), 0);
}

TEST(RainPaint, AStripAndItsCapFillAsOneWhicheverWayTheyTurn)
{
    RainOnGlass::Trail straight;
    // A slide straight down that can reach a depth of 40, of which the spine uses 20, so the right
    // pixels can be told without the model's wobble.
    straight.slide = {{0, 1}, {0, 40}, {1, 1}, {1, 1}};
    const auto spine = G::spine(straight, 20);
    for (double side : {1.0, -1.0}) {
        G::Strip strip = G::strip(spine, std::vector<double>(spine.size(), 4), std::vector<double>(spine.size(), 0));
        // Turning the polygon round reverses its winding. If it then ran against the cap, the two
        // would cancel out and leave a hole where they overlap.
        if (side < 0)
            std::reverse(strip.polygon.begin(), strip.polygon.end());
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        QPainter painter(&image);
        painter.translate(20, 10);
        painter.fillPath(P::stripPath(strip), Qt::black);
        painter.end();
        // Where the cap and the strip overlap, under the drop, and in each alone.
        EXPECT_EQ(alphaAt(image, 20, 11), 255) << side;
        // The origin is at (20, 10) and the half-width is 4. This pixel is 3 above the origin, in
        // the cap alone; y = 25 is in the strip alone, and y = 35 is past its end at 30.
        EXPECT_EQ(alphaAt(image, 20, 7), 255) << side;
        EXPECT_EQ(alphaAt(image, 20, 25), 255) << side;
        EXPECT_EQ(alphaAt(image, 20, 35), 0) << side;
    }
}

TEST(RainPaint, TheBlurSpreadsAPixelByItsGaussian)
{
    QImage image(21, 21, QImage::Format_Alpha8);
    image.fill(0);
    // Alpha8 has one byte to a pixel, so the index into the row is simply x.
    image.scanLine(10)[10] = 255;
    P::blur(image, 1);
    // The weights from -3 to 3 add up to about 2.506; dividing by their sum keeps the total ink
    // the same.
    double sum = 0;
    for (int i = -3; i <= 3; ++i)
        sum += std::exp(-i * i / 2.0);
    // The blur runs once along each axis, so the weights multiply. In the middle that is 255 /
    // 2.506 / 2.506, about 41; one pixel to the side it is about 25.
    const auto expected = [&](int dx, int dy) {
        return int(std::lround(255 * std::exp(-dx * dx / 2.0) / sum * std::exp(-dy * dy / 2.0) / sum));
    };
    // Rounded once per pass.
    for (auto [dx, dy] : {std::pair {0, 0}, {1, 0}, {0, 2}, {2, 2}})
        EXPECT_NEAR(alphaAt(image, 10 + dx, 10 + dy), expected(dx, dy), 1) << dx << "," << dy;
    // Four pixels away is past the kernel's reach of three, so nothing at all may arrive there.
    EXPECT_EQ(alphaAt(image, 14, 10), 0);
    EXPECT_EQ(alphaAt(image, 9, 10), alphaAt(image, 11, 10));
}

} // namespace
} // namespace quillet
