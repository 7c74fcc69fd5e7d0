/*
 * Renders a FirefliesSurface at chosen moments and compares the pixels read back with the glows
 * the model computes for the same second. The FirefliesOnDisplay tests need a GL context and skip
 * themselves in a normal run; the last test starts this binary again on a private display with a
 * filter that selects them. Rig builds the surfaces and sets the effect's age, while blobs() and
 * maxAlpha() turn a frame into positions and brightness.
 */
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/effect_clock.h"
#include "effects/fireflies/fireflies_surface.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/gl_test_support.h"
#include "tests/support/renders.h"

// Fireflies drawn on a real GL (llvmpipe under the tests' own Xvfb, in a
// child on a PrivateDisplay): no light before the first arrival, glows where
// the model puts them, the still variant's eight, and the exit.

namespace quillet {
namespace {

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function the test body would carry on.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the tests below"

QImage overBlack(const QImage& frame)
{
    QImage out(frame.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(0, 0, frame);
    return out;
}

struct Rig {
    ManualSchedule manual;
    // Declared after the manual schedule, whose date it takes as its start.
    std::unique_ptr<EffectClock> clock = std::make_unique<EffectClock>(manual.clock()->date());

    std::shared_ptr<FirefliesSurface> make(bool still, std::uint32_t display = 4, double w = 960, double h = 540)
    {
        EffectScreen screen;
        screen.displayID = display;
        screen.place = OverlayPlace::withPill(w, h);
        return FirefliesSurface::make(screen, *clock, 777, still, {manual.schedule(), manual.clock()});
    }
    // Moves the start back instead of moving time forward: for 60 s the effect's start is set 60 s
    // before the present date. Frames can therefore be asked for in any order, and no scheduled
    // callback runs in between.
    QImage frameAt(FirefliesSurface& surface, double seconds)
    {
        clock->setStart(manual.clock()->date().plusSeconds(-seconds));
        surface.shader().renderFrame();
        return surface.shader().readDrawable();
    }
};

// Lit pixels grouped into blobs (4-connected), with their centroids.
struct Blob {
    double x = 0, y = 0;
    int pixels = 0;
};

// Flood fill from each lit pixel not yet visited, with a stack of its own instead of recursion, so
// a large glow can't exhaust the call stack. It expects four bytes per pixel with alpha last, and
// a pixel counts as lit only above the threshold, not at it.
std::vector<Blob> blobs(const QImage& image, int threshold)
{
    const int w = image.width(), h = image.height();
    std::vector<int> seen(std::size_t(w * h), 0);
    std::vector<Blob> out;
    auto lit = [&](int x, int y) { return image.constScanLine(y)[x * 4 + 3] > threshold; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[std::size_t(y * w + x)] || !lit(x, y))
                continue;
            Blob blob;
            std::vector<std::pair<int, int>> stack {{x, y}};
            // Pixels are marked when pushed, not when popped. Otherwise two neighbours could push
            // the same pixel and it would count twice in the centroid.
            seen[std::size_t(y * w + x)] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                // Adds the pixel's centre, so a blob of the single pixel (10, 7) ends up at (10.5,
                // 7.5).
                blob.x += px + 0.5;
                blob.y += py + 0.5;
                ++blob.pixels;
                const int next[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& d : next) {
                    const int nx = px + d[0], ny = py + d[1];
                    // The bounds come first because the later terms index the image and the
                    // visited list.
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[std::size_t(ny * w + nx)] || !lit(nx, ny))
                        continue;
                    seen[std::size_t(ny * w + nx)] = 1;
                    stack.push_back({nx, ny});
                }
            }
            // The starting pixel has been counted, so the divisor is at least 1.
            blob.x /= blob.pixels;
            blob.y /= blob.pixels;
            out.push_back(blob);
        }
    return out;
}

int maxAlpha(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* p = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, int(p[x * 4 + 3]));
    }
    return most;
}

