#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "cover/break_cover_esc_key.h"
#include "cover/break_cover_fonts.h"
#include "cover/break_cover_patch.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// The patch over white: its darkness is how much of the white it hides.
QImage patchOverWhite(const BreakCoverPatch& patch, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    patch.paint(painter, QPointF(size.width() / 2.0, size.height() / 2.0));
    return image;
}

double hidden(QRgb pixel) { return 1 - qRed(pixel) / 255.0; }

TEST(BreakCoverPatch, TheCentreOpacityFollowsTheToneContrastAndLevel)
{
    struct Case {
        double patch;
        bool contrast;
        double level;
        double centre;
    };
    for (const Case c : {Case {0.2, false, 1, 0.2}, Case {0.2, true, 1, 0.45}, Case {0.6, true, 1, 0.75},
             Case {0.34, true, 1, 0.59}, Case {0.2, false, 0.5, 0.1}, Case {0.2, true, 0, 0}}) {
        BreakCoverPatch patch;
        patch.tone.patch = c.patch;
        patch.options.increaseContrast = c.contrast;
        patch.level = c.level;
        EXPECT_NEAR(patch.centreOpacity(), c.centre, 1e-9);
        // Over white, the patch colour (4, 8, 18) at the centre opacity.
        const QImage image = patchOverWhite(patch, QSize(900, 500));
        EXPECT_NEAR(hidden(image.pixel(450, 250)), c.centre * (1 - 4 / 255.0), 0.02);
    }
}

TEST(BreakCoverPatch, IsDarkestAtItsCentreAndStretchedAcross)
{
    BreakCoverPatch patch;
    patch.level = 1;
    patch.k = 1;
    EXPECT_EQ(patch.drawnRect(QPointF(500, 300)), QRectF(500 - 391, 300 - 230, 782, 460));

    const QImage image = patchOverWhite(patch, QSize(1000, 600));
    testing::saveRender(image, QStringLiteral("patch"));
    const double centre = hidden(image.pixel(500, 300));
    // Along both axes it fades out from the centre, to nothing at its edge.
    double previous = centre;
    for (int dx = 40; dx <= 380; dx += 40) {
        const double here = hidden(image.pixel(500 + dx, 300));
        EXPECT_LT(here, previous) << dx;
        previous = here;
    }
    EXPECT_LT(hidden(image.pixel(500 + 392, 300)), 0.005);
    EXPECT_LT(hidden(image.pixel(500, 300 + 231)), 0.005);
    // 1.7 times wider than tall: half way out across equals half way out down.
    EXPECT_NEAR(hidden(image.pixel(500 + 195, 300)), hidden(image.pixel(500, 300 + 115)), 0.01);
    EXPECT_GT(hidden(image.pixel(500 + 200, 300)), hidden(image.pixel(500, 300 + 200)));
}

TEST(BreakCoverPatch, LevelZeroDrawsNothing)
{
    BreakCoverPatch patch;
    patch.level = 0;
    patch.options.increaseContrast = true;
    const QImage image = patchOverWhite(patch, QSize(800, 500));
    EXPECT_EQ(image.pixel(400, 250), qRgb(255, 255, 255));
}

struct CapRender {
    QImage image;
    QRectF frame;
};

CapRender cap(bool contrast)
{
    CapRender r;
    r.image = QImage(120, 80, QImage::Format_ARGB32_Premultiplied);
    r.image.fill(Qt::black);
    r.frame = QRectF(33, 24, BreakCoverEscKey::kWidth, BreakCoverEscKey::kHeight);
    QPainter painter(&r.image);
    BreakCoverEscKey {contrast}.paint(painter, r.frame, BreakCoverFonts::load(QStringLiteral("/nonexistent")));
    return r;
}

TEST(BreakCoverEscKey, DrawsItsCapInTheFrameWithABaseBelow)
{
    const CapRender r = cap(false);
    testing::saveRender(r.image, QStringLiteral("esc_key"));
    const QImage& img = r.image;
    // Nothing outside the frame but the base's 3 points below.
    EXPECT_EQ(img.pixel(20, 40), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(60, 20), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(100, 40), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(60, 60), qRgb(0, 0, 0));
    // The face: lighter at the top than at the bottom (away from the label).
    const QRgb top = img.pixel(38, 28);
    const QRgb bottom = img.pixel(38, 52);
    EXPECT_GT(qRed(top), qRed(bottom));
    EXPECT_NEAR(qBlue(img.pixel(36, 40)), (87 + 50) / 2.0, 16);
    // The base shows below the face: dark blue-black, not the ground.
    const QRgb base = img.pixel(60, 57);
    EXPECT_GT(qBlue(base), 5);
    EXPECT_LT(qBlue(base), 30);
    // The rim at the top edge is bright; the label is white in the middle.
    EXPECT_GT(qRed(img.pixel(60, 24)), 120);
    int white = 0;
    for (int y = 30; y < 50; ++y)
        for (int x = 45; x < 75; ++x)
            white += qRed(img.pixel(x, y)) > 200;
    EXPECT_GT(white, 15) << "the label esc";
}

TEST(BreakCoverEscKey, IncreaseContrastBrightensTheRim)
{
    const QImage plain = cap(false).image;
    const QImage strong = cap(true).image;
    EXPECT_GT(qRed(strong.pixel(60, 24)), qRed(plain.pixel(60, 24)));
    EXPECT_GT(qRed(strong.pixel(60, 55)), qRed(plain.pixel(60, 55)));
}

TEST(BreakCoverEscKey, ItsShapeIsTheRoundedFrame)
{
    const QRectF frame(0, 0, 54, 32);
    const QPainterPath shape = BreakCoverEscKey::shape(frame);
    EXPECT_TRUE(shape.contains(QPointF(27, 16)));
    EXPECT_TRUE(shape.contains(QPointF(27, 1)));
    EXPECT_FALSE(shape.contains(QPointF(0.5, 0.5))) << "the corner is rounded";
    EXPECT_FALSE(shape.contains(QPointF(27, 33)));
}

} // namespace
} // namespace quillet
