/*
 * Renders fog frames at chosen moments of a show and judges them by pixel statistics, not by
 * stored reference pictures. A Rig holds a hand-driven clock, the shared GPU object and a noise;
 * its frameAt moves the show's start into the past, renders and reads the drawable back as a
 * QImage. The helpers reduce such images to luminance, contrast, alpha or differences, which the
 * cases then bound. A surface is started before its first frame and stopped after its last. The
 * stage case drives whole plays with substitute photographers, and the single CloudyFogSurface
 * case launches the display cases.
 */
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "effects/cloudyfog/cloudy_fog_gpu.h"
#include "effects/cloudyfog/cloudy_fog_noise.h"
#include "effects/cloudyfog/cloudy_fog_scene.h"
#include "effects/cloudyfog/cloudy_fog_surface.h"
#include "effects/cover_melting.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_stage.h"
#include "effects/scene_catalogue.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/effect_stage_support.h"
#include "tests/effects/gl_test_support.h"
#include "tests/effects/photograph_support.h"
#include "tests/support/renders.h"

// The cloudy fog drawn on a real GL (llvmpipe under the tests' own Xvfb):
// the noise volumes read back, the fog's arrival over a photo and its exit,
// the fog alone, the still variant, photos of odd sizes and formats, shaders
// that fail, and plays through the stage. The cases run in a child on a
// PrivateDisplay of their own.

namespace quillet {
namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a TEST body;
// inside a helper it would leave only the helper. The last statement has no semicolon, because the
// one after the macro's use closes it.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the tests below"

// Sharp, high-contrast squares: fog lowers their contrast.
QImage photo(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // Painted in RGB32 whatever format is asked for, so that setPixel can take qRgb values; the
    // conversion at the end then brings in the rounding of the target format.
    QImage image(width, height, QImage::Format_RGB32);
    // The squares are 20 pixels wide. Pixel (0, 0) gives 0 + 0, even, so it is blue; (20, 0) gives
    // 1 + 0, odd, so it is red.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x / 20 + y / 20) % 2 ? qRgb(200, 60, 40) : qRgb(20, 40, 110));
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

struct Stats {
    double mean = 0; // luminance, 0...255
    double spread = 0; // its standard deviation
    double alpha = 0; // mean, 0...1
};

Stats statsOf(const QImage& frame)
{
    // RGBA8888 keeps red, green, blue and alpha in that byte order on every machine, with colours
    // not multiplied by alpha, so p[0] to p[3] mean the same whatever format the frame came in.
    const QImage a = frame.convertToFormat(QImage::Format_RGBA8888);
    double sum = 0, squares = 0, alpha = 0;
    const double n = double(a.width()) * a.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uchar* p = a.constScanLine(y) + 4 * x;
            // The weights add up to 1, so l stays within 0...255. The red square (200, 60, 40)
            // gives 88.3 and the blue one (20, 40, 110) gives 40.8.
            const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            sum += l;
            squares += l * l;
            alpha += p[3];
        }
    Stats s;
    s.mean = sum / n;
    s.spread = std::sqrt(std::max(0.0, squares / n - s.mean * s.mean));
    // Divided by the pixel count for the mean, then by 255, so that a fully opaque frame gives 1.
    s.alpha = alpha / n / 255;
    return s;
}

// The photo's own contrast: luminance steps between neighbouring squares,
// a scale on which the fog itself barely changes.
double squareContrast(const QImage& frame)
{
    const QImage a = frame.convertToFormat(QImage::Format_RGBA8888);
    auto luminance = [&](int x, int y) {
        const uchar* p = a.constScanLine(y) + 4 * x;
        return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    };
    double total = 0;
    long count = 0;
    // Samples sit in the middle of the 20-pixel squares, away from edges that a filter may soften,
    // and each is compared with the one a square to its right. photo(480, 270) gives 23 pairs in
    // each of 13 rows, each pair about 47.5 apart. The frame has to be more than 30 pixels wide
    // and 10 high, or there is no pair to average.
    for (int y = 10; y < a.height(); y += 20)
        for (int x = 10; x + 20 < a.width(); x += 20, ++count)
            total += std::abs(luminance(x, y) - luminance(x + 20, y));
    return total / double(count);
}

int largestDifference(const QImage& frame, const QImage& photo)
{
    // The loops run over the frame's size, so the photo must be at least as large. Alpha counts as
    // well: an RGB32 photo converts to alpha 255, so a frame that is not opaque shows up as a
    // difference.
    const QImage a = frame.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = photo.convertToFormat(QImage::Format_RGBA8888);
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < 4 * a.width(); ++x)
            worst = std::max(worst, std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
    return worst;
}

double meanDifference(const QImage& one, const QImage& other)
{
    const QImage a = one.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = other.convertToFormat(QImage::Format_RGBA8888);
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < 4 * a.width(); ++x)
            total += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
    // Alpha is averaged in with the colours: two opaque pictures that differ by 4 in each colour
    // channel give 3, not 4.
    return total / (4.0 * a.width() * a.height());
}

