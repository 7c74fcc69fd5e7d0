/*
 * Renders the mascot at fixed times of its motion and judges the pixels: white counted over the
 * eyes, alpha at the corners, colour at chosen points. The last test draws the widget instead,
 * with its time taken from a manual clock, so a changed picture can be put down to the time
 * advanced between two renders.
 */
#include <gtest/gtest.h>

#include "core/manual_clock.h"
#include "intro/intro_mascot.h"
#include "intro/intro_mascot_view.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// White pixels over the eyes of a 180-pixel picture.
int whiteOverEyes(const QImage& image)
{
    const double s = image.width() / 1024.0;
    // The box is given in units of a 1024 square and scaled to the picture. At 180 pixels s is
    // about 0.176, so it covers x 73 to 110 and y 72 to 87, both ends included.
    const QRect eyes(QPoint(int(420 * s), int(410 * s)), QPoint(int(630 * s), int(500 * s)));
    int white = 0;
    for (int y = eyes.top(); y <= eyes.bottom(); ++y)
        for (int x = eyes.left(); x <= eyes.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            white += c.red() > 230 && c.green() > 230 && c.blue() > 230;
        }
    return white;
}

TEST(IntroMascot, EyesShowAtRestAndCloseInTheBlink)
{
    const QImage rest = IntroMascot::render(180, IntroMascotMotion::pose(0));
    const QImage blink = IntroMascot::render(180, IntroMascotMotion::pose(4.39));
    testing::saveRender(rest, QStringLiteral("mascot-rest"));
    testing::saveRender(IntroMascot::render(180, IntroMascotMotion::pose(10.36)), QStringLiteral("mascot-squint"));
    const int open = whiteOverEyes(rest);
    EXPECT_GT(open, 100);
    // The limit is a tenth of the open count in whole numbers, so 105 open pixels allow 10. The
    // check above rules out a picture with no eyes, which would otherwise pass here with 0 against
    // 0.
    EXPECT_LE(whiteOverEyes(blink), open / 10);
}

TEST(IntroMascot, DrawingStaysInsideTheIcon)
{
    const QImage image = IntroMascot::render(180, IntroMascotMotion::pose(2.2));
    // Corners lie outside the rounded square; the body's foot would reach them.
    for (const QPoint corner : {QPoint(2, 2), QPoint(177, 2), QPoint(2, 177), QPoint(177, 177)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // The silhouette is drawn: dark pixels in the lower half.
    const QColor body = image.pixelColor(70, 150);
    EXPECT_LT(body.lightness(), 40);
    // Inside the icon away from the mascot: its gradient.
    const QColor sky = image.pixelColor(150, 40);
    EXPECT_EQ(sky.alpha(), 255);
    EXPECT_GT(sky.blue(), 180);
}

TEST(IntroMascot, StillViewNeverChanges)
{
    auto clock = std::make_shared<ManualClock>();
    IntroMascotView still(clock, true);
    const QImage first = testing::renderWidget(still, Qt::white);
    clock->advance(Duration::seconds(5));
    EXPECT_EQ(testing::renderWidget(still, Qt::white), first);
    EXPECT_FALSE(still.ticking());

    IntroMascotView live(clock, false);
    const QImage a = testing::renderWidget(live, Qt::white);
    clock->advance(Duration::milliseconds(2200));
    EXPECT_NE(testing::renderWidget(live, Qt::white), a);
}

} // namespace
} // namespace quillet
