// The shader pictures drawn by llvmpipe: the ripple's rings where the model
// puts them, the fixed frames byte for byte, the fog's clouds over the small
// desktop, the kept targets and textures, empty sizes, a function that does
// not build, and the fallback without any GL. The GL cases run in a child on
// a PrivateDisplay of their own; the no-GL cases in a child on Qt's minimal
// platform, which has no GL at all.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QOpenGLShaderProgram>
#include <QProcess>
#include <QVector2D>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "core/drawn_ripple.h"
#include "effects/effect_gpu.h"
#include "platform/fake/fake_window_visibility.h"
#include "platform/fake/log_capture.h"
#include "previews/effect_preview_picture.h"
#include "previews/fog_preview.h"
#include "previews/mini_desktop.h"
#include "previews/preview_frame_cache.h"
#include "previews/preview_gl.h"
#include "previews/preview_ticker.h"
#include "previews/ripple_preview.h"
#include "tests/effects/gl_test_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::canvas;

// Presence alone marks the child process: ShowsTheDesktopAlone sets it for the copy of this
// program it starts, and WITHOUT_GL_ONLY tests for it without reading its value.
constexpr const char* kNoGLSwitch = "QUILLET_NO_GL_CHILD";
// The text the no-GL child looks up in its captured "effects" log, so a change to the logged
// wording has to be made here too.
const QString kNoGPULine =
    QStringLiteral("Settings previews: no GPU; the ripple and fog pictures show the desktop only");

// GTEST_SKIP returns from the function it stands in, so this belongs at the top of a test body,
// before any GL object is asked for. The unbraced `if` takes its semicolon from the place of use.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the test below"

// The counterpart for the no-GL child. Run directly on a machine with a GPU, the guarded test
// would find one and its expectations would fail, so it skips instead.
#define WITHOUT_GL_ONLY()                                                                                              \
    if (!qEnvironmentVariableIsSet(kNoGLSwitch))                                                                       \
    GTEST_SKIP() << "runs on a platform without GL, from the test below"

// The baseline for the picture tests: the sample desktop with no effect over it, on the same kind
// of canvas that pictureOf() uses, so the two can be compared pixel by pixel.
QImage desktopAlone(QSizeF size, qreal dpr = 1)
{
    QImage image = canvas(size, dpr);
    QPainter painter(&image);
    MiniDesktop().paint(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Builds a new EffectPreviewPicture on each call, so two calls share only the cache passed in and
// whatever PreviewGL keeps. Without a cache nothing counts or hands back earlier frames for the
// caller.
QImage pictureOf(ScreenEffect effect, const EffectPreviewPicture::Now& now, QSizeF size = {160, 100},
    PreviewFrameCache* cache = nullptr, qreal dpr = 1)
{
    QImage image = canvas(size, dpr);
    QPainter painter(&image);
    EffectPreviewPicture(effect, Duration::zero()).paint(painter, QRectF(QPointF(0, 0), size), now, cache);
    return image;
}

// The weights add up to 1, so white gives 1 and black 0. They are applied to the stored channel
// values as they are, and alpha plays no part.
double light(QRgb c) { return (0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)) / 255.0; }

// The light of a pixel; -1 outside the image.
double lightAt(const QImage& image, int x, int y)
{
    // QImage::pixel() must not be asked for a point outside the image. Real light lies in 0 to 1,
    // so -1 can't be mistaken for a dark pixel.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return -1;
    return light(image.pixel(x, y));
}

// Mean light at each whole radius from `centre` in a narrow sector around
// `angle` (radians, y down); -1 where the sector has left the image.
std::vector<double> radialProfile(const QImage& image, QPointF centre, double angle, int most)
{
    return testing::radialProfile(image, centre, angle, most, 0.12, lightAt);
}

using testing::peakNear;

// Counts a pixel as changed when any channel, alpha included, differs by even one step. Only `a`'s
// size is walked, so `b` must be at least as large, and `a` must not be empty. For 160 x 100, 800
// differing pixels give 0.05.
double changedShare(const QImage& a, const QImage& b)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return double(changed) / (a.width() * a.height());
}

// Takes the single strongest pixel rather than a mean, so the result follows the height of the
// crests and not how much of the picture they cover.
double brightestBlue(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, qBlue(image.pixel(x, y)));
    return most / 255.0;
}

