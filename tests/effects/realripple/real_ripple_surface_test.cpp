/*
 * Renders surfaces at chosen moments and checks the pixels read back, the log lines and the GL
 * error flag. Rig supplies a manual clock, an effect clock and the shared GPU; its frameAt shifts
 * the show's start, renders and returns the frame, which differenceOf and toneOf then reduce to a
 * few numbers to compare with bounds. The cases under RealRippleOnDisplay skip themselves outside
 * the child process, and the last test launches that child. In a case the order is make, start,
 * frames, stop, and the GL error is read after stop while a context is still current.
 */
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <array>
#include <cmath>

#include "effects/cover_melting.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_stage.h"
#include "effects/realripple/real_ripple.h"
#include "effects/realripple/real_ripple_surface.h"
#include "effects/scene_catalogue.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/effect_stage_support.h"
#include "tests/effects/gl_test_support.h"
#include "tests/effects/photograph_support.h"
#include "tests/support/renders.h"

// Real ripple drawn on a real GL (llvmpipe under the tests' own Xvfb): the
// fade-in, the rings against the photo, the reach, the exit, photos of odd
// sizes and formats, shaders that fail, and a play through the stage. The
// cases run in a child on a PrivateDisplay of their own.

namespace quillet {
namespace {

// GTEST_SKIP returns from the test body, so this has to be the first statement of a case: the Rig
// that follows asks for the shared GPU as soon as it is built. The caller writes the closing
// semicolon.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the tests below"

// Smooth enough that a sub-pixel bend changes no pixel by more than a step,
// detailed enough that the rings show.
QImage photo(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // Drawn in RGB32 whatever format is asked for, since setPixel is given qRgb values; the
    // conversion comes last.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red and green stay within 27...227, so nothing clips. The steepest slope is 100 *
            // 0.05 = 5 levels a pixel, so a bend of a fifth of a pixel moves a channel by about
            // one level.
            const int r = int(127.5 + 100 * std::sin(x * 0.05));
            const int g = int(127.5 + 100 * std::cos(y * 0.05));
            const int b = (x + y) * 255 / (width + height);
            image.setPixel(x, y, qRgb(r, g, b));
        }
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

// Per pixel, the largest channel difference; alpha must be 255 where the photo shows.
struct Difference {
    int largest = 0;
    double mean = 0;
    // Starts at the top and is lowered by each pixel, so 255 at the end means that no pixel was
    // even slightly transparent.
    double minAlpha = 255;
};

// Both images must have the same size: the photo's rows are walked with the frame's width and
// height. Callers scale the photo first where the sizes differ.
Difference differenceOf(const QImage& frame, const QImage& photo)
{
    // RGBA8888 fixes the byte order in memory as red, green, blue, alpha on any machine, so p[0]
    // to p[2] are the colours and p[3] is alpha in both images.
    const QImage a = frame.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = photo.convertToFormat(QImage::Format_RGBA8888);
    Difference d;
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x, p += 4, q += 4) {
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
            d.largest = std::max(d.largest, worst);
            // Adds one value a pixel, its worst channel, so the mean is that of the worst channels
            // and not of all three.
            total += worst;
            d.minAlpha = std::min(d.minAlpha, double(p[3]));
        }
    }
    d.mean = total / (double(a.width()) * a.height());
    return d;
}

using testing::meanAlpha;

// Mean and spread of the luminance, and the mean colour, 0...255.
struct Tone {
    double mean = 0;
    double spread = 0;
    std::array<double, 3> colour {0, 0, 0};
};

