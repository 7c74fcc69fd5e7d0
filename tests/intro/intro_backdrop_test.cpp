/*
 * Paints the backdrop into images and judges it by its pixels. A test fills in a Frame and hands
 * it to paint, which renders it through one shared backdrop. Snow is found by difference:
 * flakePixels paints the same frame with and without its flakes, and changed lists the pixels that
 * moved. Glow is judged by the mean grey level instead. Time comes from the frame's t, so no test
 * waits on a clock.
 */
#include <gtest/gtest.h>

#include "intro/intro_backdrop.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using Frame = IntroBackdrop::Frame;

QImage paint(Frame frame, QSize size = {600, 384})
{
    static IntroBackdrop backdrop;
    // QImage leaves new pixels uninitialised, so the comparisons rely on paint covering the whole
    // image.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    backdrop.paint(image, frame);
    return image;
}

// Pixels that differ from `reference` by more than a rounding step.
std::vector<QPoint> changed(const QImage& image, const QImage& reference)
{
    std::vector<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = reference.pixel(x, y);
            // The channel differences are summed and alpha is ignored: 2 + 2 + 2 = 6 still counts
            // as equal, 3 + 2 + 2 = 7 as changed.
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 6)
                out.push_back({x, y});
        }
    return out;
}

// The frame's flakes: what differs from the same frame with every flake hidden.
std::vector<QPoint> flakePixels(Frame frame, QSize size = {600, 384})
{
    Frame bare = frame;
    // Both go to zero, since keysGlow adds flakes of its own.
    bare.snowLevel = 0;
    bare.keysGlow = 0;
    return changed(paint(frame, size), paint(bare, size));
}

double meanLightness(const QImage& image)
{
    double sum = 0;
    // Samples one pixel in four: 600 × 384 gives 300 × 192 = 57600 samples. The divisor matches
    // the loops for even sizes.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            sum += qGray(image.pixel(x, y));
    return sum / (image.width() / 2 * image.height() / 2);
}

TEST(IntroBackdrop, PlainIsTheGroundAlone)
{
    for (bool dark : {false, true}) {
        Frame frame;
        frame.plain = true;
        frame.dark = dark;
        frame.t = 12;
        const QImage image = paint(frame);
        const QRgb ground = dark ? qRgb(0x13, 0x11, 0x22) : qRgb(0xF3, 0xF2, 0xFD);
        int off = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                off += image.pixel(x, y) != ground;
        EXPECT_EQ(off, 0) << dark;
    }
}

TEST(IntroBackdrop, StandsStillWithoutMotionAndMovesWithTheClock)
{
    Frame still;
    still.moves = false;
    Frame later = still;
    later.t = 10;
    EXPECT_EQ(paint(still), paint(later));

    Frame moving;
    moving.dark = true;
    Frame movedOn = moving;
    movedOn.t = 3;
    const QImage first = paint(moving);
    const QImage second = paint(movedOn);
    testing::saveRender(first, QStringLiteral("backdrop-dark-0s"));
    testing::saveRender(second, QStringLiteral("backdrop-dark-3s"));
    // The flakes fall: the flake pixels of one moment are not those of the other.
    const auto a = flakePixels(moving);
    const auto b = flakePixels(movedOn);
    // Stops here when there is no snow, as the mean below divides by this size.
    ASSERT_GT(a.size(), 150u);
    double meanA = 0, meanB = 0;
    for (const QPoint& p : a)
        meanA += p.y();
    for (const QPoint& p : b)
        meanB += p.y();
    EXPECT_NE(a, b);
    EXPECT_NE(meanA / double(a.size()), meanB / double(b.size()));
}

TEST(IntroBackdrop, BeatsHideTheSnowDimTheGlowsAndAddKeyFlakes)
{
    Frame rest;
    rest.dark = true;
    rest.t = 4;
    const std::size_t steady = flakePixels(rest).size();
    EXPECT_GT(steady, 150u);

    Frame gone = rest;
    gone.snowLevel = 0;
    Frame none = gone;
    none.glowLevel = 1;
    // With the snow hidden, a frame that leaves glowLevel alone must look like one at level 1.
    EXPECT_TRUE(changed(paint(gone), paint(none)).empty());

    Frame keys = rest;
    keys.keysGlow = 1;
    testing::saveRender(paint(keys), QStringLiteral("backdrop-dark-keys"));
    EXPECT_GT(flakePixels(keys).size(), 2 * steady);

    Frame dim = rest;
    dim.glowLevel = 0.35;
    // No snow on either side, so the glow alone makes the difference in lightness.
    dim.snowLevel = 0;
    Frame bright = dim;
    bright.glowLevel = 1;
    EXPECT_LT(meanLightness(paint(dim)) + 2, meanLightness(paint(bright)));
}

TEST(IntroBackdrop, DenseKeepsFlakesAtTheEdges)
{
    const QSize size(760, 560);
    auto farthestFromEdge = [&](const std::vector<QPoint>& pixels) {
        // A pixel's distance is to its nearest edge; the largest one wins. In 760 × 560, (20, 300)
        // has 20, 300, 739 and 259, so it counts as 20.
        int far = 0;
        for (const QPoint& p : pixels)
            far = std::max(far, std::min({p.x(), p.y(), size.width() - 1 - p.x(), size.height() - 1 - p.y()}));
        return far;
    };
    Frame dense;
    dense.dense = 1;
    dense.keysGlow = 1;
    dense.t = 7;
    const auto edge = flakePixels(dense, size);
    testing::saveRender(paint(dense, size), QStringLiteral("backdrop-light-dense"));
    ASSERT_FALSE(edge.empty());
    // A flake's centre lies within 18 points of an edge; its arms reach 8 more.
    EXPECT_LE(farthestFromEdge(edge), 18 + 9);
    // The same moment without dense must reach further in, which shows that dense is what holds
    // the flakes back.
    Frame open = dense;
    open.dense = 0;
    EXPECT_GT(farthestFromEdge(flakePixels(open, size)), 40);
}

} // namespace
} // namespace quillet
