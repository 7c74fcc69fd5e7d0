/*
 * Drives the effect drawing code on a real OpenGL context and judges it by pixels read back, log
 * lines and frame counts. The EffectGPUOnDisplay cases skip themselves unless they run in a GL
 * child, and the single EffectGPU case at the end starts that group. Cases that need a surface use
 * QuadrantsRig in a fixed order: setUp builds the pipeline, the test fills in the recipe's
 * callbacks, and surface() hands the recipe over. The blur case goes without a surface and issues
 * its own GL calls on the shared GPU.
 */
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <cmath>

#include "effects/effect_argument_table.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/shader_effect_surface.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/gl_test_support.h"

// The shared pipeline on a real GL (Mesa's llvmpipe under Xvfb): the library,
// builds that fail, a test program drawn and read back, the blur, and frames
// in flight on real fences.

namespace quillet {
namespace {

using testing::currentGL;

// GTEST_SKIP returns from the function it stands in, so this has to be a macro placed directly in
// the test body. From a helper function only the helper would return, and the test would run on
// into GL calls.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the test below"

// Quadrants of fixed colours, the top right one from the uploaded record.
const QByteArray kQuadrants = R"(#version 330 core
layout(std140) uniform Buffer0 { vec4 tint; } data;
in vec2 effectPosition;
out vec4 colour;
void main()
{
    bool right = effectPosition.x > 0.5;
    bool top = effectPosition.y > 0.5;
    colour = top ? (right ? data.tint : vec4(0.0, 1.0, 0.0, 1.0))
                 : (right ? vec4(0.0, 0.0, 1.0, 1.0) : vec4(1.0, 0.0, 0.0, 1.0));
}
)";

ShaderLibrary libraryWithTests()
{
    ShaderLibrary library = ShaderLibrary::standard();
    library.add("testQuadrants", ShaderLibrary::Stage::fragment, kQuadrants);
    // The statement in main lacks its semicolon, so it cannot compile. Adding the source compiles
    // nothing: a GPU can still be made from this library, and the error comes up only when a
    // pipeline asks for brokenFragment.
    library.add("brokenFragment", ShaderLibrary::Stage::fragment,
        "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0) }\n");
    return library;
}

EffectScreen screenOf(double width, double height)
{
    EffectScreen screen;
    screen.displayID = 1;
    screen.place = OverlayPlace::withPill(width, height);
    return screen;
}

// A GPU with the test library and a manual clock, for a surface whose main
// pass is the quadrants pipeline.
struct QuadrantsRig {
    std::unique_ptr<EffectGPU> gpu = EffectGPU::make(libraryWithTests());
    ManualSchedule manual;
    // Reads its start date from manual, so manual has to be declared first: members are built in
    // the order they stand.
    EffectClock clock {manual.clock()->date()};
    ShaderEffectSurface::Recipe recipe;

    // False when there is no GPU or the pipeline does not build.
    bool setUp(const char* name, EffectPixelFormat format, EffectBlend blend)
    {
        if (!gpu)
            return false;
        recipe.name = name;
        recipe.pipeline = gpu->makeRenderPipeline("effectVertex", "testQuadrants", format, blend);
        return recipe.pipeline != nullptr;
    }
    // Call only after setUp has returned true, since gpu is dereferenced unchecked. Set the
    // recipe's draw and passes before this call, as make receives the recipe here.
    std::shared_ptr<ShaderEffectSurface> surface(double width, double height)
    {
        return ShaderEffectSurface::make(*gpu, screenOf(width, height), clock, recipe, {manual.schedule(), manual.clock()});
    }
};

TEST(EffectGPUOnDisplay, MakesTheSharedInstanceWithTheLibraryAndTheBlur)
{
    ON_DISPLAY_ONLY();
    EffectGPU* gpu = EffectGPU::shared();
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu, EffectGPU::shared()) << "made once";
    EXPECT_NE(gpu->library().find("effectVertex"), nullptr);
    EXPECT_NE(gpu->library().find("effectBlur"), nullptr);
    EXPECT_EQ(gpu->library().find("effectVertex")->stage, ShaderLibrary::Stage::vertex);
    EXPECT_TRUE(gpu->blur().program->isLinked());
    EXPECT_EQ(gpu->blur().label, "effectBlur");
    EXPECT_GE(gpu->context()->format().version(), qMakePair(3, 3));
    EXPECT_EQ(gpu->context()->format().profile(), QSurfaceFormat::CoreProfile);
    EXPECT_GE(gpu->uniformAlignment(), 256u);
}