// Gathers the sums in one pass and gets the spread as the standard deviation, the root of the mean
// square less the squared mean. With half the pixels at 50 and half at 150, the mean is 100, the
// mean square 12500 and the spread sqrt(12500 - 10000) = 50.
Tone toneOf(const QImage& frame)
{
    const QImage a = frame.convertToFormat(QImage::Format_RGBA8888);
    double sum = 0, squares = 0;
    std::array<double, 3> colour {0, 0, 0};
    const double n = double(a.width()) * a.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uchar* p = a.constScanLine(y) + 4 * x;
            // The Rec. 709 weights add up to 1, so the luminance stays within 0...255 like the
            // channels.
            const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            sum += l;
            squares += l * l;
            for (std::size_t c = 0; c < 3; ++c)
                colour[c] += p[c] / n;
        }
    Tone t;
    t.mean = sum / n;
    // On an even picture rounding can leave the difference a hair below zero, and the root would
    // then be NaN; the clamp gives 0.
    t.spread = std::sqrt(std::max(0.0, squares / n - t.mean * t.mean));
    t.colour = colour;
    return t;
}

// The members are built in the order they stand and destroyed in reverse: the clock takes its date
// from `manual`, so `manual` has to come first. The GPU is a borrowed pointer and may be null,
// which the first case asserts against.
struct Rig {
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock = std::make_unique<EffectClock>(manual.clock()->date());
    EffectGPU* gpu = EffectGPU::shared();

    // A 960 x 540-point screen at half a pixel a point: a 480 x 270 drawable.
    EffectScreen screen(double width = 960, double height = 540, double scale = 0.5)
    {
        EffectScreen s;
        s.displayID = 4;
        s.place = OverlayPlace::withPill(width, height);
        s.scale = scale;
        return s;
    }
    // Without `on` the surface is made on the shared GPU; the shader case passes one of its own.
    // The result is null when no surface can be made, so callers assert before they use it.
    std::shared_ptr<RealRippleSurface> make(const QImage& image, EffectGPU* on = nullptr)
    {
        return RealRippleSurface::make(on ? *on : *gpu, screen(), *clock, image, {},
            {manual.schedule(), manual.clock()});
    }
    QImage frameAt(RealRippleSurface& surface, double seconds)
    {
        // Moves the show's start back and leaves the time of day alone. For 5 seconds the start is
        // set five seconds before now, so frames can be asked for in any order and an exit set
        // against now keeps its progress.
        clock->setStart(manual.clock()->date().plusSeconds(-seconds));
        surface.shader().renderFrame();
        return surface.shader().readDrawable();
    }
};