void saveOverDark(const QImage& image, const QString& name) { testing::saveRenderOver(image, Qt::black, name); }

// The picture's reach and ring centre in its own points, as the preview
// defines them: from the bottom middle of the sample notch to 1.155 x the
// farthest corner.
struct RippleGeometry {
    QPointF centre;
    double reach;
    // For 320 x 200 the scale is about 0.212, the centre (160, 6.77) and the farthest corner 250.9
    // away, which makes the reach about 289.8. All of it is in points; the caller multiplies by
    // the dpr.
    explicit RippleGeometry(QSizeF size)
    {
        const double scale = size.width() / 1512;
        centre = {size.width() / 2, 32 * scale};
        reach = 1.155 * std::hypot(std::max(centre.x(), size.width() - centre.x()),
                            std::max(centre.y(), size.height() - centre.y()));
    }
};

// Renders the rings by themselves, reads the light outwards from their centre, and checks that it
// peaks where DrawnRipple puts each ring. The radii come from the model at run time, so retuning
// the model does not break this test, but a shader that drifts from it does.
TEST(PreviewGLOnDisplay, RippleRingsPeakAtTheModelsRadii)
{
    ON_DISPLAY_ONLY();
    PreviewGL* gl = PreviewGL::shared();
    ASSERT_TRUE(gl);
    struct Case {
        const char* name;
        QSizeF size;
        qreal dpr;
        PreviewTime::Moment moment;
    };
    // The first two cases cover the same 320 x 200 device pixels, once as points at 1x and once as
    // half the points at 2x, so a missing dpr factor shows up in the second.
    const Case cases[] = {
        {"moving at 3 s", {320, 200}, 1, {3, false, std::nullopt}},
        {"moving at 3 s, 2x", {160, 100}, 2, {3, false, std::nullopt}},
        {"still rings", {320, 200}, 1, {0, true, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage rings = RipplePreview::render(*gl, c.size, c.dpr, c.moment, RipplePreview::kDrawnSoftness);
        ASSERT_EQ(rings.size(), QSize(int(c.size.width() * c.dpr), int(c.size.height() * c.dpr)));
        saveOverDark(rings, QStringLiteral("ripple_preview_%1").arg(QString::fromLatin1(c.name).replace(' ', '_')));
        const RippleGeometry g(c.size);
        const QPointF centre = g.centre * c.dpr;
        std::vector<double> radii;
        if (c.moment.stillForm) {
            // Only the first stillRingCount entries are measured; the rest of the returned array
            // is left out.
            const auto still = DrawnRipple::stillRings(RipplePreview::kStillRingsAt, g.reach);
            radii.assign(still.begin(), still.begin() + DrawnRipple::stillRingCount);
        } else {
            // Takes the same reach as the geometry above, in points; the dpr is applied later,
            // when each radius is turned into pixels.
            const auto moving = DrawnRipple::rings(0, false, c.moment.seconds, g.reach);
            // Ring 0 (age 0.4) and ring 1 (age 0.2); ring 2 is just born, of no strength.
            radii = {moving[0], moving[1]};
        }
        for (double radius : radii) {
            const double r = radius * c.dpr;
            // Straight down when the ring reaches the bottom there, else toward the corner.
            const double down = rings.height() - centre.y();
            // In a 320 x 200 image there are about 193 pixels below the centre, so rings up to
            // about 187 are read straight down. Larger ones are read toward the bottom right
            // corner, about 251 away. The 6 pixels of margin keep the far side of a crest inside
            // the image.
            const double angle = r < down - 6 ? std::numbers::pi / 2
                                              : std::atan2(rings.height() - centre.y(), rings.width() - centre.x());
            // The image's diagonal is the longest distance there can be inside it, so the profile
            // is asked for far enough to take in any ring that is visible.
            const auto profile = radialProfile(rings, centre, angle, int(std::hypot(rings.width(), rings.height())));
            ASSERT_LT(r, double(profile.size()));
            EXPECT_NEAR(peakNear(profile, r, 12), r, 2) << "ring at " << r;
            // A nearly black profile has a highest point too, so the place of the peak proves
            // little without some real light at the ring itself.
            EXPECT_GT(profile[std::size_t(std::lround(r))], 0.1);
        }
        // Nothing lights the island's middle, inside the smallest ring.
        const auto profile = radialProfile(rings, centre, std::numbers::pi / 2, 10);
        // A sector outside the image would read -1 and pass as well, but two pixels below the
        // centre is still well inside the picture in each case.
        EXPECT_LT(profile[2], 0.02);
    }
}

// Asks for the same picture at three times and in three modes. The first two go through one cache
// and the third past it, so equal bytes show that the drawing itself is fixed and not merely
// remembered.
TEST(PreviewGLOnDisplay, TheRealRippleIsOneFixedFrameOfWeakerRings)
{
    ON_DISPLAY_ONLY();
    PreviewFrameCache cache;
    const QImage first = pictureOf(ScreenEffect::realRipple, {Duration::seconds(1), true, false}, {160, 100}, &cache);
    const QImage later = pictureOf(ScreenEffect::realRipple, {Duration::seconds(7.3), true, false}, {160, 100}, &cache);
    const QImage direct = pictureOf(ScreenEffect::realRipple, {Duration::seconds(12), false, true});
    EXPECT_EQ(first, later);
    EXPECT_EQ(first, direct) << "live, fixed or still: the same bytes";
    // Covers `first` and `later` only: the second was answered from the cache, and `direct` never
    // had it.
    EXPECT_EQ(cache.draws(), 1);
    EXPECT_GT(changedShare(first, desktopAlone({160, 100})), 0.1) << "its rings show over the desktop";
    testing::saveRender(first, QStringLiteral("real_ripple_preview"));

    // Softness 0.6 against 1 at the same moment: the crests' light scales with it.
    PreviewGL* gl = PreviewGL::shared();
    ASSERT_TRUE(gl);
    const PreviewTime::Moment at5 {5, false, std::nullopt};
    const double real = brightestBlue(RipplePreview::render(*gl, {320, 200}, 1, at5, RipplePreview::kRealSoftness));
    const double drawn = brightestBlue(RipplePreview::render(*gl, {320, 200}, 1, at5, RipplePreview::kDrawnSoftness));
    // Keeps the division meaningful. At 0.1 the brightest blue is about 26 of 255 steps, so one
    // step of rounding moves the ratio by no more than about 0.04, the tolerance below.
    ASSERT_GT(drawn, 0.1);
    EXPECT_NEAR(real / drawn, 0.6, 0.04);
}

// Checks the motion on finished pictures first, then the numbers handed to the shader, where the
// swell and the scaling can be tested without rounding to 8 bits.
TEST(PreviewGLOnDisplay, TheDrawnRippleMovesAndSwellsIn)
{
    ON_DISPLAY_ONLY();
    const QImage early = pictureOf(ScreenEffect::drawnRipple, {Duration::seconds(0.3), true, false});
    const QImage later = pictureOf(ScreenEffect::drawnRipple, {Duration::seconds(3.4), true, false});
    EXPECT_GT(changedShare(early, later), 0.05);
    PreviewGL* gl = PreviewGL::shared();
    ASSERT_TRUE(gl);
    // At 1 s the swell is under full strength; past 2.6 s it is full.
    const PreviewTime::Moment at1 {1, false, std::nullopt};
    // The record is read by position: 2 and 3 hold the centre, 4 the device pixels per sample
    // point, and 5 the strength, which is the softness times the swell. The order has to stay in
    // step with RipplePreview::uniforms().
    const auto record = RipplePreview::uniforms({160, 100}, 1, {160, 100}, at1, 1);
    EXPECT_FLOAT_EQ(record[5], float(DrawnRipple::envelope(1)));
    EXPECT_FLOAT_EQ(RipplePreview::uniforms({160, 100}, 1, {160, 100}, {4, false, std::nullopt}, 0.6)[5], 0.6f);
    // The still form has its full strength although its time is 0 s; it does not go through the
    // swell.
    EXPECT_FLOAT_EQ(RipplePreview::uniforms({160, 100}, 1, {160, 100}, {0, true, std::nullopt}, 1)[5], 1.0f);
    // The centre in device pixels, the ring widths in sample points at dpr x scale.
    const auto doubled = RipplePreview::uniforms({160, 100}, 2, {320, 200}, at1, 1);
    EXPECT_FLOAT_EQ(doubled[2], 160.0f);
    // Here the scale is 160 / 1512, so at 2x the centre lies 6.77 device pixels down and one
    // sample point is about 0.212 device pixels.
    EXPECT_NEAR(doubled[3], 2 * 32 * 160 / 1512.0, 1e-4);
    EXPECT_NEAR(doubled[4], 2 * 160 / 1512.0, 1e-6);
}

TEST(PreviewGLOnDisplay, FogIsFixedAtSixSecondsAndDriftsWhenMoving)
{
    ON_DISPLAY_ONLY();
    // An instance of its own, so that the upload and texture counts at the end hold this test's
    // work alone and not what others did through the shared one.
    auto gl = PreviewGL::make(EffectGPU::shared());
    ASSERT_TRUE(gl);
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage six = FogPreview::render(*gl, {160, 100}, dpr, {6, false, std::nullopt});
        const QImage again = FogPreview::render(*gl, {160, 100}, dpr, {6, false, std::nullopt});
        const QImage eight = FogPreview::render(*gl, {160, 100}, dpr, {8, false, std::nullopt});
        ASSERT_FALSE(six.isNull());
        EXPECT_EQ(six.size(), QSize(int(160 * dpr), int(100 * dpr)));
        EXPECT_EQ(six.devicePixelRatio(), dpr);
        // Byte equality also rules out anything that varies from draw to draw, such as a clock
        // read inside the render.
        EXPECT_EQ(six, again);
        EXPECT_GT(changedShare(six, eight), 0.2);
        testing::saveRender(six, QStringLiteral("fog_preview_at_6_%1x").arg(dpr));
    }
    // Six renders took place, three at each dpr; the later two at each size found the desktop
    // texture already there.
    EXPECT_EQ(gl->uploads(), 2) << "the desktop goes up once per size";
    EXPECT_EQ(gl->keptTextures(), 2u);
}

TEST(PreviewGLOnDisplay, FogStaysBetweenTheDesktopsBluesAndTheCloudsGrey)
{
    ON_DISPLAY_ONLY();
    auto gl = PreviewGL::make(EffectGPU::shared());
    ASSERT_TRUE(gl);
    const QImage desktop = desktopAlone({240, 150});
    // 86400 s is a whole day, where neighbouring float values are 1/128 s apart; the colours have
    // to stay within bounds there as well.
    for (double t : {6.0, 9.5, 86400.0}) {
        SCOPED_TRACE(t);
        const QImage fog = FogPreview::render(*gl, {240, 150}, 1, {t, false, std::nullopt});
        ASSERT_FALSE(fog.isNull());
        double mean[3] = {}, ground[3] = {};
        int dark = 0, seeThrough = 0;
        for (int y = 0; y < fog.height(); ++y)
            for (int x = 0; x < fog.width(); ++x) {
                const QRgb c = fog.pixel(x, y);
                const QRgb d = desktop.pixel(x, y);
                seeThrough += qAlpha(c) != 255;
                // The black notch is the darkest thing under it; haze lifts even that.
                dark += std::max({qRed(c), qGreen(c), qBlue(c)}) < 16;
                mean[0] += qRed(c), mean[1] += qGreen(c), mean[2] += qBlue(c);
                ground[0] += qRed(d), ground[1] += qGreen(d), ground[2] += qBlue(d);
            }
        EXPECT_EQ(seeThrough, 0);
        EXPECT_EQ(dark, 0) << "no black (nor NaN) pixels";
        const double n = fog.width() * fog.height();
        // The cloud's darker and lighter colours, in 255ths: for red 163.2 and 224.4. Fog is a
        // blend of desktop and cloud, so if the desktop's mean red were 50, the picture's would
        // have to lie between 49 and 225.4. Only the means are bounded, not single pixels.
        const double shade[3] = {0.64 * 255, 0.68 * 255, 0.75 * 255};
        const double lit[3] = {0.88 * 255, 0.91 * 255, 0.95 * 255};
        for (int i = 0; i < 3; ++i) {
            mean[i] /= n;
            ground[i] /= n;
            EXPECT_GE(mean[i], std::min(ground[i], shade[i]) - 1) << "channel " << i;
            EXPECT_LE(mean[i], std::max(ground[i], lit[i]) + 1) << "channel " << i;
        }
        EXPECT_GT(mean[2], mean[0]) << "cool, as the wallpaper and the cloud are";
    }
}

TEST(PreviewGLOnDisplay, TheFogPictureCoversTheDesktopAndIsClippedToItsRectangle)
{
    ON_DISPLAY_ONLY();
    PreviewFrameCache cache;
    const QImage fixed = pictureOf(ScreenEffect::cloudyFog, {Duration::seconds(2), false, false}, {160, 100}, &cache);
    const QImage fixedAgain =
        pictureOf(ScreenEffect::cloudyFog, {Duration::seconds(30), false, false}, {160, 100}, &cache);
    EXPECT_EQ(fixed, fixedAgain);
    EXPECT_EQ(cache.draws(), 1);
    EXPECT_GT(changedShare(fixed, desktopAlone({160, 100})), 0.5);
    testing::saveRender(fixed, QStringLiteral("fog_picture_fixed"));
    // A fractional picture inside a larger canvas: nothing outside its rectangle.
    QImage wide = canvas({200, 140});
    {
        QPainter painter(&wide);
        FogPreview::paint(painter, QRectF(20, 10, 150.5, 100.5), {6, false, std::nullopt}, PreviewGL::shared());
    }
    // The rectangle runs to x = 170.5 and y = 110.5, so column 170 and row 110 are partly covered
    // and may be tinted. Only pixels wholly outside have to stay clear.
    int outside = 0;
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x)
            if (x < 20 || y < 10 || x > 170 || y > 110)
                outside += qAlpha(wide.pixel(x, y)) != 0;
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(qAlpha(wide.pixel(100, 60)), 255);
}

