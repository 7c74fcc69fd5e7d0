/*
 * Holds the generated flame pages to three promises: the built file matches the generator, the
 * loader accepts it, and the flames look and loop as they should. The first test unpacks the file
 * on disk and compares it with a fresh run of FlamePages::ktx(), so the generator has to be
 * deterministic. The second passes that same output through WildfireFlameFile, which keeps the
 * writer's and the reader's cell sizes in step. The third paints single pixels in memory and needs
 * no file.
 */
#include "resources/flames/flame_pages.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <span>

#include "core/wildfire_flame_file.h"

namespace quillet {
namespace {

// A file that can't be opened comes back empty, which the first test turns into a failure naming
// the path.
QByteArray built()
{
    QFile file(QStringLiteral(QUILLET_TEST_FLAMES_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mean change in heat per pixel between two frames of one page, used both for neighbouring
// frames and for the jump from the last to the first.
double frameDifference(int page, int a, int b)
{
    double sum = 0;
    for (int y = 0; y < FlamePages::cellHeight; ++y)
        for (int x = 0; x < FlamePages::cellWidth; ++x)
            sum += std::abs(FlamePages::paint(page, a, x, y).heat - FlamePages::paint(page, b, x, y).heat);
    return sum / (FlamePages::cellWidth * FlamePages::cellHeight);
}

TEST(FlamePagesTest, TheBuiltFileIsTheGeneratorsOutputByteForByte)
{
    const QByteArray file = built();
    ASSERT_FALSE(file.isEmpty()) << QUILLET_TEST_FLAMES_FILE;
    // qUncompress gives an empty array for damaged data, and the size check below then fails. That
    // check must come before memcmp, which reads the full length from both buffers.
    const QByteArray unpacked = qUncompress(file);
    const std::vector<std::uint8_t> again = FlamePages::ktx();
    ASSERT_EQ(std::size_t(unpacked.size()), again.size());
    EXPECT_EQ(std::memcmp(unpacked.constData(), again.data(), again.size()), 0);
    EXPECT_EQ(FlamePages::ktx(), again) << "the same on every run";
}

TEST(FlamePagesTest, PassesTheLoadersChecks)
{
    const std::vector<std::uint8_t> ktx = FlamePages::ktx();
    const auto file = WildfireFlameFile::parse(std::as_bytes(std::span(ktx)));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->layers, 4);
    EXPECT_EQ(file->width, 704);
    EXPECT_EQ(file->height, 768);
    EXPECT_EQ(file->width / WildfireFlameFile::columns, FlamePages::cellWidth);
    EXPECT_EQ(file->height / WildfireFlameFile::rows, FlamePages::cellHeight);
    EXPECT_EQ(WildfireFlameFile::framesPerLoop, 66);
    EXPECT_DOUBLE_EQ(file->cellAspect(), 0.5);
    EXPECT_LE(WildfireFlameFile::declaredLength(std::as_bytes(std::span(built().constData(), std::size_t(built().size()))))
                  .value_or(0),
        WildfireFlameFile::largestUncompressed);
}

TEST(FlamePagesTest, FlamesStandOnTheGroundAndLoopWithoutASeam)
{
    for (int page = 0; page < FlamePages::pages; ++page) {
        // Hot low and in the middle, cold at the top and the sides.
        double low = 0, high = 0, side = 0;
        for (int x = 0; x < FlamePages::cellWidth; ++x) {
            // y grows downwards, so this row is near the ground and row 2 near the top.
            low += FlamePages::paint(page, 0, x, FlamePages::cellHeight - 4).heat;
            high += FlamePages::paint(page, 0, x, 2).heat;
        }
        for (int y = 0; y < FlamePages::cellHeight; ++y)
            side += FlamePages::paint(page, 0, 0, y).heat;
        // The 1 keeps the bound useful when the top is fully cold: with high at 0, low must still
        // exceed 10.
        EXPECT_GT(low, 10 * (high + 1)) << page;
        EXPECT_LT(side, low) << page;
        // Frame 65 flows into frame 0 as any frame into the next.
        double step = 0;
        for (int f = 0; f < 65; ++f)
            step += frameDifference(page, f, f + 1) / 65;
        const double seam = frameDifference(page, 65, 0);
        EXPECT_GT(step, 0.05) << "the flames move";
        // With an average step of 2 the seam must lie between 0.4 and 5. Above that the loop would
        // jump; below it the last frame would nearly repeat the first and the flames would seem to
        // pause.
        EXPECT_LT(seam, 2.5 * step) << page;
        EXPECT_GT(seam, 0.2 * step) << page;
    }
}

} // namespace
} // namespace quillet