// Takes four moments of one show: 0 s for the fade, 0.25 s for the whole photo, 1 s for measuring
// the rings, and 5 s for a saved render.
TEST(RealRippleOnDisplay, FadesInThenBendsThePhotoOnlyWithinTheReach)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    ASSERT_TRUE(rig.gpu);
    LogCapture log;
    const QImage picture = photo(480, 270);
    auto surface = rig.make(picture);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->shader().size(), QSize(480, 270));
    surface->start();

    const QImage first = rig.frameAt(*surface, 0);
    EXPECT_FLOAT_EQ(surface->lastUniforms().fade, 0);
    EXPECT_LT(meanAlpha(first), 1.0 / 255);

    // At a quarter of a second the photo is already opaque while the waves still change channels
    // by at most 2, so this frame tells the fade-in apart from the bending.
    const Difference early = differenceOf(rig.frameAt(*surface, 0.25), picture);
    EXPECT_LE(early.largest, 2) << "the waves have barely begun";
    EXPECT_EQ(early.minAlpha, 255);

    const QImage atOne = rig.frameAt(*surface, 1);
    testing::saveRender(atOne, QStringLiteral("real_ripple_1s"));
    testing::saveRender(rig.frameAt(*surface, 5), QStringLiteral("real_ripple_5s"));
    // Works out the expected reach one second in for the rig's own screen of 960 x 540 points. The
    // reach is in points, hence the factor of 0.5 to get pixels; a change to Rig::screen has to be
    // made here too.
    const RealRippleUniforms u = RealRippleUniforms::make(960, 540, 480, 32, 1, std::nullopt, {}, std::nullopt);
    const double reachPixels = u.reach * 0.5;
    const QImage a = atOne.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = picture.convertToFormat(QImage::Format_RGBA8888);
    int farDifferent = 0, near = 0, nearDifferent = 0;
    double energy = 0, centreX = 0, centreY = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uchar* p = a.constScanLine(y) + 4 * x;
            const uchar* q = b.constScanLine(y) + 4 * x;
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
            // The half added to x and y measures from the pixel's middle. The centre (240, 16) is
            // the point (480, 32) at half a pixel a point.
            const double d = std::hypot(x + 0.5 - 240, y + 0.5 - 16);
            // Sorts pixels into zones. More than a pixel past the reach no difference at all is
            // allowed; the rings are counted between 20 pixels from the centre and 60 short of the
            // reach. What lies between the zones is left out of both counts but still adds to the
            // energy.
            if (d > reachPixels + 1) {
                farDifferent += worst > 0;
            } else if (d < reachPixels - 60 && d > 20) {
                ++near;
                nearDifferent += worst > 2;
            }
            // Sums for a centroid weighted by how much each pixel changed: strongly bent pixels
            // pull it more, and unchanged ones add nothing.
            energy += worst;
            centreX += worst * x;
            centreY += worst * y;
        }
    EXPECT_EQ(farDifferent, 0) << "past the reach the photo shows unchanged";
    // More than a tenth of the ring's pixels must differ by over 2 levels. If the zone held no
    // pixels this would compare 0 with 0 and fail, so a reach that is too short can't pass
    // unnoticed.
    EXPECT_GT(nearDifferent, near / 10) << "within it the rings bend the photo";
    // Stops the case before the two divisions below if the frame equals the photo.
    ASSERT_GT(energy, 0);
    EXPECT_NEAR(centreX / energy, 240, 12) << "the rings are centred on the island";
    // Vertically there is just an upper bound: the centre lies 16 pixels below the top edge, which
    // cuts off the upper part of the rings, so their centroid falls below the centre.
    EXPECT_LT(centreY / energy, reachPixels);
    surface->stop();
    EXPECT_EQ(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
    // Read after stop(), when the line with the frame figures has been logged.
    const auto lines = log.messages(QStringLiteral("effects"));
    const auto stats = std::find_if(lines.begin(), lines.end(),
        [](const QString& l) { return l.startsWith(QStringLiteral("Real ripple drew ")); });
    ASSERT_NE(stats, lines.end());
    EXPECT_TRUE(stats->endsWith(QStringLiteral(" ms)"))) << stats->toStdString() << ": no skipped count";
    // The delay is 0 ms because the manual clock isn't advanced anywhere in this case; frameAt
    // shifts the start instead.
    EXPECT_TRUE(log.contains(QStringLiteral("effects"), QStringLiteral("Real ripple first frame 0 ms after it was asked for")));

    // For a person to look at: the rings over sharp lines.
    QImage grid(480, 270, QImage::Format_RGB32);
    // Lines two pixels wide every 24 pixels. Nothing is checked on this picture, it is just saved.
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            grid.setPixel(x, y, (x % 24 < 2 || y % 24 < 2) ? qRgb(20, 20, 30) : qRgb(230, 225, 210));
    auto lined = rig.make(grid);
    ASSERT_TRUE(lined);
    lined->start();
    testing::saveRender(rig.frameAt(*lined, 5), QStringLiteral("real_ripple_grid_5s"));
    lined->stop();
}

// Looks at one exit of 2.5 s at two moments by giving it a beginning in the past. The show itself
// is 20 s in, so the fade-in is long over and what changes comes from the exit.
TEST(RealRippleOnDisplay, TheExitCalmsTheWavesAndFadesThePicture)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    const QImage picture = photo(480, 270);
    auto surface = rig.make(picture);
    ASSERT_TRUE(surface);
    surface->start();
    const WallDate now = rig.manual.clock()->date();
    rig.clock->beginLeaving(now.plusSeconds(-2), 2.5);
    const Difference calm = differenceOf(rig.frameAt(*surface, 20), picture);
    EXPECT_LE(calm.largest, 1) << "no waves left after 2 s";
    EXPECT_EQ(calm.minAlpha, 255);
    // Places the same exit at its very end, 2.5 s of 2.5 gone. The check relies on this second
    // call taking the place of the first.
    rig.clock->beginLeaving(now.plusSeconds(-2.5), 2.5);
    EXPECT_LT(meanAlpha(rig.frameAt(*surface, 20)), 1.0 / 255);
    surface->stop();
}

