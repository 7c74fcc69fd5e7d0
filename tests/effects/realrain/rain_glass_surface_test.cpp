/*
 * Checks rain on real glass by numbers taken from its frames: how sharp they are, how far they
 * differ from the photo, and what the surface says of its last frame. Tests named
 * RainGlassOnDisplay need a GL and skip themselves in the ordinary process; the last test starts
 * them in a child. Rig never advances its clock but moves the show's start back, so any moment can
 * be drawn at once and as often as wanted. Frame and log counts are exact, so an added frameAt()
 * call can change what a test must expect.
 */
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/rain_glass_items.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_stage.h"
#include "effects/hosted_surface.h"
#include "effects/realrain/rain_glass_backdrop.h"
#include "effects/realrain/rain_glass_gpu.h"
#include "effects/realrain/rain_glass_scene.h"
#include "effects/realrain/rain_glass_surface.h"
#include "effects/realrain/rain_glass_textures.h"
#include "effects/scene_catalogue.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/effect_stage_support.h"
#include "tests/effects/gl_test_support.h"
#include "tests/support/renders.h"

// Rain on real glass drawn on a real GL (llvmpipe under the tests' own Xvfb):
// the frame over a photo, the picture of its still parts, the exit, photos of
// odd sizes and formats, the cover's melt, a shader that fails, and the
// painted rain where a screen has no photo. The GL cases run in a child on a
// PrivateDisplay of their own.

namespace quillet {
namespace {

// GTEST_SKIP returns from the function it stands in, so this has to be in the test's own body, and
// ahead of Rig, which asks for the shared GPU as soon as it is made.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the tests below"

using Verdict = RainGlassBackdrop::Verdict;

// Smooth colour waves with sharp lines: the mist softens the lines, the lenses show them.
QImage photo(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The lines are 2 pixels wide, every 16 pixels both ways. The waves stay between 27.5
            // and 227.5, so nothing is clipped.
            const bool line = x % 16 < 2 || y % 16 < 2;
            const int r = line ? 20 : int(127.5 + 100 * std::sin(x * 0.05));
            const int g = line ? 20 : int(127.5 + 100 * std::cos(y * 0.05));
            const int b = line ? 30 : (x + y) * 255 / (width + height);
            image.setPixel(x, y, qRgb(r, g, b));
        }
    // The picture is converted at the end, so each format holds the same picture as far as it can.
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

// This format has its bytes in the order red, green, blue, alpha on every platform, so the helpers
// can reach a channel as 4 * x + c.
QImage rgba(const QImage& image) { return image.convertToFormat(QImage::Format_RGBA8888); }

// Compares every byte, alpha included, and reads both images at the same places, so they must be
// of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    const QImage p = rgba(a), q = rgba(b);
    int worst = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width() * 4; ++x)
            worst = std::max(worst, std::abs(int(p.constScanLine(y)[x]) - int(q.constScanLine(y)[x])));
    return worst;
}

// Scales the second image to the first one's size and leaves alpha out, so a photo of any size can
// be held against a frame. The result runs from 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage p = rgba(a), q = rgba(b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    double total = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            for (int c = 0; c < 3; ++c)
                total += std::abs(int(p.constScanLine(y)[4 * x + c]) - int(q.constScanLine(y)[4 * x + c]));
    return total / (3.0 * p.width() * p.height());
}

using testing::meanAlpha;

// The mean step of luminance between neighbours inside `region`: how sharp the picture is there.
double sharpness(const QImage& image, const QRect& region)
{
    const QImage a = rgba(image);
    const auto lum = [&](int x, int y) {
        const uchar* p = a.constScanLine(y) + 4 * x;
        return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    };
    double total = 0;
    int n = 0;
    // Each pixel is compared with its right and lower neighbour, so the last column and row are
    // left out. A region wholly outside the image leaves nothing to count and gives 0.
    const QRect r = region.intersected(QRect(0, 0, a.width() - 1, a.height() - 1));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n)
            total += std::abs(lum(x + 1, y) - lum(x, y)) + std::abs(lum(x, y + 1) - lum(x, y));
    return n ? total / n : 0;
}

