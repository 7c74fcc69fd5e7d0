// The wildfire picture drawn offscreen: one ramp and 135 fire colours a
// drawing, a fire that glows from below in warm colours, one frame per size,
// and nothing for sizes it cannot draw.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

#include "core/fire_ramp.h"
#include "core/wildfire.h"
#include "core/wildfire_preview_lists.h"
#include "previews/effect_preview_picture.h"
#include "previews/wildfire_preview.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::canvas;

// The picture over black.
QImage onBlack(const QImage& picture)
{
    // The canvas takes its size in logical units, so the pixel size is divided by the ratio: 320
    // by 200 at ratio 2 becomes 160 by 100. Painting over black turns partly transparent pixels
    // into opaque colours whose means can be compared.
    QImage image = canvas(QSizeF(picture.size()) / picture.devicePixelRatio(), picture.devicePixelRatio(), Qt::black);
    QPainter painter(&image);
    painter.drawImage(QPointF(0, 0), picture);
    return image;
}

struct Mean {
    double red = 0, green = 0, blue = 0;
    // The weights add up to 1, so the result stays in the range 0 to 255 of the channels.
    double light() const { return 0.3 * red + 0.59 * green + 0.11 * blue; }
};

// Takes the rows from top up to but not including bottom, so neighbouring bands share no row. The
// band must hold at least one row, since the sums are divided by its pixel count.
Mean meanOf(const QImage& image, int top, int bottom)
{
    Mean m;
    const int n = image.width() * (bottom - top);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            m.red += qRed(p);
            m.green += qGreen(p);
            m.blue += qBlue(p);
        }
    m.red /= n;
    m.green /= n;
    m.blue /= n;
    return m;
}

TEST(WildfirePreview, ADrawingMakesOneRampAndAsksForExactly135FireColours)
{
    int ramps = 0;
    // The ramp is given a factory that counts its calls, which shows how often the blackbody
    // colours are worked out.
    const FireRamp ramp([&](int count) {
        ++ramps;
        return Wildfire::blackbody(count);
    });
    const QImage one = WildfirePreview::draw({160, 100}, 1, ramp, WildfirePreviewLists::shared());
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(ramps, 1);
    EXPECT_EQ(ramp.colourCalls(), 135);
    // A second drawing on the same ramp, four times as many pixels, must reuse the blackbody table
    // and ask for the same 135 colours: the cost per drawing doesn't grow with its size.
    WildfirePreview::draw({320, 200}, 2, ramp, WildfirePreviewLists::shared());
    EXPECT_EQ(ramps, 1);
    EXPECT_EQ(ramp.colourCalls(), 270);
}

TEST(WildfirePreview, TheFireGlowsFromBelowInWarmColours)
{
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage image = onBlack(WildfirePreview::draw({160, 100}, dpr));
        // Whole rows are used, 33 of 100 or 66 of 200; the row or two left over fall in the middle
        // and are not measured.
        const int third = image.height() / 3;
        const Mean top = meanOf(image, 0, third);
        const Mean bottom = meanOf(image, image.height() - third, image.height());
        EXPECT_GT(bottom.light(), top.light() + 20) << dpr;
        for (const Mean& m : {top, bottom}) {
            // Red at least as strong as green, and green at least as strong as blue, is what warm
            // means here; it must hold for the dim top as well as for the bright bottom.
            EXPECT_GE(m.red, m.green) << dpr;
            EXPECT_GE(m.green, m.blue) << dpr;
        }
        // The bed is a bright orange, the sky above a dim brown.
        EXPECT_GT(bottom.red, 150) << dpr;
        EXPECT_LT(top.light(), 110) << dpr;
    }
    testing::saveRender(WildfirePreview::draw({160, 100}, 1), QStringLiteral("wildfire_preview"));
    testing::saveRender(WildfirePreview::draw({160, 100}, 2), QStringLiteral("wildfire_preview_2x"));
    QImage tile = canvas({240, 150});
    {
        // The inner block ends the painter before the tile is saved.
        QPainter painter(&tile);
        EffectPreviewPicture(ScreenEffect::wildfire, Duration::zero())
            .paint(painter, QRectF(0, 0, 240, 150), {Duration::seconds(1), true, false});
    }
    testing::saveRender(tile, QStringLiteral("wildfire_tile"));
}