// Gives the same screen photos that don't match its 480 x 270 drawable in size or format, and
// compares each frame with Qt's own scaling of that photo.
TEST(RealRippleOnDisplay, PhotosOfAnySizeAndFormatAreTakenAsTheyAre)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    struct Case {
        QSize size;
        QImage::Format format;
    };
    // The third case has rows of 481 * 3 = 1443 bytes, which QImage pads to 1444, so an upload
    // that took rows as tightly packed would slant the picture.
    const Case cases[] = {
        {{470, 260}, QImage::Format_RGB32}, // a grab smaller than the screen
        {{480, 270}, QImage::Format_RGB16}, // a screen of another depth
        {{481, 271}, QImage::Format_RGB888}, // rows padded to four bytes
        {{960, 540}, QImage::Format_ARGB32_Premultiplied},
    };
    for (const Case& c : cases) {
        const QImage picture = photo(c.size.width(), c.size.height(), c.format);
        auto surface = rig.make(picture);
        ASSERT_TRUE(surface) << c.size.width();
        EXPECT_EQ(surface->photoSize(), c.size);
        surface->start();
        // A quarter of a second in, the photo is opaque and the waves have hardly begun, so the
        // difference left is down to scaling and format.
        const QImage frame = rig.frameAt(*surface, 0.25);
        const Difference d = differenceOf(frame, picture.scaled(frame.size(), Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation));
        // The bound is on the mean and not on the largest difference, as Qt's smooth scaling and
        // the GL's sampling disagree a little and 16-bit colour loses low bits.
        EXPECT_LT(d.mean, 12) << c.size.width() << " the photo fills the screen";
        surface->stop();
        EXPECT_EQ(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
    }
    EXPECT_FALSE(rig.make(QImage())) << "no photo, no surface";
}

// Builds a GPU with a broken shader library twice: once without the ripple's fragment shader, once
// with a fragment shader that can't compile. Each GPU is then asked for two surfaces.
TEST(RealRippleOnDisplay, AShaderThatFailsLeavesItsLineAndNoSurface)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    struct Case {
        bool missing;
        const char* line;
    };
    for (const Case c : {Case {true, "Real ripple couldn't load its shader"},
             Case {false, "Real ripple couldn't build its pipeline: "}}) {
        ShaderLibrary library = ShaderLibrary::standard();
        // Starts again from an empty library, so realRippleFragment is absent. In the other case
        // the standard entries stay and the fragment source is replaced below.
        if (c.missing)
            library = ShaderLibrary();
        // Both cases supply the blur and the common vertex shader, so that the GPU itself can be
        // made and the failure comes from the ripple alone.
        library.add("effectBlur", ShaderLibrary::Stage::fragment, ShaderLibrary::standard().find("effectBlur")->source);
        library.add("effectVertex", ShaderLibrary::Stage::vertex, ShaderLibrary::standard().find("effectVertex")->source);
        if (c.missing)
            library.add("realRippleVertex", ShaderLibrary::Stage::vertex,
                ShaderLibrary::standard().find("realRippleVertex")->source);
        else
            library.add("realRippleFragment", ShaderLibrary::Stage::fragment, "#version 330 core\nnot glsl\n");
        // A GPU of its own for each case, so the failure remembered on it doesn't reach the shared
        // GPU that the other cases draw with.
        auto gpu = EffectGPU::make(std::move(library));
        ASSERT_TRUE(gpu);
        LogCapture log;
        EXPECT_FALSE(rig.make(photo(480, 270), gpu.get()));
        // Fetches the messages anew at each call, so it sees what was logged up to that moment.
        auto logged = [&](const QString& start) {
            const auto lines = log.messages(QStringLiteral("effects"));
            return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); });
        };
        EXPECT_TRUE(logged(QString::fromUtf8(c.line))) << c.line;
        // Comparing with !c.missing checks both ways: the compile error must be there for the bad
        // source and must not be there when the source is missing.
        EXPECT_EQ(logged(QStringLiteral("Couldn't build realRippleFragment: ")), !c.missing);
        // A second screen on the same GPU takes the verdict without a line.
        EXPECT_FALSE(rig.make(photo(480, 270), gpu.get()));
        const auto lines = log.messages(QStringLiteral("effects"));
        // The capture has run since before the first attempt, so a count of 1 over both attempts
        // shows that the second added nothing.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                      [&](const QString& l) { return l.startsWith(QString::fromUtf8(c.line)); }),
            1)
            << c.line;
    }
}