TEST(EffectGPUOnDisplay, ReportsFunctionsThatAreMissingOrDoNotBuild)
{
    ON_DISPLAY_ONLY();
    auto gpu = EffectGPU::make(libraryWithTests());
    ASSERT_TRUE(gpu);
    LogCapture log;
    EXPECT_FALSE(gpu->makeRenderPipeline("effectVertex", "missingKernel", EffectPixelFormat::rgba16Float, EffectBlend::none));
    EXPECT_FALSE(
        gpu->makeRenderPipeline("effectVertex", "brokenFragment", EffectPixelFormat::rgba16Float, EffectBlend::over));
    EXPECT_FALSE(gpu->makeRenderPipeline("effectBlur", "testQuadrants", EffectPixelFormat::rgba8, EffectBlend::none));
    const auto lines = log.messages("effects");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], QStringLiteral("Couldn't build missingKernel: the shader library has no function missingKernel"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Couldn't build brokenFragment: brokenFragment did not compile: ")))
        << lines[1].toStdString();
    EXPECT_GT(lines[1].size(), QStringLiteral("Couldn't build brokenFragment: brokenFragment did not compile: ").size())
        << "the compiler's own words follow";
    // The line is headed by the fragment function even when the vertex function is at fault: here
    // effectBlur was passed in the vertex place.
    EXPECT_EQ(lines[2], QStringLiteral("Couldn't build testQuadrants: effectBlur is not a function of that stage"));

    // build is static and gets no GPU to take a context from, so the context has to be current
    // before the call.
    gpu->makeCurrent();
    const auto typed = EffectGPU::build(
        "effectVertex", "brokenFragment", gpu->library(), EffectPixelFormat::rgba8, EffectBlend::none);
    ASSERT_FALSE(typed);
    EXPECT_EQ(typed.error().kind, ShaderBuildError::Kind::compileFailed);
    EXPECT_EQ(typed.error().function, "brokenFragment");
}

TEST(EffectGPUOnDisplay, IsNotMadeWithoutTheBlur)
{
    ON_DISPLAY_ONLY();
    ShaderLibrary library;
    // With effectVertex in place, only the blur's own function is missing: make builds the blur
    // pipeline up front and gives null when that fails.
    library.add("effectVertex", ShaderLibrary::Stage::vertex, ShaderLibrary::standard().find("effectVertex")->source);
    LogCapture log;
    EXPECT_FALSE(EffectGPU::make(library));
    EXPECT_EQ(log.messages("effects"),
        std::vector<QString> {QStringLiteral("Couldn't build effectBlur: the shader library has no function effectBlur")});
}

TEST(EffectGPUOnDisplay, DrawsATestProgramWithUploadedDataIntoTheDrawable)
{
    ON_DISPLAY_ONLY();
    QuadrantsRig rig;
    ASSERT_TRUE(rig.setUp("Quadrants", EffectPixelFormat::rgba8, EffectBlend::none));
    int draws = 0;
    rig.recipe.draw = [&](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        ++draws;
        EXPECT_EQ(frame.size, QSize(64, 48));
        const float tint[4] = {1, 1, 0, 1};
        const auto address = begun.uploads->upload(tint, sizeof tint);
        ASSERT_TRUE(address);
        table.setAddress(*address, 0);
    };
    auto surface = rig.surface(64, 48);
    ASSERT_TRUE(surface);
    surface->start();
    surface->renderFrame();
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(surface->drawn(), 1);

    const QImage image = surface->readDrawable();
    ASSERT_EQ(image.size(), QSize(64, 48));
    // effectPosition.y grows upwards while image rows grow downwards: the centre of row 45 lies at
    // (48 - 45.5) / 48 = 0.05, so it is in the bottom half.
    EXPECT_EQ(image.pixel(2, 45), qRgb(255, 0, 0)) << "bottom left";
    EXPECT_EQ(image.pixel(61, 45), qRgb(0, 0, 255)) << "bottom right";
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 255, 0)) << "top left";
    EXPECT_EQ(image.pixel(61, 2), qRgb(255, 255, 0)) << "top right, from the upload";
    // Image rows run from the top: rows 0-23 are the upper half.
    EXPECT_EQ(image.pixel(31, 24), qRgb(255, 0, 0)) << "just left of and below the middle";
    // Pixel centres decide the side. Column 32 has its centre at 32.5 / 64 = 0.508 and column 31
    // at 0.492; row 24 lies 0.49 from the bottom and row 23 lies 0.51. A shift by one pixel would
    // show here.
    EXPECT_EQ(image.pixel(32, 24), qRgb(0, 0, 255)) << "just right of the middle, below it";
    EXPECT_EQ(image.pixel(31, 23), qRgb(0, 255, 0)) << "just left of and above the middle";
    surface->stop();
}