// Draws the fog twice over grounds that differ only from `edge` rightwards. A result pixel that
// differs must have read the right half, so the differing pixels show how far the shader reaches
// sideways.
TEST(PreviewGLOnDisplay, FogReadsTheDesktopNoFurtherThanTwentyPoints)
{
    ON_DISPLAY_ONLY();
    auto gl = PreviewGL::make(EffectGPU::shared());
    ASSERT_TRUE(gl);
    const QSize pixels(200, 100);
    const int edge = 100;
    // Black everywhere, or black left of `edge` and white from it.
    const auto ground = [&](bool split) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        if (split)
            QPainter(&image).fillRect(QRect(edge, 0, pixels.width() - edge, pixels.height()), Qt::white);
        // The painter above is a temporary that ends with its own statement, so the fill is
        // finished by the time the image is returned.
        return image;
    };
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        const auto draw = [&](bool split) {
            return gl->render(FogPreview::fragment, pixels, [&](PreviewGL::Pass& pass) {
                // Textures are kept by key, so the two grounds need different ones; under a shared
                // key the second draw would get the first ground and no pixel would differ. Both
                // keys are reused at the second scale.
                const QString key = split ? QStringLiteral("split") : QStringLiteral("black");
                if (!pass.texture(key, [&] { return ground(split); }))
                    return false;
                pass.program.setUniformValue("uSize", QVector2D(float(pixels.width()), float(pixels.height())));
                pass.program.setUniformValue("uTime", 6.0f);
                pass.program.setUniformValue("uScale", scale);
                return true;
            });
        };
        const QImage black = draw(false);
        const QImage split = draw(true);
        ASSERT_FALSE(black.isNull());
        // The reach is in points and grows with the scale: with a kReach of 20 it is 21 pixels at
        // scale 1 and 41 at scale 2, so columns below 79 and 59 must be unchanged.
        ASSERT_FALSE(split.isNull());
        // One pixel more for the filtering between texels.
        const int reach = int(std::ceil(FogPreview::kReach * scale)) + 1;
        int near = 0, far = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                const bool same = black.pixel(x, y) == split.pixel(x, y);
                // The strip just left of the edge, within the reach, is counted in neither sum:
                // the clouds decide which of its pixels pick up white.
                if (x < edge - reach)
                    far += !same;
                else if (x >= edge)
                    near += !same;
            }
        EXPECT_EQ(far, 0) << "nothing beyond the reach shows through";
        // All 100 x 100 pixels on the right must differ, which also shows that the desktop is
        // never hidden completely and that the check for `far` is not passing on two identical
        // pictures.
        EXPECT_EQ(near, (pixels.width() - edge) * pixels.height()) << "what lies under a point always does";
    }
}