TEST(WildfirePreview, ADenseScreenShowsTheSamePictureInMorePixels)
{
    const QImage one = onBlack(WildfirePreview::draw({160, 100}, 1));
    const QImage two = onBlack(WildfirePreview::draw({160, 100}, 2));
    ASSERT_EQ(two.size(), QSize(320, 200));
    for (int band = 0; band < 5; ++band) {
        // The same fifth of the picture is 20 rows at ratio 1 and 40 at ratio 2. Comparing means
        // and not pixels leaves room for the finer detail of the dense one.
        const Mean a = meanOf(one, band * 20, band * 20 + 20);
        const Mean b = meanOf(two, band * 40, band * 40 + 40);
        EXPECT_NEAR(a.red, b.red, 6) << band;
        EXPECT_NEAR(a.green, b.green, 6) << band;
        EXPECT_NEAR(a.blue, b.blue, 6) << band;
    }
}

TEST(WildfirePreview, IsDrawnOncePerSizeAndThenCopied)
{
    // The kept frames and the counters are shared by the whole program, so the test empties the
    // first and measures the others from where they stand. Other tests may have drawn already.
    WildfirePreview::clearKept();
    const int drawn = WildfirePreview::draws();
    const int asked = FireRamp::shared().colourCalls();
    const auto paintAt = [](QSizeF size, qreal dpr) {
        QImage image = canvas(size, dpr);
        QPainter painter(&image);
        WildfirePreview::paint(painter, QRectF(QPointF(0, 0), size));
        return image;
    };
    const QImage first = paintAt({160, 100}, 1);
    EXPECT_EQ(paintAt({160, 100}, 1), first);
    // draw() makes a new picture each time, so this comparison adds a drawing but no kept frame.
    EXPECT_EQ(first, WildfirePreview::draw({160, 100}, 1));
    EXPECT_EQ(WildfirePreview::draws() - drawn, 2); // the kept one, and the direct draw
    // The pixel ratio is part of what tells frames apart: the same size at ratio 2 is a new
    // drawing, and so is 100 by 62. That makes 4 drawings and 3 kept frames.
    paintAt({160, 100}, 2);
    paintAt({100, 62}, 1);
    EXPECT_EQ(WildfirePreview::draws() - drawn, 4);
    EXPECT_EQ(FireRamp::shared().colourCalls() - asked, 4 * 135);
    EXPECT_EQ(WildfirePreview::keptCount(), 3);
    // Six further sizes, 50 to 55 wide, would bring the 3 kept frames to 9, but the count stops at
    // keptSizes.
    for (int i = 0; i < 6; ++i)
        paintAt({50.0 + i, 40}, 1);
    EXPECT_EQ(WildfirePreview::keptCount(), WildfirePreview::keptSizes);
    WildfirePreview::clearKept();
    EXPECT_EQ(WildfirePreview::keptCount(), 0);
}

TEST(WildfirePreview, SizesItCannotDrawLeaveThePictureAlone)
{
    const double inf = std::numeric_limits<double>::infinity();
    // An empty side, a size that rounds to no pixel, a negative one, one that isn't a number, an
    // endless one and one far too large for an image.
    const QSizeF sizes[] = {{0, 100}, {100, 0}, {0.4, 0.4}, {-5, 20}, {std::nan(""), 10}, {10, inf}, {1e9, 1e9}};
    const int drawn = WildfirePreview::draws();
    for (const QSizeF size : sizes) {
        QImage image = canvas({8, 8});
        {
            // The painter has to end before the image is compared, hence the block.
            QPainter painter(&image);
            WildfirePreview::paint(painter, QRectF(QPointF(0, 0), size));
        }
        EXPECT_EQ(image, canvas({8, 8})) << size.width() << "x" << size.height();
        EXPECT_TRUE(WildfirePreview::draw(size, 1).isNull());
    }
    // A pixel ratio of 0 is refused like a bad size. The refusals must not raise the count of
    // drawings, which is checked next.
    EXPECT_TRUE(WildfirePreview::draw({10, 10}, 0).isNull());
    EXPECT_EQ(WildfirePreview::draws(), drawn);
}

} // namespace
} // namespace quillet
