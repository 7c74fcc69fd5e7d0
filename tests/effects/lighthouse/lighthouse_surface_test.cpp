/*
 * Draws the lighthouse effect on a real OpenGL context and judges the frames by measured light,
 * not by comparing pictures. The LighthouseOnDisplay tests skip themselves in an ordinary run; the
 * last test starts them again in a process that has a display. There each one builds a Fixture,
 * makes a surface, starts it, asks for frames at chosen seconds and measures light along rays from
 * the lamp. Expected directions come from Lighthouse::beams, so shader and geometry are held
 * against each other. Ratios are preferred to absolute brightness.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/lighthouse.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/lighthouse/lighthouse_surface.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/gl_test_support.h"
#include "tests/effects/surface_rig_support.h"
#include "tests/support/renders.h"

// One frame of the lighthouse drawn by llvmpipe under the test's own Xvfb,
// looked at by its light: where the beams are, how bright, and around what.

namespace quillet {
namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs first in the test body,
// before a Fixture tries to get a GL context.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the test below"

// Premultiplied light of a drawable pixel, 0...1; none outside the drawable.
double lightAt(const QImage& image, int x, int y) { return std::max(0.0, testing::drawableLight(image, x, y)); }

// Mean light along a ray from `from` in direction `angle` (radians, y down), between two distances.
double rayLight(const QImage& image, QPointF from, double angle, double near, double far)
{
    // One sample per pixel of distance, both ends included: 20 to 120 gives 101 samples. Samples
    // outside the drawable count as dark and lower the mean.
    double sum = 0;
    int count = 0;
    for (double r = near; r <= far; r += 1) {
        sum += lightAt(image, int(std::lround(from.x() + r * std::cos(angle))),
            int(std::lround(from.y() + r * std::sin(angle))));
        ++count;
    }
    // With far below near nothing is sampled, and the divisor of 1 makes the answer 0 instead of a
    // division by zero.
    return sum / std::max(count, 1);
}

// The premultiplied drawable over a dark desktop, for a person to look at.
void saveOverDark(const QImage& drawable, const QString& name)
{
    testing::saveRenderOver(drawable, QColor(20, 28, 40), name);
}

// A surface rig set up with the lighthouse pipeline. gpu or pipeline may be null after
// construction, so tests assert both before they go on.
struct Fixture : testing::SurfaceRig {
    explicit Fixture(ShaderLibrary library = ShaderLibrary::standard())
    {
        prepare(std::move(library), 3, &LighthouseSurface::makePipeline);
    }
    std::shared_ptr<ShaderEffectSurface> make(bool still)
    {
        // The surface is made for `screen` as it is at this moment; a test that wants another size
        // or scale changes `screen` first.
        return LighthouseSurface::make(*gpu, pipeline, screen, *clock, still, timing());
    }
    // The lamp in drawable pixels.
    QPointF lamp(const ShaderEffectSurface& surface) const
    {
        // The place is in points and the frames are in drawable pixels, hence the factor.
        const double p = surface.pixelsPerPoint();
        return {screen.place.notchX * p, Lighthouse::lampY(screen.place.notchY) * p};
    }
};

TEST(LighthouseOnDisplay, BeamsReachOutFromTheLampAndTheBrightOneSwingsAcross)
{
    ON_DISPLAY_ONLY();
    Fixture f;
    ASSERT_TRUE(f.gpu && f.pipeline);
    auto surface = f.make(false);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->size(), QSize(320, 240)) << "half the screen's pixels";
    EXPECT_EQ(surface->name(), "Lighthouse");
    surface->start();

    const QImage dark = f.frameAt(*surface, 0);
    // The maximum and not the mean, so that a single lit pixel is enough to fail.
    double most = 0;
    for (int y = 0; y < dark.height(); ++y)
        for (int x = 0; x < dark.width(); ++x)
            most = std::max(most, lightAt(dark, x, y));
    EXPECT_LT(most, 0.01) << "nothing before the fade-in";

    // Nine seconds on the beams stand where they started, at full intensity.
    const QImage first = f.frameAt(*surface, 9);
    // A full turn takes nine seconds, so 2.25 s more is a quarter of it.
    const QImage quarter = f.frameAt(*surface, 9 + 2.25);
    saveOverDark(first, QStringLiteral("lighthouse_at_0"));
    saveOverDark(quarter, QStringLiteral("lighthouse_at_2.25"));

    const QPointF lamp = f.lamp(*surface);
    // Time 0 gives the directions for the frame at 9 s too, as that is one whole turn later. Index
    // 0 is the right-hand beam and index 1 the left-hand one.
    const auto beams = Lighthouse::beams(false, 0, f.screen.place.width);
    const double right = std::atan2(beams[0].y, beams[0].x);
    const double left = std::atan2(beams[1].y, beams[1].x);
    const double down = std::numbers::pi / 2;
    // Along the beams against straight down, at the same distances.
    const double alongRight = rayLight(first, lamp, right, 20, 120);
    const double alongLeft = rayLight(first, lamp, left, 20, 120);
    const double elsewhere = rayLight(first, lamp, down, 20, 120);
    EXPECT_GT(alongRight, 3 * elsewhere);
    EXPECT_GT(alongLeft, 1.5 * elsewhere);
    EXPECT_GT(alongRight, 1.5 * alongLeft) << "the beam swinging towards the viewer is the bright one";

    // A quarter turn on the bright beam points the other way.
    EXPECT_GT(rayLight(quarter, lamp, left, 20, 120), 1.5 * rayLight(quarter, lamp, right, 20, 120));

    // Anchored at the lamp: across each column the beam peaks on its line through the lamp.
    for (int dx : {30, 60, 90, -30, -60, -90}) {
        // The slope is y over x of the beam's direction, so it works on both sides: for a beam
        // towards (-1, 0.1) it is -0.1, and 30 columns to the left the peak is expected 3 rows
        // below the lamp.
        const int x = int(std::lround(lamp.x())) + dx;
        int best = 0;
        for (int y = 0; y < first.height(); ++y)
            if (lightAt(first, x, y) > lightAt(first, x, best))
                best = y;
        const double slope = dx > 0 ? beams[0].y / beams[0].x : beams[1].y / beams[1].x;
        EXPECT_NEAR(best, lamp.y() + dx * slope, 2.0) << "column " << dx << " from the lamp";
    }
    // The brightest spot of the picture is the lamp.
    int bx = 0, by = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (lightAt(first, x, y) > lightAt(first, bx, by)) {
                bx = x;
                by = y;
            }
    EXPECT_LE(std::hypot(bx - lamp.x(), by - lamp.y()), 4.0);
    // Light is as opaque as it is bright, so it never darkens the screen.
    const uchar* p = first.constScanLine(int(lamp.y()) + 3) + 4 * (int(lamp.x()) + 50);
    // In a premultiplied pixel no colour byte may exceed alpha, the fourth byte. Alpha must also
    // be above 0, or an empty pixel would pass the first check with 0 <= 0.
    EXPECT_LE(p[0], p[3]);
    EXPECT_GT(p[3], 0);
    surface->stop();
}

TEST(LighthouseOnDisplay, TheStillPictureHasTwoEqualLobesAndNoGlare)
{
    ON_DISPLAY_ONLY();
    Fixture f;
    ASSERT_TRUE(f.gpu && f.pipeline);
    auto surface = f.make(true);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->name(), "Lighthouse (still)");
    surface->start();
    // Three moments of one picture: during the fade-in, standing, and 4.5 s later, which is half a
    // turn of the moving version and would show up if this one moved.
    const QImage half = f.frameAt(*surface, 2);
    const QImage still = f.frameAt(*surface, 30);
    const QImage later = f.frameAt(*surface, 34.5);
    saveOverDark(still, QStringLiteral("lighthouse_still"));
    const QPointF lamp = f.lamp(*surface);
    const auto beams = Lighthouse::beams(true, 0, f.screen.place.width);
    const double right = rayLight(still, lamp, std::atan2(beams[0].y, beams[0].x), 20, 140);
    const double left = rayLight(still, lamp, std::atan2(beams[1].y, beams[1].x), 20, 140);
    EXPECT_NEAR(right / left, 1, 0.05);
    EXPECT_GT(right, 3 * rayLight(still, lamp, std::numbers::pi / 2, 20, 140));
    // The ray at 0.06 rad, about 3.4 degrees below the horizontal, is compared with `right`, so it
    // has to stay close to the direction of beams[0].
    EXPECT_NEAR(rayLight(half, lamp, 0.06, 20, 140) / right, 0.5, 0.08) << "half-way through its fade-in";
    EXPECT_NEAR(rayLight(later, lamp, 0.06, 20, 140), rayLight(still, lamp, 0.06, 20, 140), 1e-9) << "it stands";
    surface->stop();
}

TEST(LighthouseOnDisplay, FadesOutOverItsExit)
{
    ON_DISPLAY_ONLY();
    Fixture f;
    ASSERT_TRUE(f.gpu && f.pipeline);
    auto surface = f.make(true);
    ASSERT_TRUE(surface);
    surface->start();
    const QPointF lamp = f.lamp(*surface);
    const double full = rayLight(f.frameAt(*surface, 20), lamp, 0.06, 20, 140);
    // An exit of 3 s that began 1.5 s ago is half over. The frames are all taken at second 20 of
    // the still picture, so the exit is all that changes between them.
    f.clock->beginLeaving(f.manual.clock()->date().plusSeconds(-1.5), 3);
    const double halfway = rayLight(f.frameAt(*surface, 20), lamp, 0.06, 20, 140);
    // Moves the start back to 3 s ago, which puts the same moment at the end of the exit.
    f.clock->beginLeaving(f.manual.clock()->date().plusSeconds(-3), 3);
    const double gone = rayLight(f.frameAt(*surface, 20), lamp, 0.06, 20, 140);
    EXPECT_NEAR(halfway / full, 0.5, 0.08);
    EXPECT_LT(gone, 0.002);
    surface->stop();
}

TEST(LighthouseOnDisplay, ScreensOfOddSizesAndScalesStillDraw)
{
    ON_DISPLAY_ONLY();
    Fixture f;
    ASSERT_TRUE(f.gpu && f.pipeline);
    struct Case {
        OverlayPlace place;
        double scale;
        QSize drawable;
    };
    // The drawable is half the screen's pixels: 1512x982 at scale 2 is 3024x1964 and gives
    // 1512x982 again. A width of 3 gives 2, and a 1x1 screen still gets one pixel, since an empty
    // drawable could not be rendered to.
    const Case cases[] = {
        {OverlayPlace::withPill(1, 1), 1, {1, 1}},
        {OverlayPlace::withPill(3, 2000), 1, {2, 1000}},
        {OverlayPlace::withNotch(1512, 982, 700, 32), 2, {1512, 982}},
        {OverlayPlace {200, 100, -50, 2}, 1.5, {150, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place.width);
        // Has to be set before make, which hands the screen to the surface.
        f.screen.place = c.place;
        f.screen.scale = c.scale;
        auto surface = f.make(false);
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->size(), c.drawable);
        surface->start();
        const QImage image = f.frameAt(*surface, 10);
        EXPECT_EQ(image.size(), c.drawable);
        EXPECT_EQ(surface->drawn(), 1);
        surface->stop();
    }
}

TEST(LighthouseOnDisplay, WithoutItsFragmentFunctionThereIsNoSurface)
{
    ON_DISPLAY_ONLY();
    const ShaderLibrary full = ShaderLibrary::standard();
    ShaderLibrary bare;
    // Copies the two shared shader functions and leaves lighthouseFragment out, so that building
    // the pipeline fails.
    for (const char* name : {"effectVertex", "effectBlur"}) {
        const auto* function = full.find(name);
        ASSERT_TRUE(function);
        bare.add(name, function->stage, function->source);
    }
    // Must exist before the Fixture, because the message is logged while the Fixture builds its
    // pipeline.
    LogCapture log;
    Fixture f(bare);
    ASSERT_TRUE(f.gpu);
    EXPECT_FALSE(f.pipeline);
    // Without a pipeline make returns null instead of a surface that cannot draw.
    EXPECT_FALSE(f.make(false));
    bool logged = false;
    for (const QString& line : log.messages(QStringLiteral("effects")))
        logged = logged || line.startsWith(QStringLiteral("Couldn't build lighthouseFragment: "));
    EXPECT_TRUE(logged);
}

// The way the tests above get to run at all: elsewhere they skip themselves. A new display test
// has to keep the LighthouseOnDisplay suite name to be matched by this filter.
TEST(Lighthouse, DrawsOnARealGL) { testing::runOnDisplay(QStringLiteral("LighthouseOnDisplay.*"), 5); }

} // namespace
} // namespace quillet