TEST(FirefliesOnDisplay, DarkBeforeTheFirstArrivalThenGlowsWhereTheModelPutsThem)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    auto surface = rig.make(false);
    ASSERT_TRUE(surface);
    // The drawable has half the screen's size in each direction, which is where the factor 0.5 for
    // glow positions below comes from.
    EXPECT_EQ(surface->shader().size(), QSize(480, 270));
    surface->start();
    EXPECT_EQ(maxAlpha(rig.frameAt(*surface, 10)), 0) << "no lit pixel at 10 s";
    EXPECT_TRUE(surface->lastGlows().empty());

    const QImage at20 = rig.frameAt(*surface, 20);
    const QImage at60 = rig.frameAt(*surface, 60);
    testing::saveRender(overBlack(at60), QStringLiteral("fireflies_60s"));
    for (const QImage* frame : {&at20, &at60}) {
        const double t = frame == &at20 ? 20 : 60;
        // Computed from the surface's own flies and the same time as the frame, so any distance
        // found below comes from the drawing.
        const auto glows = Fireflies::glows(surface->flies(), false, t, 960, 540, 1);
        ASSERT_FALSE(glows.empty());
        const auto found = blobs(*frame, 40);
        ASSERT_FALSE(found.empty()) << t;
        // Every visible glow has a blob within a few pixels of its place.
        for (const auto& glow : glows) {
            const double gx = glow.position.x * 0.5, gy = glow.position.y * 0.5;
            // Skips glows near the edge, where a cut-off blob has its centroid shifted inwards,
            // and faint ones, which may stay under the threshold of 40.
            if (gx < 4 || gy < 4 || gx > 476 || gy > 266 || glow.brightness < 0.2)
                continue;
            double nearest = 1e9;
            for (const Blob& b : found)
                nearest = std::min(nearest, std::hypot(b.x - gx, b.y - gy));
            EXPECT_LT(nearest, 3) << "glow at " << gx << "," << gy << " at " << t << " s";
        }
    }
    // Warm light: more red and green than blue where a fly glows.
    long red = 0, blue = 0;
    for (int y = 0; y < at60.height(); ++y) {
        const uchar* p = at60.constScanLine(y);
        for (int x = 0; x < at60.width(); ++x, p += 4) {
            red += p[0];
            blue += p[2];
        }
    }
    // A frame without any light fails this too, since 0 is not greater than 0.
    EXPECT_GT(red, 2 * blue);

    // The exit began 2.5 s ago and lasts 2.5 s, so it ends exactly now.
    rig.clock->beginLeaving(rig.manual.clock()->date().plusSeconds(-2.5), 2.5);
    EXPECT_EQ(maxAlpha(rig.frameAt(*surface, 62.5)), 0) << "nothing once the exit is over";
    surface->stop();
    // GL keeps an error flag until it is read, so this can report a failure from earlier calls. It
    // needs the context to be still current after stop().
    EXPECT_EQ(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
}

TEST(FirefliesOnDisplay, TheStillVariantShowsItsEightFlies)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    auto surface = rig.make(true);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->shader().name(), "Fireflies (still)");
    surface->start();
    EXPECT_EQ(maxAlpha(rig.frameAt(*surface, 0)), 0);
    const QImage frame = rig.frameAt(*surface, 5);
    surface->stop();
    // The list from the last frame is still there after stop().
    EXPECT_EQ(surface->lastGlows().size(), 8u);
    int inside = 0;
    for (const auto& glow : surface->lastGlows())
        inside += glow.position.x > 10 && glow.position.y > 10 && glow.position.x < 950 && glow.position.y < 530;
    // Two glows may be missing through merging: with all 8 inside, 6 blobs are enough. The count
    // is cast to int because the bound can be negative when few glows are inside.
    EXPECT_GE(int(blobs(frame, 40).size()), std::min(inside, 8) - 2) << "glows may touch";
    // With two or fewer glows inside, the bound above is zero or less and would accept an empty
    // frame.
    EXPECT_GE(blobs(frame, 40).size(), 1u);
}

TEST(FirefliesOnDisplay, TwoScreensDifferByTheirDisplayIDs)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    auto one = rig.make(false, 1);
    auto two = rig.make(false, 2);
    // The seed is 777 plus the display ID modulo 9973: ID 1 gives 778, ID 2 gives 779, and 9974
    // wraps round to 1 and gives 778 again.
    auto wrapped = rig.make(false, 1 + 9973);
    ASSERT_TRUE(one && two && wrapped);
    EXPECT_EQ(one->flies(), Fireflies::flies(778));
    EXPECT_EQ(two->flies(), Fireflies::flies(779));
    EXPECT_EQ(wrapped->flies(), one->flies());
}

// The 3 is the number of FirefliesOnDisplay tests and must change when one is added or removed.
TEST(FirefliesSurface, DrawsOnARealGL) { testing::runOnDisplay(QStringLiteral("FirefliesOnDisplay.*"), 3); }

} // namespace
} // namespace quillet