// Uses the shared instance because that is the one the pictures in a window draw with. Nothing
// here clears it directly: showing and then hiding the watched window has to be enough.
TEST(PreviewGLOnDisplay, ClosingTheWindowDropsTheSharedTargetsAndTextures)
{
    ON_DISPLAY_ONLY();
    PreviewGL* gl = PreviewGL::shared();
    ASSERT_TRUE(gl);
    ASSERT_FALSE(FogPreview::render(*gl, {160, 100}, 1, {6, false, std::nullopt}).isNull());
    // Without something kept beforehand, the zeros at the end would prove nothing.
    ASSERT_GT(gl->keptTargets(), 0u);
    ASSERT_GT(gl->keptTextures(), 0u);
    QWidget window;
    FakeWindowVisibility visibility;
    new PreviewTicker(&window, visibility);
    window.resize(100, 80);
    window.show();
    window.hide();
    EXPECT_EQ(gl->keptTargets(), 0u);
    EXPECT_EQ(gl->keptTextures(), 0u);
}

TEST(PreviewGLOnDisplay, KeepsFourTargetsAndNothingOnceDropped)
{
    ON_DISPLAY_ONLY();
    auto gl = PreviewGL::make(EffectGPU::shared());
    ASSERT_TRUE(gl);
    const PreviewTime::Moment at3 {3, false, std::nullopt};
    // Five sizes are one more than may be kept, so one target has to go while all five renders
    // still succeed.
    for (int width : {100, 120, 140, 160, 180})
        ASSERT_FALSE(RipplePreview::render(*gl, {double(width), 60}, 1, at3, 1).isNull());
    EXPECT_EQ(gl->keptTargets(), PreviewGL::kKeptSizes);
    EXPECT_EQ(gl->renders(), 5);
    // The most recent size is still kept: drawing it again makes no new target.
    RipplePreview::render(*gl, {180, 60}, 1, at3, 1);
    EXPECT_EQ(gl->keptTargets(), PreviewGL::kKeptSizes);
    // Each width needs a desktop texture of its own, so this runs past the texture limit in the
    // same way; the count must stop at kKeptTextures.
    for (double width : {100.0, 120.0, 140.0, 160.0, 180.0, 200.0})
        FogPreview::render(*gl, {width, 60}, 1, {6, false, std::nullopt});
    EXPECT_EQ(gl->keptTextures(), PreviewGL::kKeptTextures);
    gl->clear();
    EXPECT_EQ(gl->keptTargets(), 0u);
    EXPECT_EQ(gl->keptTextures(), 0u);
    // Dropped, it simply makes them again.
    EXPECT_FALSE(FogPreview::render(*gl, {160, 100}, 1, {6, false, std::nullopt}).isNull());
}