// A texture of the drawable's size read back top row first, as readDrawable() gives it.
QImage readTexture(EffectGPU& gpu, unsigned texture, QSize size)
{
    gpu.makeCurrent();
    auto& gl = testing::currentGL();
    const unsigned framebuffer = testing::makeTarget(texture);
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Four bytes a pixel leave no padding at the end of a row, so GL can write straight into the
    // image's memory.
    gl.glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    GLuint f = framebuffer;
    // Only the framebuffer made here is deleted; the texture still belongs to the surface.
    gl.glDeleteFramebuffers(1, &f);
    // GL hands over the bottom row first, so the image is turned upside down.
    return image.mirrored();
}

struct Rig {
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock = std::make_unique<EffectClock>(manual.clock()->date());
    RainGlassGPU* gpu = RainGlassGPU::shared();

    // A 960 x 540-point screen at half a pixel a point: a 480 x 270 drawable.
    static EffectScreen screen(std::uint32_t id = 4)
    {
        EffectScreen s;
        s.displayID = id;
        s.place = OverlayPlace::withPill(960, 540);
        s.scale = 0.5;
        return s;
    }
    std::shared_ptr<RainGlassSurface> make(const QImage& image, bool still = false)
    {
        return RainGlassSurface::make(*gpu, screen(), *clock, image, still, false, {manual.schedule(), manual.clock()});
    }
    // Draws one frame as it looks this many seconds into the show. For 12 s the start is set 12 s
    // before the clock's unmoving now. With `leaving`, the exit of 2.4 s is set to have begun that
    // long ago.
    QImage frameAt(RainGlassSurface& surface, double seconds, std::optional<double> leaving = std::nullopt)
    {
        const WallDate now = manual.clock()->date();
        clock->setStart(now.plusSeconds(-seconds));
        if (leaving)
            clock->beginLeaving(now.plusSeconds(-*leaving), 2.4);
        surface.shader().renderFrame();
        return surface.shader().readDrawable();
    }
};