// The members are initialised from top to bottom and rely on it: the clock reads manual's date,
// and the noise is made from gpu's base. Without a GPU object the noise stays null.
struct Rig {
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock = std::make_unique<EffectClock>(manual.clock()->date());
    CloudyFogGPU* gpu = CloudyFogGPU::shared();
    std::shared_ptr<CloudyFogNoise> noise = gpu ? CloudyFogNoise::make(gpu->base(), 7) : nullptr;

    // A 960 x 540-point screen at half a pixel a point: a 480 x 270 drawable.
    std::shared_ptr<CloudyFogSurface> make(const QImage& image, bool still = false)
    {
        EffectScreen s;
        s.displayID = 4;
        s.place = OverlayPlace::withPill(960, 540);
        s.scale = 0.5;
        return CloudyFogSurface::make(*gpu, s, *clock, noise, image, still, {manual.schedule(), manual.clock()});
    }
    // `frames` frames ending at `seconds` into the show, 1/30 s apart; the last one read back.
    QImage frameAt(CloudyFogSurface& surface, double seconds, int frames = 1)
    {
        QImage last;
        // The manual clock is not advanced; the show's start is moved back instead. For 20 s and
        // 24 frames, i runs from 23 to 0, so the frames lie at 19.23 s, 19.27 s and so on up to
        // exactly 20 s. Frames build on the surface's history, so a settled picture takes several
        // of them. With no frames at all the result is a null image.
        for (int i = frames - 1; i >= 0; --i) {
            clock->setStart(manual.clock()->date().plusSeconds(-(seconds - i / 30.0)));
            surface.shader().renderFrame();
            last = surface.shader().readDrawable();
        }
        return last;
    }
};