TEST(PreviewGLOnDisplay, EmptyAndBrokenSizesMakeNoGLCall)
{
    ON_DISPLAY_ONLY();
    auto gl = PreviewGL::make(EffectGPU::shared());
    ASSERT_TRUE(gl);
    // A zero side, a size that comes to no whole pixel, a negative one, NaN, infinity, and one too
    // large for an int. The last three must be turned away before any conversion to int, which is
    // undefined for them.
    const QSizeF sizes[] = {{0, 100}, {100, 0}, {0.4, 0.4}, {-5, 20}, {std::nan(""), 10},
        {std::numeric_limits<double>::infinity(), 50}, {1e12, 1e12}};
    for (const QSizeF size : sizes) {
        SCOPED_TRACE(size.width());
        // Earlier work may have left a context current, and then the check after the two renders
        // could not tell whether they had made one current themselves.
        if (QOpenGLContext* current = QOpenGLContext::currentContext())
            current->doneCurrent();
        EXPECT_TRUE(RipplePreview::render(*gl, size, 1, {3, false, std::nullopt}, 1).isNull());
        EXPECT_TRUE(FogPreview::render(*gl, size, 1, {6, false, std::nullopt}).isNull());
        EXPECT_FALSE(QOpenGLContext::currentContext()) << "not even made current";
        QImage image = canvas({8, 8});
        {
            QPainter painter(&image);
            RipplePreview::paint(painter, QRectF(QPointF(1, 1), size), {3, false, std::nullopt}, 1, gl.get());
            FogPreview::paint(painter, QRectF(QPointF(1, 1), size), {6, false, std::nullopt}, gl.get());
        }
        // The painting route is checked apart from render(): a size it can't draw must leave the
        // canvas exactly as it was.
        EXPECT_EQ(image, canvas({8, 8}));
    }
    EXPECT_EQ(gl->renders(), 0);
    EXPECT_EQ(gl->keptTargets(), 0u);
    EXPECT_EQ(gl->uploads(), 0);
    // The pass function is empty too, so the size has to be refused before it would be called.
    EXPECT_TRUE(gl->render(RipplePreview::fragment, QSize(0, 0), {}).isNull());
}