TEST(RainGlassTextures, TheMistIsAQuarterOfThePhotoBlurredByNinePoints)
{
    struct Row {
        QSize photo;
        int levels;
        int level;
        QSize mist;
    };
    // The level is 2, a quarter of each side, or the last one there is: a 2 x 1 photo has only
    // levels 0 and 1, so it gets 1. Sides are rounded down but never below 1, as 6 x 6 shows with
    // 1 x 1.
    const Row rows[] = {
        {{3024, 1964}, 12, 2, {756, 491}},
        {{6, 6}, 3, 2, {1, 1}},
        {{1920, 1}, 11, 2, {480, 1}},
        {{2, 1}, 2, 1, {1, 1}},
        {{1, 1}, 1, 0, {1, 1}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(EffectGPU::mipLevelCount(row.photo.width(), row.photo.height(), 1), row.levels);
        EXPECT_EQ(RainGlassTextures::mistLevel(row.photo), row.level) << row.photo.width();
        EXPECT_EQ(RainGlassTextures::mistSize(row.photo), row.mist) << row.photo.width();
    }
    // Nine points at two pixels a point are 18 pixels, and a quarter of that is 4.5. The radius of
    // 14 is three times 4.5 rounded up, and even a tiny blur keeps a radius of 1.
    EXPECT_FLOAT_EQ(RainGlassTextures::mistSigma(2, 2), 4.5f);
    EXPECT_EQ(RainGlassTextures::mistRadius(4.5f), 14);
    EXPECT_EQ(RainGlassTextures::mistRadius(0.1f), 1);
}

TEST(RainGlassOnDisplay, FrostsThePhotoAndShowsItSharpThroughTheDrops)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    ASSERT_TRUE(rig.gpu);
    LogCapture log;
    // The photo has the drawable's own size, so frames can be held against it without scaling.
    const QImage picture = photo(480, 270);
    auto surface = rig.make(picture);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->shader().size(), QSize(480, 270));
    surface->start();

    EXPECT_LT(meanAlpha(rig.frameAt(*surface, 0)), 1.0 / 255) << "the picture fades in";
    EXPECT_LT(meanDifference(rig.frameAt(*surface, 0.25), picture), 12) << "before the fog came in";

    // The same moment four times: the record holds still.
    std::vector<Verdict> verdicts;
    std::vector<QImage> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(rig.frameAt(*surface, 12));
        verdicts.push_back(surface->lastVerdict());
    }
    // The first frame of a new record is worked out in full, the second draws the picture of the
    // still parts, and later ones reuse it. Four frames therefore cost one still pass.
    EXPECT_EQ(verdicts, (std::vector<Verdict> {Verdict::doWithout, Verdict::drawNow, Verdict::reuse, Verdict::reuse}));
    EXPECT_EQ(surface->stillPasses(), 1);
    EXPECT_EQ(surface->lastUniforms().backdrop, 1);
    // The first of these frames was drawn without the picture and the third with it. One step of
    // 255 is left for rounding.
    EXPECT_LE(largestDifference(frames[0], frames[2]), 1) << "the picture of the still parts changes nothing";
    EXPECT_LE(largestDifference(frames[0], frames[3]), 1);
    testing::saveRender(frames[3], QStringLiteral("rain_glass_12s"));

    ASSERT_GT(surface->lastDrops(), 0);
    const QImage still = readTexture(rig.gpu->base(), surface->stillParts(), {480, 270});
    testing::saveRender(still, QStringLiteral("rain_glass_still_parts"));
    EXPECT_LT(sharpness(still, still.rect()), 0.5 * sharpness(picture, picture.rect())) << "the mist frosts the photo";

    // Through the larger drops the lines show again, and away from every
    // drop and trail the frame is its still parts.
    const RainGlassItems::Frame items = RainGlassItems::glassFrame(surface->items(), 12, 960, 540);
    std::vector<char> near(std::size_t(still.width() * still.height()), 0);
    // Places outside the drawable are passed over, so the loops below may run past its edges.
    const auto mark = [&](int x, int y) {
        if (still.rect().contains(x, y))
            near[std::size_t(y * still.width() + x)] = 1;
    };
    double inDrops = 0, inMist = 0;
    int lenses = 0;
    for (const RainGlassItems::GlassDrop& d : items.drops) {
        // Drawable pixels are half points.
        const QRect box(int(d.centre[0] / 2 - d.radii[0] / 2 * 0.5), int(d.centre[1] / 2 - d.radii[1] / 2 * 0.5),
            int(d.radii[0] * 0.5), int(d.radii[1] * 0.5));
        // The reach is capped at 80 points, which is 40 pixels, and 2 more are added as a margin.
        const double reach = std::min(RainGlassItems::reach(d, 0.5), 80.0f) / 2 + 2;
        for (int y = int(d.centre[1] / 2 - reach); y <= int(d.centre[1] / 2 + reach); ++y)
            for (int x = int(d.centre[0] / 2 - reach); x <= int(d.centre[0] / 2 + reach); ++x)
                mark(x, y);
        // This comes after the marking on purpose of the count below: small, faint or cut-off
        // drops still make their surroundings near, but they are no fair measure of sharpness.
        if (d.radii[0] < 8 || d.opacity < 0.9f || !still.rect().contains(box))
            continue;
        ++lenses;
        inDrops += sharpness(frames[3], box);
        inMist += sharpness(still, box);
    }
    for (const RainGlassItems::GlassTrail& t : items.trails) {
        // The trail may sway to either side by its two waves, so the band is widened by both
        // sizes. Without any sway it is still 30 points, or 15 pixels, each way.
        const double b = (std::abs(t.waveSize[0]) + std::abs(t.waveSize[1])) * 2 + 30;
        for (int y = int((t.anchor[1] + t.clearTop) / 2) - 4; y <= int((t.anchor[1] + t.head) / 2) + 20; ++y)
            for (int x = int((t.anchor[0] - b) / 2); x <= int((t.anchor[0] + b) / 2); ++x)
                mark(x, y);
    }
    ASSERT_GT(lenses, 0);
    EXPECT_GT(inDrops, 1.5 * inMist) << "the lenses show the photo sharp";
    const QImage a = rgba(frames[3]), b = rgba(still);
    int far = 0, farDifferent = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (near[std::size_t(y * a.width() + x)])
                continue;
            ++far;
            // All four bytes must match exactly. A pixel that no drop or trail touches should be a
            // plain copy of the still parts, with no rounding in between.
            farDifferent += std::memcmp(a.constScanLine(y) + 4 * x, b.constScanLine(y) + 4 * x, 4) != 0;
        }
    // Makes sure that the check after it has something to bite on: at least a quarter of the
    // drawable, 32,400 pixels, must lie away from the rain.
    EXPECT_GT(far, 480 * 270 / 4);
    EXPECT_EQ(farDifferent, 0) << "away from the rain the frame is its still parts";

    // For a person to look at: a screen at a pixel a point.
    EffectScreen sharp = Rig::screen(5);
    sharp.scale = 1;
    QImage desktop(960, 540, QImage::Format_RGB32);
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x) {
            const bool window = x > 80 && x < 700 && y > 60 && y < 480;
            const bool text = window && y > 110 && (y / 6) % 3 == 0 && (x / 9) % 7 != 3 && x < 640;
            const QRgb ground = qRgb(40 + y / 6, 90 + x / 12, 150);
            desktop.setPixel(x, y, text ? qRgb(30, 30, 40) : window ? (y < 90 ? qRgb(200, 80, 60) : qRgb(245, 245, 240)) : ground);
        }
    auto full = RainGlassSurface::make(*rig.gpu, sharp, *rig.clock, desktop, false, false,
        {rig.manual.schedule(), rig.manual.clock()});
    ASSERT_TRUE(full);
    full->start();
    testing::saveRender(rig.frameAt(*full, 14), QStringLiteral("rain_glass_14s_full"));
    full->stop();

    surface->stop();
    EXPECT_FALSE(surface->hasTextures());
    EXPECT_EQ(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(log.contains(QStringLiteral("effects"),
        QStringLiteral("Rain on real glass first frame 0 ms after it was asked for")));
    const auto lines = log.messages(QStringLiteral("effects"));
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                  [](const QString& l) {
                      // Six frames are one at 0 s, one at 0.25 s and four at 12 s. The timings in
                      // the middle of the line change from run to run, so only its two ends are
                      // compared.
                      return l.startsWith(QStringLiteral("Rain on real glass drew 6 frames, "))
                          && l.endsWith(QStringLiteral(" ms), 0 skipped"));
                  }),
        lines.end());
}