TEST(CloudyFogOnDisplay, TheNoiseVolumesFollowTheSeed)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    ASSERT_TRUE(rig.gpu);
    // Made afresh and not taken from the rig, so that equal bytes come from the equal seed and not
    // from sharing one object.
    auto one = CloudyFogNoise::make(rig.gpu->base(), 1);
    auto again = CloudyFogNoise::make(rig.gpu->base(), 1);
    auto two = CloudyFogNoise::make(rig.gpu->base(), 2);
    ASSERT_TRUE(one && again && two);
    // The helpers below call GL directly, which needs the context that holds these textures to be
    // current.
    ASSERT_TRUE(rig.gpu->base().makeCurrent());
    auto& gl = testing::currentGL();
    auto read = [&](unsigned texture, int side, int channels) {
        // side must be the volume's true edge length, because glGetTexImage writes the whole level
        // whatever the vector's size. The 128 volume with one channel takes 2,097,152 bytes, a 32
        // one with four channels 131,072.
        std::vector<unsigned char> bytes(std::size_t(side) * side * side * channels);
        gl.glBindTexture(GL_TEXTURE_3D, texture);
        // With alignment 1 the rows follow each other without padding, so the level fills the
        // vector exactly.
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.glGetTexImage(GL_TEXTURE_3D, 0, channels == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    };
    EXPECT_EQ(read(one->base(), 128, 1), read(again->base(), 128, 1));
    EXPECT_EQ(read(one->curl(), 32, 4), read(again->curl(), 32, 4));
    EXPECT_NE(read(one->base(), 128, 1), read(two->base(), 128, 1));
    EXPECT_NE(read(one->detail(), 32, 1), read(two->detail(), 32, 1));
    // Mip chains: 8 levels, 6 levels, one.
    auto levels = [&](unsigned texture) {
        gl.glBindTexture(GL_TEXTURE_3D, texture);
        int count = 0;
        // A level that does not exist reports width 0. 128 halves down to 1 in 8 levels (128, 64,
        // 32, 16, 8, 4, 2, 1) and 32 in 6; asking for 10 levels would also show a chain that is
        // too long.
        for (int level = 0; level < 10; ++level) {
            GLint width = 0;
            gl.glGetTexLevelParameteriv(GL_TEXTURE_3D, level, GL_TEXTURE_WIDTH, &width);
            count += width > 0;
        }
        return count;
    };
    EXPECT_EQ(levels(one->base()), 8);
    EXPECT_EQ(levels(one->detail()), 6);
    EXPECT_EQ(levels(one->curl()), 1);
    gl.glBindTexture(GL_TEXTURE_3D, 0);
    // GL keeps an error until it is asked for, so this one check covers the texture calls above.
    EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST(CloudyFogOnDisplay, RollsOverThePhotoAndLeavesItAsItWas)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    ASSERT_TRUE(rig.noise);
    EXPECT_EQ(rig.gpu->quality(), CloudyFogQuality::software()) << "llvmpipe takes the software preset";
    const QImage picture = photo(480, 270);
    auto surface = rig.make(picture);
    ASSERT_TRUE(surface);
    // A fifth of the drawable each way: 480 / 5 by 270 / 5.
    EXPECT_EQ(surface->renderer().marchSize(), (FogSize {96, 54}));
    EXPECT_TRUE(surface->renderer().hasPhoto());
    surface->start();

    EXPECT_LE(largestDifference(rig.frameAt(*surface, 0), picture), 1) << "no fog yet";
    // This has to be read right after the first frame: the value is 1 there and 0.12 once more
    // frames have been drawn, as the check after the next 24 shows.
    EXPECT_EQ(surface->renderer().lastUniforms().rows[10][2], 1) << "the first frame fills the history";
    const QImage fogged = rig.frameAt(*surface, 20, 24);
    EXPECT_FLOAT_EQ(surface->renderer().lastUniforms().rows[10][2], 0.12f);
    testing::saveRender(fogged, QStringLiteral("cloudy_fog_over_photo_20s"));
    const Stats before = statsOf(picture);
    const Stats after = statsOf(fogged);
    const double contrast[2] = {squareContrast(picture), squareContrast(fogged)};
    std::printf("[ figures  ] luminance %.1f, contrast %.1f before; %.1f, %.1f under the fog\n", before.mean,
        contrast[0], after.mean, contrast[1]);
    // The photo's contrast is about 47.5, so under the fog it has to fall below about 38.
    EXPECT_LT(contrast[1], 0.8 * contrast[0]) << "the fog hides the photo's contrast";
    // The photo's mean luminance is 64.6, halfway between its two colours, so the fog has to lift
    // it above 79.6.
    EXPECT_GT(after.mean, before.mean + 15) << "and lightens it toward the fog's grey";
    EXPECT_NEAR(after.alpha, 1, 1e-9) << "over a photo every pixel is opaque";

    // The manual clock stands still, so an exit that began 3 s ago and lasts 3 s is just over at
    // the current date. With the start moved 23 s back, the exit began 20 s into the show, where
    // the frames above left off.
    rig.clock->beginLeaving(rig.manual.clock()->date().plusSeconds(-3), 3);
    EXPECT_LE(largestDifference(rig.frameAt(*surface, 23), picture), 1) << "gone at the end of the exit";
    // Capturing starts only here, so that the list holds just what stop() logs. The 26 frames are
    // 1 at 0 s, 24 up to 20 s and 1 at the end of the exit.
    LogCapture log;
    surface->stop();
    const auto lines = log.messages(QStringLiteral("effects"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Cloudy fog drew 26 frames, "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" skipped (march 96\u00d754, 24 steps)"))) << lines[0].toStdString();

    // Stopped after a single frame: no statistics.
    auto once = rig.make(picture);
    ASSERT_TRUE(once);
    once->start();
    rig.frameAt(*once, 1);
    LogCapture quiet;
    once->stop();
    EXPECT_TRUE(quiet.messages(QStringLiteral("effects")).empty());
    EXPECT_EQ(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
}

TEST(CloudyFogOnDisplay, WithoutAPhotoTheFogAloneShows)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    auto surface = rig.make(QImage());
    ASSERT_TRUE(surface);
    EXPECT_FALSE(surface->renderer().hasPhoto());
    surface->start();
    // Nothing opaque lies under the fog here, so before it arrives the mean alpha has to be below
    // a single step of 255.
    EXPECT_LT(statsOf(rig.frameAt(*surface, 0)).alpha, 1.0 / 255);
    // Before the front crossed, only the left part is fogged.
    const QImage half = rig.frameAt(*surface, 6, 4);
    const QImage full = rig.frameAt(*surface, 20, 24);
    QImage overBlack(full.size(), QImage::Format_RGB32);
    overBlack.fill(Qt::black);
    {
        // The painter has a block of its own, so that it has finished with the image before the
        // image is saved.
        QPainter painter(&overBlack);
        painter.drawImage(0, 0, full);
    }
    testing::saveRender(overBlack, QStringLiteral("cloudy_fog_alone_20s"));
    const Stats s = statsOf(full);
    EXPECT_GT(s.alpha, 0.3);
    // The outer quarters of the 480-pixel width, columns 0 to 119 against 360 to 479. The middle,
    // where the front may just be passing, is left out.
    const QImage left = half.copy(0, 0, 120, 270), right = half.copy(360, 0, 120, 270);
    EXPECT_GT(statsOf(left).alpha, statsOf(right).alpha + 0.2) << "the front comes in from the left";
    surface->stop();
}

TEST(CloudyFogOnDisplay, TheStillVariantHoldsItsPicture)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    auto surface = rig.make(photo(480, 270), true);
    ASSERT_TRUE(surface);
    surface->start();
    const QImage five = rig.frameAt(*surface, 5, 8);
    EXPECT_FLOAT_EQ(surface->renderer().lastUniforms().rows[4][3], 37);
    EXPECT_EQ(surface->renderer().lastUniforms().rows[5][3], 0);
    // Four seconds later by the clock, and again after eight frames. The mean is bounded and not
    // the largest difference, so a few stray pixels do not decide the result.
    const QImage nine = rig.frameAt(*surface, 9, 8);
    EXPECT_LT(meanDifference(five, nine), 1.0) << "the same frame time: the same fog";
    surface->stop();
}

TEST(CloudyFogOnDisplay, PhotosOfAnySizeAndFormatAreTakenAsTheyAre)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    struct Case {
        QSize size;
        QImage::Format format;
        // Half the photo each way, rounded down: 470 gives 235 and 3 gives 1.
        FogSize pyramid;
        // The same 6 for each size listed, short of a full chain: 135 alone could be halved down
        // to 1 in 8 levels.
        int levels;
    };
    const Case cases[] = {
        {{470, 260}, QImage::Format_RGB32, {235, 130}, 6}, // a grab smaller than the screen
        {{480, 270}, QImage::Format_RGB16, {240, 135}, 6}, // a screen of another depth
        {{3, 270}, QImage::Format_RGB888, {1, 135}, 6},
        {{1920, 1080}, QImage::Format_RGB32, {960, 540}, 6},
    };
    for (const Case& c : cases) {
        const QImage picture = photo(c.size.width(), c.size.height(), c.format);
        auto surface = rig.make(picture);
        ASSERT_TRUE(surface) << c.size.width();
        EXPECT_TRUE(surface->renderer().hasPhoto());
        // The renderer reports the photo's own size, not the drawable's, even where the two
        // differ.
        EXPECT_EQ(surface->renderer().photoSize(), c.size);
        EXPECT_EQ(surface->renderer().pyramidSize(), c.pyramid);
        EXPECT_EQ(surface->renderer().pyramidLevels(), c.levels);
        surface->start();
        const QImage frame = rig.frameAt(*surface, 0);
        // Built from the converted picture, so the coarser colours of RGB16 are on both sides of
        // the comparison. The aspect ratio is ignored because the photo is stretched over the
        // screen: the one 3 pixels wide becomes 480 wide. Two scalers may blend the edges of the
        // squares differently, so only the mean difference is bounded.
        const QImage expected = picture.scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(frame, expected), 12) << c.size.width() << ": the photo fills the screen";
        surface->stop();
        EXPECT_EQ(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
    }
}

