/*
 * Checks the cover melt in two halves: its size and sigma arithmetic and its answer to a null GPU
 * run in the ordinary test process, while the cases that need a GPU run in a child on a private
 * display. The CoverMeltOnDisplay cases skip themselves until the last test starts that child.
 * There each one makes the shared GPU current, uploads a photo texture, melts it and measures the
 * copy through GL, then deletes the textures it was handed.
 */
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include "effects/cover_melt.h"
#include "effects/effect_gpu.h"
#include "platform/fake/log_capture.h"
#include "tests/effects/gl_test_support.h"

// The cover melt's sizes and sigma, and the copy made on a real GL (Mesa's
// llvmpipe under Xvfb): its size, and a sharp edge softened while flat parts
// keep their colour.

namespace quillet {
namespace {

using testing::currentGL;

// A macro, not a helper function, because GTEST_SKIP returns from the function it stands in;
// inside a helper it would leave the test body running.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the test below"

TEST(CoverMelt, TheCopyIsAQuarterOfEachSideAndNeverEmpty)
{
    // The fraction is dropped, not rounded: 11 by 9 is 2.75 by 2.25 and gives 2 by 2. A side under
    // 4 would come out as 0, so it is held at 1, as for 3 by 1.
    const std::pair<QSize, QSize> cases[] = {
        {{7, 5}, {1, 1}},
        {{8, 8}, {2, 2}},
        {{3024, 1964}, {756, 491}},
        {{3, 1}, {1, 1}},
        {{1920, 1080}, {480, 270}},
        {{11, 9}, {2, 2}},
    };
    for (const auto& [photo, copy] : cases)
        EXPECT_EQ(CoverMelt::copySize(photo), copy) << photo.width() << "x" << photo.height();
}

TEST(CoverMelt, TheSigmaIsTheKnobsPointsAtTheQuarterSize)
{
    // Scale times points over four: with 40 points given, 1 * 40 / 4 = 10. The default behaves as
    // 28 points, so scale 2 gives 14.
    EXPECT_FLOAT_EQ(CoverMelt::sigma(2), 14);
    EXPECT_FLOAT_EQ(CoverMelt::sigma(1), 7);
    EXPECT_FLOAT_EQ(CoverMelt::sigma(1, 40), 10);
}

TEST(CoverMelt, GivesNoneWithoutAGPU)
{
    LogCapture log;
    // No texture 1 is made here, so the null GPU alone has to end the call. It also counts as no
    // failure: the log line for a failed copy must stay away.
    EXPECT_FALSE(CoverMelt::melt(nullptr, 1, {8, 8}, 1).has_value());
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"), QStringLiteral("Cover melt: the blurred copy failed: ")), 0);
}

QSize textureSize(unsigned texture)
{
    // Asks GL for the size of level 0, so the texture itself is measured and not the size the copy
    // reports. Needs a current context, and leaves no 2D texture bound.
    auto& gl = currentGL();
    GLint width = 0;
    GLint height = 0;
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return {width, height};
}

TEST(CoverMeltOnDisplay, MakesCopiesOfAQuarterOfThePhotosSize)
{
    ON_DISPLAY_ONLY();
    EffectGPU* gpu = EffectGPU::shared();
    ASSERT_NE(gpu, nullptr);
    ASSERT_TRUE(gpu->makeCurrent());
    for (const QSize photo : {QSize(7, 5), QSize(8, 8), QSize(3024, 1964)}) {
        const unsigned texture = testing::makeFloatTexture(photo.width(), photo.height(),
            std::vector<float>(std::size_t(photo.width()) * photo.height() * 4, 0.5f), GL_RGBA8);
        const auto copy = CoverMelt::melt(gpu, texture, photo, 2);
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(copy->size, CoverMelt::copySize(photo));
        EXPECT_EQ(textureSize(copy->texture), CoverMelt::copySize(photo));
        auto& gl = currentGL();
        gl.glDeleteTextures(1, &copy->texture);
        gl.glDeleteTextures(1, &texture);
    }
}

TEST(CoverMeltOnDisplay, SoftensAnEdgeAndKeepsFlatColour)
{
    ON_DISPLAY_ONLY();
    EffectGPU* gpu = EffectGPU::shared();
    ASSERT_NE(gpu, nullptr);
    ASSERT_TRUE(gpu->makeCurrent());
    // Red on the left half, blue on the right.
    const int width = 512;
    const int height = 128;
    std::vector<float> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            // The edge falls between x 255 and 256, which is between 63 and 64 in the copy.
            pixels.insert(pixels.end(), {left ? 1.0f : 0.0f, 0.0f, left ? 0.0f : 1.0f, 1.0f});
        }
    const unsigned photo = testing::makeFloatTexture(width, height, pixels, GL_RGBA8);
    const auto copy = CoverMelt::melt(gpu, photo, {width, height}, 1);
    ASSERT_TRUE(copy.has_value());
    // The reading below indexes rows of 128, so a wrong size has to stop the test here.
    ASSERT_EQ(copy->size, QSize(128, 32));
    const unsigned target = testing::makeTarget(copy->texture);
    const std::vector<float> out = testing::readFloats(target, 128, 32);
    const auto at = [&](int x, int y, int channel) { return out[(std::size_t(y) * 128 + x) * 4 + channel]; };
    // Far from the edge (sigma 7 at this size): the flat colours.
    EXPECT_NEAR(at(4, 16, 0), 1, 0.02);
    // x 4 is more than eight sigmas from the edge but less than one from the image's border, so a
    // blur that wrapped around would bring blue in here.
    EXPECT_NEAR(at(4, 16, 2), 0, 0.02);
    EXPECT_NEAR(at(123, 16, 2), 1, 0.02);
    // At the edge: about half of each.
    EXPECT_NEAR(at(63, 16, 0), 0.5, 0.15);
    EXPECT_NEAR(at(64, 16, 2), 0.5, 0.15);
    // A few pixels in: softened, not a hard step.
    EXPECT_GT(at(60, 16, 2), 0.15);
    // The centre of x 60 is 3.5 pixels from the edge, half a sigma, where a Gaussian leaves about
    // 0.31 blue.
    EXPECT_LT(at(60, 16, 2), 0.5);
    auto& gl = currentGL();
    gl.glDeleteFramebuffers(1, &target);
    gl.glDeleteTextures(1, &copy->texture);
    gl.glDeleteTextures(1, &photo);
}

TEST(CoverMelt, RunsItsCasesOnARealGL)
{
    // Without this a child that reached this test would start a child of its own.
    if (testing::isGLChild())
        GTEST_SKIP();
    // The 2 equals the number of CoverMeltOnDisplay cases above.
    testing::runOnDisplay(QStringLiteral("CoverMeltOnDisplay.*"), 2);
}

} // namespace
} // namespace quillet