TEST(RainGlassOnDisplay, TheExitTakesTheRainAndFogAwayThenFadesThePicture)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    const QImage picture = photo(480, 270);
    auto surface = rig.make(picture);
    ASSERT_TRUE(surface);
    surface->start();
    rig.frameAt(*surface, 20);
    EXPECT_GT(surface->lastDrops(), 0);
    // At 1.9 s of the 2.4 s the rain, the fog and the dimming are already gone while the picture
    // is still whole. Alpha is compared too, so a fade that began earlier would fail here.
    const QImage gone = rig.frameAt(*surface, 20, 1.9);
    EXPECT_EQ(surface->lastDrops(), 0);
    EXPECT_EQ(surface->lastTrails(), 0);
    EXPECT_NEAR(surface->lastUniforms().fog, 0, 1e-6);
    EXPECT_NEAR(surface->lastUniforms().dim, 0, 1e-6);
    EXPECT_LE(largestDifference(gone, picture), 2) << "the photo alone, as the screen was";
    EXPECT_LT(meanAlpha(rig.frameAt(*surface, 20, 2.4)), 1.0 / 255);
    surface->stop();
}

TEST(RainGlassOnDisplay, PhotosOfAnySizeAndFormatAreTakenAsTheyAre)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    // Sizes and formats are paired by index: photos a little smaller than the drawable, equal,
    // odd, tiny, one row high and twice as large. Both lists must keep the same length.
    const QSize sizes[] = {{470, 260}, {480, 270}, {481, 271}, {6, 6}, {480, 1}, {960, 540}};
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_RGB16, QImage::Format_RGB888,
        QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const QImage picture = photo(sizes[i].width(), sizes[i].height(), formats[i]);
        auto surface = rig.make(picture);
        ASSERT_TRUE(surface) << sizes[i].width();
        surface->start();
        const QImage frame = rig.frameAt(*surface, 0.25);
        // A photo of a few pixels is stretched so far that the way of smoothing shows, so it gets
        // the wider limit of 40.
        EXPECT_LT(meanDifference(frame, picture), sizes[i].width() < 10 || sizes[i].height() < 10 ? 40 : 8)
            << sizes[i].width() << " the photo fills the screen";
        surface->stop();
        EXPECT_EQ(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
    }
    EXPECT_FALSE(rig.make(QImage())) << "no photo, no surface";

    // Each screen of a show gets rain of its own, except a laptop's own panel,
    // which always gets the same.
    const auto dropsOn = [&](std::uint32_t id, bool builtIn) {
        auto surface = RainGlassSurface::make(*rig.gpu, Rig::screen(id), *rig.clock, photo(48, 27), false, builtIn,
            {rig.manual.schedule(), rig.manual.clock()});
        // The surface is never started: its items are there as soon as it is made.
        std::vector<RainOnGlass::Drop> drops;
        for (const RainGlassItems::GlassItem& item : surface->items())
            drops.push_back(item.drop);
        return drops;
    };
    EXPECT_NE(dropsOn(4, false), dropsOn(5, false));
    EXPECT_EQ(dropsOn(4, true), dropsOn(5, true));
    EXPECT_EQ(dropsOn(4, true), RainOnGlass::makeDrops(7, 960, 540));
}