// The mean of each channel, 0...255.
std::array<double, 3> meanColour(const QImage& frame)
{
    const QImage a = frame.convertToFormat(QImage::Format_RGBA8888);
    std::array<double, 3> mean {0, 0, 0};
    const double n = double(a.width()) * a.height();
    // Each sample is divided by n as it is added, so the sums are already means when the loops
    // end. Alpha is left out.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (std::size_t c = 0; c < 3; ++c)
                mean[c] += a.constScanLine(y)[4 * x + int(c)] / n;
    return mean;
}

TEST(CloudyFogOnDisplay, UnderTheCoverItDrawsTheMeltedPhoto)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    const QImage picture = photo(480, 270);
    auto made = rig.make(picture);
    ASSERT_TRUE(made);
    // The cast has to start from the base pointer: from a CloudyFogSurface pointer it could be
    // settled at compile time and would show nothing about run time. made and surface share one
    // object, so frames drawn through made show the looks set through melting.
    std::shared_ptr<EffectSurface> surface = made;
    auto* melting = dynamic_cast<CoverMelting*>(surface.get());
    ASSERT_TRUE(melting) << "the cover finds the melt at run time";
    melting->startMelt();
    surface->start();
    const double sharp = squareContrast(picture);
    // The tint's colour on the 0...255 scale: 51, 102 and 153.
    const std::array<double, 3> tone {0.2 * 255, 0.4 * 255, 0.6 * 255};
    struct Case {
        CoverMeltLook look;
        double leastContrast; // shares of the photo's
        double mostContrast;
        bool toned; // every pixel the tone's colour
    };
    // Full blur may leave a tenth of the photo's contrast of 47.5, half blur between 0.3 and 0.7
    // of it, and a full tint next to nothing. The order matters: the last row draws on the same
    // surface after the tint, so a look that stuck would be seen.
    const Case cases[] = {
        {CoverMeltLook::none(), 0.99, 1.01, false},
        {{1, 0, {0.2f, 0.4f, 0.6f}}, 0, 0.1, false},
        {{0.5, 0, {0.2f, 0.4f, 0.6f}}, 0.3, 0.7, false},
        {{0, 1, {0.2f, 0.4f, 0.6f}}, 0, 0.02, true},
        // The look taken back: the sharp photo again.
        {CoverMeltLook::none(), 0.99, 1.01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look.blur);
        SCOPED_TRACE(c.look.tint);
        melting->setCoverLook(c.look);
        // No fog yet at the start: what shows is the photo and the look.
        const QImage frame = rig.frameAt(*made, 0);
        const double contrast = squareContrast(frame);
        EXPECT_GE(contrast, c.leastContrast * sharp);
        EXPECT_LE(contrast, c.mostContrast * sharp);
        const std::array<double, 3> mean = meanColour(frame);
        const std::array<int, 3> dark {20, 40, 110}, light {200, 60, 40};
        // A blur only mixes the photo's two colours, so each channel's mean has to stay between
        // them, give or take 1. Green has the tightest range, 39 to 61, and could leave it if the
        // blur drew in black from beyond the edges.
        for (std::size_t i = 0; i < 3; ++i) {
            if (c.toned) {
                EXPECT_NEAR(mean[i], tone[i], 2) << i;
            } else {
                EXPECT_GE(mean[i], std::min(dark[i], light[i]) - 1) << i;
                EXPECT_LE(mean[i], std::max(dark[i], light[i]) + 1) << i;
            }
        }
        if (c.look.blur == 1)
            testing::saveRender(frame, QStringLiteral("cloudy_fog_melted"));
    }
    surface->stop();

    // The fog alone has no photo to melt: the look leaves it as it is.
    auto alone = rig.make(QImage());
    ASSERT_TRUE(alone);
    alone->start();
    // Four frames here and a fifth below at the same show time: the fog does not move on between
    // them, so only the settling of the history is left to explain a difference of up to 2.
    const QImage plain = rig.frameAt(*alone, 20, 4);
    alone->setCoverLook({1, 1, {0.2f, 0.4f, 0.6f}});
    EXPECT_LE(largestDifference(rig.frameAt(*alone, 20, 1), plain), 2);
    alone->stop();
}

