/*
 * Paints the island's backdrop off screen and reads single pixels back to pin what each look shows
 * when closed, part open and open. backdrop() fills in the fields by hand, render() paints them
 * over a clear image and saves a copy under the given name, and the tests then probe points inside
 * and outside the outline. The outline's opacity and the gradient stops are also checked as plain
 * numbers. The probe points rest on an island centred at x 500 that is 32 high as a closed notch,
 * 30 as a closed pill and 160 when open.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <string>

#include "core/enum_names.h"
#include "notch/island_backdrop.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

const QRectF kBounds(0, 0, 1000, 200);
const PanelLook kLooks[] = {PanelLook::black, PanelLook::smoked, PanelLook::liquidGlass, PanelLook::liquidGlassClear};

NotchGeometry notch200x32() { return {NotchGeometry::Kind::notch, {200, 32}, 500, 0}; }

// The open height is given twice, in the shape's 440 x 160 and in openHeight, so the two have to
// be changed together. The closed width goes with the kind: 159 for the pill, 301.6 for the notch.
IslandBackdrop backdrop(PanelLook look, double openness, DisplayOptions options = {}, bool pill = false)
{
    const NotchGeometry geometry = pill ? NotchGeometry {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 500, 0}
                                        : notch200x32();
    IslandBackdrop b;
    b.shape = IslandShape(openness, pill ? 159 : 301.6, {440, 160}, geometry);
    b.look = look;
    b.openness = openness;
    b.openHeight = 160;
    b.isPill = pill;
    b.options = options;
    return b;
}

QImage render(const IslandBackdrop& b, const std::string& name)
{
    QImage image(kBounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        b.paint(painter, kBounds);
    }
    testing::saveRender(image, QStringLiteral("backdrop_") + QString::fromStdString(name));
    return image;
}

std::string lookName(PanelLook look) { return std::string(toString(look)); }

TEST(IslandBackdropTest, ClosedIslandIsSolidBlackInEveryLook)
{
    for (PanelLook look : kLooks) {
        SCOPED_TRACE(lookName(look));
        const QImage image = render(backdrop(look, 0), "closed_" + lookName(look));
        // The closed frame is 301.6 wide around x 500, so about 349 to 651, and 32 high. These
        // points keep clear of its rounded corners; the two after them lie below it and to its
        // left.
        for (QPoint p : {QPoint(500, 1), QPoint(500, 16), QPoint(360, 20), QPoint(600, 30)})
            EXPECT_EQ(image.pixel(p), qRgba(0, 0, 0, 255)) << p.x() << "," << p.y();
        EXPECT_EQ(qAlpha(image.pixel(500, 40)), 0);
        EXPECT_EQ(qAlpha(image.pixel(300, 10)), 0);
    }
}

TEST(IslandBackdropTest, OpenLooksShowThroughBelowTheDarkTop)
{
    QImage blackOpen;
    for (PanelLook look : kLooks) {
        SCOPED_TRACE(lookName(look));
        const QImage image = render(backdrop(look, 1), "open_" + lookName(look));
        // The top fade keeps the edge at the notch black in every look.
        EXPECT_EQ(image.pixel(500, 0), qRgba(0, 0, 0, 255));
        // Near the open island's foot the look itself shows.
        const QRgb foot = image.pixel(500, 150);
        EXPECT_NE(foot, qRgba(0, 0, 0, 255));
        EXPECT_GT(qAlpha(foot), 0);
        EXPECT_EQ(qAlpha(image.pixel(250, 100)), 0); // outside the island
        // Black is first in kLooks, so its image is there before another look is compared with it;
        // another order would compare with a null image.
        if (look == PanelLook::black)
            blackOpen = image;
        else
            EXPECT_NE(image, blackOpen);
    }
    // The clear glass is lit by its elliptical shade less than the regular
    // glass: darker in the middle.
    const QImage regular = render(backdrop(PanelLook::liquidGlass, 1), "open_regular_again");
    const QImage clear = render(backdrop(PanelLook::liquidGlassClear, 1), "open_clear_again");
    EXPECT_LT(qGray(clear.pixel(500, 130)), qGray(regular.pixel(500, 130)));
}

TEST(IslandBackdropTest, ReducedTransparencyDrawsEveryLookAsPlainBlack)
{
    DisplayOptions options;
    // This is what makes even the black look solid: without it the open black island is not opaque
    // black at row 150, as the test above expects.
    options.reduceTransparency = true;
    for (PanelLook look : kLooks) {
        SCOPED_TRACE(lookName(look));
        const IslandBackdrop b = backdrop(look, 1, options);
        EXPECT_EQ(b.effectiveLook(), PanelLook::black);
        const QImage image = render(b, "open_reduced_" + lookName(look));
        for (QPoint p : {QPoint(500, 5), QPoint(500, 100), QPoint(500, 150), QPoint(300, 80)})
            EXPECT_EQ(image.pixel(p), qRgba(0, 0, 0, 255)) << p.x() << "," << p.y();
    }
}

// For a notch the opacity is 0.6 times the openness held to 0 to 1: 0.5 gives 0.3, 1.4 counts as 1
// and gives 0.6, -0.5 gives 0. A pill has the full 0.6 even when closed.
TEST(IslandBackdropTest, ContrastOutlineOpacity)
{
    struct Case {
        const char* name;
        bool pill;
        double openness;
        bool contrast;
        double opacity;
    };
    const Case cases[] = {
        {"closed notch", false, 0, true, 0},
        {"half open notch", false, 0.5, true, 0.3},
        {"over-open notch", false, 1.4, true, 0.6},
        {"below zero notch", false, -0.5, true, 0},
        {"closed pill", true, 0, true, 0.6},
        {"half open pill", true, 0.5, true, 0.6},
        {"no contrast", true, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayOptions options;
        options.increaseContrast = c.contrast;
        EXPECT_NEAR(backdrop(PanelLook::black, c.openness, options, c.pill).outlineOpacity(), c.opacity, 1e-12);
    }
}

TEST(IslandBackdropTest, ContrastOutlineShowsOnlyInsideTheEdge)
{
    DisplayOptions options;
    options.reduceTransparency = true; // a plain black body under the line
    const QImage plain = render(backdrop(PanelLook::black, 1, options), "open_reduced_plain");
    options.increaseContrast = true;
    const QImage outlined = render(backdrop(PanelLook::black, 1, options), "open_contrast");
    // Row 159 is the last of the island's 160 rows. The line covers rows 158 and 159, so row 157
    // is body again and row 160 is clear.
    EXPECT_EQ(plain.pixel(500, 159), qRgba(0, 0, 0, 255));
    // The inner point of the 2-point line: white at 0.6 over black.
    EXPECT_NEAR(qRed(outlined.pixel(500, 159)), 153, 2);
    EXPECT_EQ(qAlpha(outlined.pixel(500, 159)), 255);
    EXPECT_EQ(qAlpha(outlined.pixel(500, 160)), 0); // nothing outside the outline
    EXPECT_EQ(outlined.pixel(500, 157), qRgba(0, 0, 0, 255));

    const QImage pill = render(backdrop(PanelLook::black, 0, options, true), "closed_pill_contrast");
    EXPECT_NEAR(qRed(pill.pixel(500, 29)), 153, 2);
}

TEST(IslandBackdropTest, PaintsUnderTheCallersOpacity)
{
    // The island fades as a whole (a hidden pill with reduce motion): no
    // layer of the backdrop may draw more opaquely than it is asked to.
    for (PanelLook look : kLooks) {
        SCOPED_TRACE(lookName(look));
        for (double openness : {0.0, 0.5, 1.0}) {
            QImage image(kBounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                // Set before paint() so that a layer setting its own opacity outright, instead of
                // scaling this one, would leave a visible pixel.
                painter.setOpacity(0);
                backdrop(look, openness).paint(painter, kBounds);
            }
            EXPECT_EQ(qAlpha(image.pixel(500, 16)), 0);
        }
    }
}

TEST(IslandBackdropTest, FadeStopsFollowSmoothstep)
{
    const QGradientStops& fade = IslandBackdrop::topFadeStops();
    const QGradientStops& shade = IslandBackdrop::clearShadeStops();
    // Stop i sits at i/16. Smoothstep t * t * (3 - 2 * t) at 4/16 is 0.0625 * 2.5 = 0.15625, so
    // the fade is at 1 - 0.15625 there; the shade runs the same way down from 0.6, with 0.3 half
    // way. The sizes are asserted because index 16 is read below.
    ASSERT_EQ(fade.size(), 17);
    ASSERT_EQ(shade.size(), 17);
    EXPECT_EQ(&fade, &IslandBackdrop::topFadeStops()); // made once
    EXPECT_DOUBLE_EQ(fade[4].first, 0.25);
    EXPECT_NEAR(fade[0].second.alphaF(), 1, 1e-4);
    EXPECT_NEAR(fade[4].second.alphaF(), 1 - 0.15625, 1e-4);
    EXPECT_NEAR(fade[8].second.alphaF(), 0.5, 1e-4);
    EXPECT_NEAR(fade[16].second.alphaF(), 0, 1e-4);
    EXPECT_NEAR(shade[0].second.alphaF(), 0.6, 1e-4);
    EXPECT_NEAR(shade[8].second.alphaF(), 0.3, 1e-4);
    EXPECT_EQ(fade[8].second.rgb(), qRgb(0, 0, 0));
}

} // namespace
} // namespace quillet