TEST(RainGlassOnDisplay, UnderTheCoverItDrawsTheMeltFromItsCopyOnly)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    LogCapture log;
    const QImage picture = photo(480, 270);
    auto surface = rig.make(picture);
    ASSERT_TRUE(surface);
    surface->start();
    CoverMeltLook look;
    look.blur = 1;
    look.tint = 0.5;
    look.colour = {0.9f, 0.1f, 0.1f};
    // The look alone changes nothing. Until startMelt() has made the blurred copy, the melt stays
    // at 0 and the colour at its black default.
    surface->setCoverLook(look);
    const QImage before = rig.frameAt(*surface, 0.25);
    EXPECT_EQ(surface->lastUniforms().melt, 0) << "no copy yet";
    EXPECT_EQ(surface->lastUniforms().meltColour, (std::array<float, 4> {0, 0, 0, 1}));
    surface->startMelt();
    ASSERT_NE(surface->meltCopy(), 0u);
    const QImage melted = rig.frameAt(*surface, 0.25);
    EXPECT_FLOAT_EQ(surface->lastUniforms().tint, 0.5f);
    EXPECT_LT(sharpness(melted, melted.rect()), 0.5 * sharpness(before, before.rect()));
    const QImage m = rgba(melted);
    double red = 0, green = 0;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            // The cover's colour is mostly red, 0.9 against 0.1 of green, so at half tint red must
            // clearly lead over the whole frame.
            red += m.constScanLine(y)[4 * x];
            green += m.constScanLine(y)[4 * x + 1];
        }
    EXPECT_GT(red, 1.5 * green) << "the cover's tone over the picture";
    const auto lines = log.messages(QStringLiteral("effects"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const QString& l) { return l.startsWith(QStringLiteral("Rain on real glass: blurred copy for the cover in ")); }),
        1);
    surface->stop();
    EXPECT_EQ(surface->meltCopy(), 0u);
    // A late call must not make a texture again that no further stop would give back.
    surface->startMelt();
    EXPECT_EQ(surface->meltCopy(), 0u) << "none after stop";
}