TEST(CloudyFogOnDisplay, AShaderThatFailsLeavesItsLinesAndNoFog)
{
    ON_DISPLAY_ONLY();
    ShaderLibrary library = ShaderLibrary::standard();
    // Replaces the fragment shader in this copy of the library only. The shared GPU object keeps
    // its working one, which the end of the case relies on.
    library.add("fogComposite", ShaderLibrary::Stage::fragment, "#version 330 core\nnot glsl\n");
    auto base = EffectGPU::make(std::move(library));
    ASSERT_TRUE(base);
    LogCapture log;
    EXPECT_FALSE(CloudyFogGPU::make(*base));
    const auto lines = log.messages(QStringLiteral("effects"));
    // Only the start of the line is compared, since what follows is the compiler's own text and
    // depends on the driver.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
        [](const QString& l) { return l.startsWith(QStringLiteral("Couldn't build fogComposite: ")); }));
    EXPECT_TRUE(log.contains(QStringLiteral("effects"), QStringLiteral("Cloudy fog couldn't load its shaders")));

    LogCapture fine;
    // make() and not shared(): the shared object may have been built earlier, and its quality line
    // would then have been logged before this capture began.
    EXPECT_TRUE(CloudyFogGPU::make(*EffectGPU::shared()));
    EXPECT_TRUE(fine.contains(QStringLiteral("effects"), QStringLiteral("Cloudy fog quality: software")));
}