// Holds the show at a still moment of its exit and varies just the look. Blur is judged by how
// much of the photo's luminance spread is left, tint by how far the mean colour has moved.
TEST(RealRippleOnDisplay, UnderTheCoverItDrawsTheMeltedPhoto)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    LogCapture log;
    // Squares sharp enough that a blur of 14 pixels evens them out.
    QImage picture(480, 270, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x / 12 + y / 12) % 2 ? qRgb(230, 200, 60) : qRgb(20, 40, 120));
    // The two colours have luminances of about 196 and 42 and cover equal areas, so the spread is
    // about 77 and the mean colour (125, 120, 90). The shares in the cases below are taken of
    // these.
    const Tone sharp = toneOf(picture);
    auto made = rig.make(picture);
    ASSERT_TRUE(made);
    // Held as the plain surface type so that the cast below has to find the melt from there, with
    // no help from the concrete type.
    std::shared_ptr<EffectSurface> surface = made;
    auto* melting = dynamic_cast<CoverMelting*>(surface.get());
    ASSERT_TRUE(melting) << "the cover finds the melt at run time";
    surface->start();
    // Two seconds into the exit the waves are calm and the picture whole:
    // what shows is the photo and the look.
    rig.clock->beginLeaving(rig.manual.clock()->date().plusSeconds(-2), 2.5);
    const CoverMeltLook look {1, 0.5, {0.2f, 0.4f, 0.6f}};
    melting->setCoverLook(look);
    // The look is set before startMelt(), and the photo must still show as it is: a look takes
    // effect only once there is a blurred copy to draw from.
    EXPECT_LE(differenceOf(rig.frameAt(*made, 20), picture).largest, 2) << "no copy yet, no look";

    melting->startMelt();
    const unsigned copy = made->meltCopy();
    // 0 stands for no copy, which the checks after stop() rely on.
    ASSERT_NE(copy, 0u);
    melting->startMelt();
    EXPECT_EQ(made->meltCopy(), copy) << "one copy";
    const auto lines = log.messages(QStringLiteral("effects"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const QString& l) { return l.startsWith(QStringLiteral("Real ripple: blurred copy for the cover in ")); }),
        1);

    // The look's colour brought from 0...1 to 0...255, the scale that toneOf reports in.
    const std::array<double, 3> tone {0.2 * 255, 0.4 * 255, 0.6 * 255};
    struct Case {
        CoverMeltLook look;
        double leastSpread; // shares of the photo's
        double mostSpread;
        double toneShare; // how far the mean colour moves toward the tone
    };
    // An even mix of the sharp photo and a flat one keeps half the spread, hence 0.4 to 0.6 for a
    // blur of 0.5. In the last case the mean goes half-way from (125, 120, 90) to (51, 102, 153),
    // which is (88, 111, 121.5).
    const Case cases[] = {
        {CoverMeltLook::none(), 0.99, 1.01, 0},
        {{1, 0, look.colour}, 0, 0.1, 0},
        {{0.5, 0, look.colour}, 0.4, 0.6, 0},
        {{0, 1, look.colour}, 0, 0.01, 1},
        {{1, 0.5, look.colour}, 0, 0.05, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look.blur);
        SCOPED_TRACE(c.look.tint);
        melting->setCoverLook(c.look);
        const QImage frame = rig.frameAt(*made, 20);
        const Tone t = toneOf(frame);
        EXPECT_GE(t.spread, c.leastSpread * sharp.spread);
        // The extra 0.5 leaves room for rounding to whole levels where the share is tiny: 0.01 of
        // 77 is less than one level.
        EXPECT_LE(t.spread, c.mostSpread * sharp.spread + 0.5);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(t.colour[i], sharp.colour[i] + c.toneShare * (tone[i] - sharp.colour[i]), 3) << i;
        // Comparing exactly is sound here, since 1 and 0.5 have exact binary forms and come
        // straight from the table.
        if (c.look.blur == 1 && c.look.tint == 0.5)
            testing::saveRender(frame, QStringLiteral("real_ripple_melted"));
    }
    surface->stop();
    EXPECT_EQ(made->meltCopy(), 0u) << "stop drops the copy";
    // Asking again after stop() must do nothing, or a stopped surface would hold a texture that
    // nobody releases.
    melting->startMelt();
    EXPECT_EQ(made->meltCopy(), 0u) << "and makes none again";
    EXPECT_EQ(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
}