TEST(RainGlassOnDisplay, FailuresLeaveTheirLinesOnce)
{
    ON_DISPLAY_ONLY();
    {
        ShaderLibrary library = ShaderLibrary::standard();
        // The broken source goes in under the name of the rain's fragment shader. The library is
        // this test's own and feeds a GPU of its own, so the shared one that Rig uses keeps its
        // working shader.
        library.add("rainGlassFragment", ShaderLibrary::Stage::fragment, "#version 330 core\nnot glsl\n");
        auto base = EffectGPU::make(std::move(library));
        ASSERT_TRUE(base);
        LogCapture log;
        EXPECT_FALSE(RainGlassGPU::make(*base));
        EXPECT_TRUE(log.contains(QStringLiteral("effects"), QStringLiteral("Rain on real glass couldn't load its shader")));
        const auto lines = log.messages(QStringLiteral("effects"));
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                      [](const QString& l) { return l.startsWith(QStringLiteral("Couldn't build rainGlassFragment: ")); }),
            lines.end());
    }
    // No memory for the picture of the still parts: every frame works every
    // dot out, and says so once.
    Rig rig;
    LogCapture log;
    // A texture name of 0 means that none could be made, which stands in for full memory.
    RainGlassBackdrop backdrop(rig.gpu->base(), [](QSize) { return 0u; });
    const RainGlassUniforms record = RainGlassUniforms::make({1, 1, 1}, 960, 540, 30, 17, 0.5, std::nullopt);
    // The record stays the same for all five frames. With a working maker the second would be
    // drawNow, so this shows that the failure is remembered and not tried and logged anew.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(backdrop.picture(record, {480, 270}).verdict, Verdict::doWithout);
    const auto lines = log.messages(QStringLiteral("effects"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                  QStringLiteral("Rain on real glass couldn't make the picture of its still parts: every dot is worked out")),
        1);
}

TEST(RainGlassOnDisplay, AScreenWithoutAPhotoGetsThePaintedRain)
{
    ON_DISPLAY_ONLY();
    int painted = 0;
    RainGlassScene::Photograph photograph = [](const SceneCatalogue::Screens& screens,
                                                std::function<void(ScreenPhotographer::Result)> done) {
        // The second screen was added after the photos were taken.
        ScreenPhotographer::Photos photos;
        photos[screens.front().displayID] = photo(160, 90);
        done(photos);
    };
    SceneCatalogue::Makers makers;
    makers.paintedRain = [&](const EffectScreen&, EffectClock&, bool) -> SceneCatalogue::Surface {
        ++painted;
        return std::make_shared<HostedSurface>(std::make_unique<QWidget>());
    };
    std::vector<std::shared_ptr<EffectSurface>> made;
    makers = RainGlassScene::wire(std::move(makers), photograph, nullptr);
    // The wired maker is kept and wrapped, so the test sees each surface while the stage still
    // gets the same one.
    const auto glass = makers.glassRain;
    makers.glassRain = [&](const EffectScreen& s, EffectClock& c, SceneCatalogue::ScreenPhotos& p, bool still) {
        made.push_back(glass(s, c, p, still));
        return made.back();
    };
    SceneCatalogue catalogue(makers);
    testing::StageRig rig;
    EffectStage stage(rig.services());
    stage.play(catalogue.makeScene({SceneKind::rainOnRealGlass, false, std::nullopt}, false));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<RainGlassSurface>(made[0]));
    EXPECT_FALSE(std::dynamic_pointer_cast<RainGlassSurface>(made[1]));
    // Only the second screen, the one without a photo, may fall back.
    EXPECT_EQ(painted, 1);
    stage.stop("done");

    // The photo is taken out: a second surface for the same screen is painted.
    ManualSchedule manual;
    EffectClock clock(manual.clock()->date());
    SceneCatalogue::ScreenPhotos photos;
    photos.byScreen[4] = photo(160, 90);
    // The maker takes the photo out of the map it is given by reference, so the same call two
    // lines on finds none and paints instead, which brings the count to 2.
    EXPECT_TRUE(std::dynamic_pointer_cast<RainGlassSurface>(makers.glassRain(Rig::screen(4), clock, photos, true)));
    EXPECT_TRUE(photos.byScreen.empty());
    EXPECT_FALSE(std::dynamic_pointer_cast<RainGlassSurface>(makers.glassRain(Rig::screen(4), clock, photos, true)));
    EXPECT_EQ(painted, 2);
}

// The filter picks the six RainGlassOnDisplay tests above, and the second argument matches their
// number, so the two should change together.
TEST(RainGlassSurface, DrawsOnARealGL) { testing::runOnDisplay(QStringLiteral("RainGlassOnDisplay.*"), 6); }

} // namespace
} // namespace quillet