TEST(PreviewGLOnDisplay, AFunctionThatDoesNotBuildLeavesTheDesktopAlone)
{
    ON_DISPLAY_ONLY();
    LogCapture log;
    ShaderLibrary library = ShaderLibrary::standard();
    // Puts text that can't compile under the fog's own name. The library goes to a separate
    // EffectGPU, so the shared one keeps its working shader.
    library.add(FogPreview::fragment, ShaderLibrary::Stage::fragment, "#version 330 core\nnot glsl\n");
    auto gpu = EffectGPU::make(std::move(library));
    ASSERT_TRUE(gpu);
    auto gl = PreviewGL::make(gpu.get());
    ASSERT_TRUE(gl);
    const QImage desktop = desktopAlone({160, 100});
    QImage image = desktop;
    // Painting three times shows that the failure is remembered: the log below must hold one build
    // message, not one for each paint.
    for (int i = 0; i < 3; ++i) {
        QPainter painter(&image);
        FogPreview::paint(painter, QRectF(0, 0, 160, 100), {6, false, std::nullopt}, gl.get());
    }
    EXPECT_EQ(image, desktop);
    const auto lines = log.messages(QStringLiteral("effects"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const QString& l) { return l.startsWith(QStringLiteral("Couldn't build cloudyFogPreview")); }),
        1);
    // The ripple on the same GPU still draws.
    EXPECT_FALSE(RipplePreview::render(*gl, {160, 100}, 1, {3, false, std::nullopt}, 1).isNull());
    // `gl` was made on `gpu`, so it has to go first.
    gl.reset();
    gpu.reset();
}