TEST(EffectGPUOnDisplay, AMainPassUnderFadedGoesUnderWhatThePassesDrewIntoTheDrawable)
{
    ON_DISPLAY_ONLY();
    QuadrantsRig rig;
    ASSERT_TRUE(rig.setUp("Under", EffectPixelFormat::rgba8, EffectBlend::underFaded));
    // These run before the main pass and write into the same drawable, so the main pass meets this
    // red as what is already there.
    rig.recipe.passes = [](const ShaderFrame& frame, EffectFrame&, EffectArgumentTable&) {
        // Half-covering red, premultiplied, already in the drawable.
        auto& gl = currentGL();
        gl.glBindFramebuffer(GL_FRAMEBUFFER, frame.drawable);
        gl.glViewport(0, 0, frame.size.width(), frame.size.height());
        const GLfloat red[4] = {0.5f, 0, 0, 0.5f};
        gl.glClearBufferfv(GL_COLOR, 0, red);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    rig.recipe.draw = [](const ShaderFrame&, EffectFrame& begun, EffectArgumentTable& table) {
        const float tint[4] = {1, 1, 1, 1};
        table.setAddress(*begun.uploads->upload(tint, sizeof tint), 0);
        // What lies in the drawable is faded to a half.
        currentGL().glBlendColor(0, 0, 0, 0.5f);
    };
    auto surface = rig.surface(64, 48);
    ASSERT_TRUE(surface);
    surface->start();
    surface->renderFrame();
    const QImage image = surface->readDrawable();
    surface->stop();
    // The blend colour belongs to the context, not to the surface, so it is put back to GL's
    // initial zeros for whatever draws next.
    currentGL().glBlendColor(0, 0, 0, 0);
    // Green under the faded red: 0.5 x (0.5, 0, 0, 0.5) + (1 - 0.5) x (0, 1, 0, 1).
    const QRgb topLeft = image.pixel(2, 2);
    // On the scale of 255, red 0.25 is 63.75, green 0.5 is 127.5 and alpha 0.25 + 0.5 is 191.25.
    // The margin of 1 covers rounding, which happens when the red is stored and again when it is
    // blended.
    EXPECT_NEAR(qRed(topLeft), 64, 1);
    EXPECT_NEAR(qGreen(topLeft), 128, 1);
    EXPECT_EQ(qBlue(topLeft), 0);
    EXPECT_NEAR(qAlpha(topLeft), 191, 1);
}

// The separable Gaussian of the shader, for checking it.
std::vector<double> gaussian(double sigma, int radius)
{
    std::vector<double> w(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += w[std::size_t(i + radius)] = std::exp(-double(i * i) / (2 * sigma * sigma));
    // Dividing by the sum makes up for the tails cut off beyond the radius, so the weights add up
    // to 1.
    for (double& v : w)
        v /= sum;
    return w;
}

TEST(EffectGPUOnDisplay, BlursAPointIntoASeparableGaussianInTwoPasses)
{
    ON_DISPLAY_ONLY();
    EffectGPU* gpu = EffectGPU::shared();
    ASSERT_NE(gpu, nullptr);
    ASSERT_TRUE(gpu->makeCurrent());
    auto& gl = currentGL();
    // The centre leaves 16 texels on each side, so with a radius of 6 the light reaches only
    // texels 10 to 22 and stays clear of the edge.
    constexpr int size = 33, centre = 16;
    std::vector<float> point(size * size * 4, 0.f);
    for (int c = 0; c < 4; ++c)
        point[std::size_t((centre * size + centre) * 4 + c)] = 1.f;
    const unsigned source = testing::makeFloatTexture(size, size, point, GL_RGBA32F);
    // One texture per pass, because GL leaves it undefined to sample a texture while drawing into
    // it.
    const unsigned rows = testing::makeFloatTexture(size, size, {}, GL_RGBA32F);
    const unsigned destination = testing::makeFloatTexture(size, size, {}, GL_RGBA32F);
    const unsigned rowsTarget = testing::makeTarget(rows);
    const unsigned destinationTarget = testing::makeTarget(destination);

    // Uploaded byte for byte, so the order and size of the fields have to match the shader's
    // block. Four scalars of 4 bytes lie in a row without padding.
    struct BlurParameters {
        float sigma;
        std::int32_t radius;
        std::int32_t sourceLevel;
        std::int32_t axis;
    };
    static_assert(sizeof(BlurParameters) == 16);
    EffectUploads uploads(gpu->uploadDevice(), gpu->uniformAlignment());
    GLuint vertexArray = 0;
    // The core profile refuses glDrawArrays without a bound vertex array, even when no attribute
    // is read.
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindVertexArray(vertexArray);
    auto pass = [&](unsigned from, unsigned into, std::int32_t axis) {
        EffectArgumentTable table;
        table.setAddress(*uploads.uploadOne(BlurParameters {2.0f, 6, 0, axis}), 0);
        table.setTexture(from, 0);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, into);
        gl.glViewport(0, 0, size, size);
        table.apply(gl);
        gpu->blur().use(gl);
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    // The second pass reads what the first wrote. Split by axis, the Gaussian needs 13 + 13
    // weights for a texel instead of 13 x 13 = 169.
    pass(source, rowsTarget, 0);
    pass(rows, destinationTarget, 1);
    const auto out = testing::readFloats(destinationTarget, size, size);
    const auto w = gaussian(2.0, 6);
    auto at = [&](int x, int y) { return out[std::size_t((y * size + x) * 4)]; };
    double sum = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            sum += at(x, y);
            const int dx = x - centre, dy = y - centre;
            // Two steps right of the centre and level with it, for example, the value is w[8] *
            // w[6]. Beyond 6 steps on either axis nothing arrives.
            const double expected = std::abs(dx) <= 6 && std::abs(dy) <= 6
                ? w[std::size_t(dx + 6)] * w[std::size_t(dy + 6)]
                : 0.0;
            ASSERT_NEAR(at(x, y), expected, 1e-5) << x << "," << y;
        }
    EXPECT_NEAR(sum, 1.0, 1e-4) << "a blur keeps the light it was given";
    EXPECT_FLOAT_EQ(at(centre + 3, centre), at(centre - 3, centre));
    EXPECT_FLOAT_EQ(at(centre, centre + 2), at(centre + 2, centre)) << "both axes alike";
    EXPECT_FLOAT_EQ(out[std::size_t((centre * size + centre) * 4 + 3)], at(centre, centre)) << "alpha alike";

    // The shared GPU's context lives on after this test, so the objects made by hand are deleted
    // here.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteVertexArrays(1, &vertexArray);
    const GLuint framebuffers[2] = {rowsTarget, destinationTarget};
    gl.glDeleteFramebuffers(2, framebuffers);
    const GLuint textures[3] = {source, rows, destination};
    gl.glDeleteTextures(3, textures);
}

TEST(EffectGPUOnDisplay, KeepsAtMostThreeFramesInFlightAndTimesEachOnTheGPU)
{
    ON_DISPLAY_ONLY();
    QuadrantsRig rig;
    ASSERT_TRUE(rig.setUp("Quadrants", EffectPixelFormat::rgba16Float, EffectBlend::none));
    rig.recipe.draw = [](const ShaderFrame&, EffectFrame& begun, EffectArgumentTable& table) {
        const float tint[4] = {1, 1, 1, 1};
        table.setAddress(*begun.uploads->upload(tint, sizeof tint), 0);
    };
    auto surface = rig.surface(1920, 1080);
    ASSERT_TRUE(surface);
    surface->start();
    // renderFrame may begin no frame while three are still in flight, so ten frames can take many
    // more than ten calls. The limit on calls ends the loop if the GPU does not catch up.
    for (int calls = 0; surface->frames().number() < 10 && calls < 100000; ++calls) {
        surface->renderFrame();
        ASSERT_LE(surface->frames().number() - surface->frames().signalled(), 3u);
    }
    EXPECT_EQ(surface->frames().number(), 10u);
    EXPECT_EQ(surface->drawn(), 10);
    EXPECT_EQ(surface->drawn() + surface->frames().skipped() >= 10, true);
    // glFinish waits for the GPU, after which one poll finds every fence signalled and collects
    // the last timings. Without it the newest frames could still be pending.
    currentGL().glFinish();
    surface->frames().poll();
    EXPECT_EQ(surface->frames().signalled(), 10u);
    const EffectFrameStats stats = surface->frames().stats()->read();
    EXPECT_EQ(stats.frames, 10) << "every frame's GPU time came back";
    EXPECT_GT(stats.total / stats.frames, 0.0);
    EXPECT_LT(stats.worst, 1000.0);
    surface->stop();
}

TEST(EffectGPU, RunsItsCasesOnARealGL)
{
    // Seven is the number of EffectGPUOnDisplay cases above, so it has to change when one is added
    // or removed.
    testing::runOnDisplay(QStringLiteral("EffectGPUOnDisplay.*"), 7);
}

} // namespace
} // namespace quillet