// Goes through the catalogue and the stage with three photographs in turn: one that succeeds, one
// that fails and one that answers after the show was stopped.
TEST(RealRippleOnDisplay, PlaysThroughTheStageOverEachScreensPhoto)
{
    ON_DISPLAY_ONLY();
    SceneCatalogue::Makers makers;
    int photographed = 0;
    RealRipple::Photograph photograph =
        testing::photographingEach(photographed, [](int width, int height) { return photo(width, height); });
    // Captures `photograph` by reference, so assigning to it further down changes what the next
    // play uses without a new catalogue. The variables captured here and below must outlive the
    // catalogue and the stage.
    makers.realRipplePrepare = [&](const SceneCatalogue::Screens& screens, SceneCatalogue::ScreenPhotos& photos,
                                   SceneCatalogue::Done done) {
        RealRipple::prepare(screens, photograph, photos, std::move(done));
    };
    int made = 0;
    makers.realRipple = [&](const EffectScreen& screen, EffectClock& clock,
                            const SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::RippleTuning tuning) {
        auto surface = RealRipple::makeSurface(screen, clock, photos, tuning);
        // Adds 1 for a surface and 0 for null, so failed attempts aren't counted.
        made += surface != nullptr;
        return surface;
    };
    SceneCatalogue catalogue(makers);
    testing::StageRig rig;
    EffectStage stage(rig.services());
    stage.play(catalogue.makeScene({SceneKind::realRipple, false, std::nullopt}, false));
    EXPECT_EQ(photographed, 1);
    EXPECT_EQ(made, 2) << "one surface per screen";
    EXPECT_EQ(stage.showScreenCount(), 2u);
    stage.stop("done");

    // A failed photograph starts no show.
    photograph = testing::failingWithABlackPhoto();
    // Reset so that the check counts this play alone; the last play below starts from the same 0.
    made = 0;
    stage.play(catalogue.makeScene({SceneKind::realRipple, false, std::nullopt}, false));
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(stage.hasShow());

    // Stopped while the photos are taken: they arrive into a set that is
    // still there, and no surface is made.
    testing::PhotographDone later;
    // Keeps the completion in `later` instead of calling it, so the test decides when the photos
    // arrive.
    photograph = testing::holdingBack(later);
    stage.play(catalogue.makeScene({SceneKind::realRipple, false, std::nullopt}, false));
    // Without a stored completion there would be nothing for giveHeld to call.
    ASSERT_TRUE(later);
    stage.stop("test");
    testing::giveHeld(later, photo(160, 90));
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(stage.hasShow());
}

// Runs the cases above in the child. The filter names their suite and not this one, so the child
// doesn't launch itself again. The 6 matches the number of RealRippleOnDisplay cases and has to
// change with it.
TEST(RealRippleSurface, DrawsOnARealGL) { testing::runOnDisplay(QStringLiteral("RealRippleOnDisplay.*"), 6); }

} // namespace
} // namespace quillet