// 11 is the number of PreviewGLOnDisplay tests above and has to change with them; each of them
// skips itself when it is run outside the child.
TEST(PreviewGL, DrawsOnARealGL) { testing::runOnDisplay(QStringLiteral("PreviewGLOnDisplay.*"), 11); }

TEST(PreviewGLWithoutGPUChild, ThePicturesShowTheDesktopAloneAndSaySoOnce)
{
    WITHOUT_GL_ONLY();
    // Must exist before the first call to PreviewGL::shared(), or the message this test counts
    // could be logged before anything is listening.
    LogCapture log;
    EXPECT_FALSE(PreviewGL::shared());
    EXPECT_FALSE(PreviewGL::make(nullptr));
    PreviewGL::dropKept();
    // Three effects, live and not, at 1x and 2x make twelve paints, and still the log may hold
    // only one line about the missing GPU.
    for (const ScreenEffect effect : {ScreenEffect::drawnRipple, ScreenEffect::realRipple, ScreenEffect::cloudyFog})
        for (const bool live : {true, false}) {
            EXPECT_EQ(pictureOf(effect, {Duration::seconds(3), live, false}), desktopAlone({160, 100}));
            EXPECT_EQ(pictureOf(effect, {Duration::seconds(3), live, false}, {160, 100}, nullptr, 2),
                desktopAlone({160, 100}, 2));
        }
    EXPECT_FALSE(PreviewGL::shared());
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"), kNoGPULine), 1);
}

TEST(PreviewGLWithoutGPU, ShowsTheDesktopAlone)
{
    // Either child runs this same program, so without this check a child whose filter let this
    // test through would start another one in turn.
    if (qEnvironmentVariableIsSet(kNoGLSwitch) || testing::isGLChild())
        GTEST_SKIP();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    environment.insert(QString::fromLatin1(kNoGLSwitch), QStringLiteral("1"));
    // With both display variables gone as well as the platform set to minimal, the child has no
    // display server to find through its environment.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PreviewGLWithoutGPUChild.*")});
    // Fails after two minutes, so a child that hangs can't hold up the whole run; it also fails if
    // the child could not be started.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 is not enough: a test that skips itself, or a filter that matches nothing,
    // ends with 0 too. The output has to show that one test really ran and passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
}

} // namespace
} // namespace quillet