TEST(CloudyFogOnDisplay, PlaysThroughTheStage)
{
    ON_DISPLAY_ONLY();
    int photographed = 0;
    // The prepare maker captures this variable by reference, so giving it another function further
    // down changes what the next play gets, while the makers and the catalogue stay as they are.
    CloudyFogScene::Photograph photograph =
        testing::photographingEach(photographed, [](int width, int height) { return photo(width, height); });
    SceneCatalogue::Makers makers;
    makers.fogPrepare = [&](const SceneCatalogue::Screens& screens, SceneCatalogue::FogPlay& play, bool overPhoto,
                            SceneCatalogue::Done done) {
        CloudyFogScene::prepare(screens, play, overPhoto, photograph, std::move(done));
    };
    // Keeps the surfaces alive beside the stage, so that their renderers can be questioned after
    // play() returns. It is cleared between plays, so that its size counts one play only.
    std::vector<std::shared_ptr<CloudyFogSurface>> made;
    makers.fog = [&](const EffectScreen& screen, EffectClock& clock, SceneCatalogue::FogPlay& play, bool still) {
        auto surface = CloudyFogScene::makeSurface(screen, clock, play, still);
        // The surface goes on to the stage whatever its type, but only a CloudyFogSurface is
        // recorded, so the counts below confirm the type too.
        if (auto fog = std::dynamic_pointer_cast<CloudyFogSurface>(surface))
            made.push_back(fog);
        return surface;
    };
    SceneCatalogue catalogue(makers);
    testing::StageRig rig;
    EffectStage stage(rig.services());

    stage.play(catalogue.makeScene({SceneKind::cloudyFogOverPhoto, false, std::nullopt}, false));
    // This photographer answers at once, so the whole preparation is over when play() returns. The
    // count rises once for the play, although there are two screens.
    EXPECT_EQ(photographed, 1);
    ASSERT_EQ(made.size(), 2u) << "one surface per screen";
    EXPECT_TRUE(made[0]->renderer().hasPhoto());
    EXPECT_TRUE(made[1]->renderer().hasPhoto());
    stage.stop("done");

    made.clear();
    stage.play(catalogue.makeScene({SceneKind::cloudyFog, false, std::nullopt}, false));
    EXPECT_EQ(photographed, 1) << "the plain fog never photographs";
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(made[0]->renderer().hasPhoto());
    stage.stop("done");

    // A photograph failure is handed on: no show.
    photograph = testing::failingWithABlackPhoto();
    made.clear();
    stage.play(catalogue.makeScene({SceneKind::cloudyFogOverPhoto, false, std::nullopt}, false));
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(stage.hasShow());

    // Stopped while the photos are taken: they arrive into a play that is
    // still there, and no surface is made.
    testing::PhotographDone later;
    photograph = testing::holdingBack(later);
    stage.play(catalogue.makeScene({SceneKind::cloudyFogOverPhoto, false, std::nullopt}, false));
    // later is filled when the scene asks for its photos, so this confirms that the play was
    // really waiting. The answer is given only after stop().
    ASSERT_TRUE(later);
    stage.stop("test");
    testing::giveHeld(later, photo(160, 90));
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(stage.hasShow());

    // A second surface of the same play still has its screen's photo.
    SceneCatalogue::FogPlay play;
    play.seed = 3;
    bool ready = false;
    // The photos are filed under the display ID, so the screen made below uses the same 9
    // throughout. done is called before this function returns, so ready is settled as soon as
    // prepare() is back.
    photograph = [&](const SceneCatalogue::Screens& screens, std::function<void(ScreenPhotographer::Result)> done) {
        ScreenPhotographer::Photos photos;
        for (const EffectScreen& s : screens)
            photos[s.displayID] = photo(64, 36);
        done(photos);
    };
    EffectScreen screen;
    screen.displayID = 9;
    screen.place = OverlayPlace::withPill(64, 36);
    CloudyFogScene::prepare({screen}, play, true, photograph, [&](std::optional<std::string> failure) {
        ready = !failure;
    });
    ASSERT_TRUE(ready);
    EffectClock clock(rig.schedule.clock()->date());
    // Both surfaces come from one play and the second is the one checked: had making the first
    // used up the photo, the second would be without it.
    auto first = std::dynamic_pointer_cast<CloudyFogSurface>(CloudyFogScene::makeSurface(screen, clock, play, false));
    auto second = std::dynamic_pointer_cast<CloudyFogSurface>(CloudyFogScene::makeSurface(screen, clock, play, false));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(second->renderer().hasPhoto());
}

// Launches the cases above in the child where isGLChild() holds; in an ordinary run they skip
// themselves. The 8 matches the number of CloudyFogOnDisplay cases.
TEST(CloudyFogSurface, DrawsOnARealGL) { testing::runOnDisplay(QStringLiteral("CloudyFogOnDisplay.*"), 8); }

} // namespace
} // namespace quillet
