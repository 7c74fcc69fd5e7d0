/*
 * Draws code rain frames at fixed show times and checks their size, ink, colour and alpha. A Rig
 * makes surfaces on the shared kit, and its frameAt shifts the show's start back from a clock that
 * stands still, renders one frame and reads it back; statsOf boils the frame down to shares and
 * means. Cases jump straight from one second of the show to another without drawing the time
 * between. The stage case uses a kit of its own, to catch it while it is still drawing, and the
 * CodeRainSurface case launches the display cases.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "effects/coderain/code_rain_kit.h"
#include "effects/coderain/code_rain_surface.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_stage.h"
#include "effects/scene_catalogue.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/effect_stage_support.h"
#include "tests/effects/gl_test_support.h"
#include "tests/support/renders.h"

// Code rain drawn on a real GL (llvmpipe under the tests' own Xvfb): one
// frame's colours and ink at fixed times, the still variant, odd screens,
// the seeds of two screens, and a show stopped while its glyphs are drawn.
// The cases run in a child on a PrivateDisplay of their own.

namespace quillet {
namespace {

// Expands to an if that ends the calling TEST, so it stands first in each case, before anything
// touches GL.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the tests below"

struct Stats {
    double inked = 0; // share of pixels with some colour
    double red = 0, green = 0, blue = 0; // means over inked pixels
    double alpha = 0; // mean over all pixels
};

Stats statsOf(const QImage& image)
{
    Stats s;
    long inked = 0;
    double alpha = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Read as it comes, without a conversion: the frame must have four bytes a pixel in the
        // order red, green, blue, alpha.
        const uchar* p = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            // Added before the check for ink, so that clear pixels count in the alpha mean as
            // well.
            alpha += p[3];
            // The brightest channel decides: (0, 23, 10) is passed over, (0, 24, 10) counts as
            // inked.
            if (std::max({p[0], p[1], p[2]}) < 24)
                continue;
            ++inked;
            s.red += p[0];
            s.green += p[1];
            s.blue += p[2];
        }
    }
    const double n = double(image.width()) * image.height();
    s.inked = inked / n;
    // A frame without ink keeps means of zero instead of dividing by zero.
    if (inked) {
        s.red /= inked;
        s.green /= inked;
        s.blue /= inked;
    }
    s.alpha = alpha / n / 255;
    return s;
}

// What the overlay shows over a black desktop.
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
    std::unique_ptr<EffectClock> clock = std::make_unique<EffectClock>(manual.clock()->date());

    std::shared_ptr<CodeRainSurface> make(double width, double height, bool still, std::uint32_t display = 3,
        double scale = 1, std::int64_t seed = 12345)
    {
        EffectScreen screen;
        screen.displayID = display;
        screen.place = OverlayPlace::withPill(width, height);
        screen.scale = scale;
        return CodeRainSurface::make(screen, *clock, seed, still, CodeRainKit::shared(),
            {manual.schedule(), manual.clock()});
    }
    // The frame at `seconds` after the show's start.
    QImage frameAt(CodeRainSurface& surface, double seconds)
    {
        const WallDate now = manual.clock()->date();
        // Time is set by moving the start, so that now minus start equals seconds; calls may go
        // forwards or backwards in the show.
        clock->setStart(now.plusSeconds(-seconds));
        surface.shader().renderFrame();
        return surface.shader().readDrawable();
    }
};

TEST(CodeRainOnDisplay, GreenGlyphsThatFillInOverTheFirstSeconds)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    auto surface = rig.make(960, 540, false);
    ASSERT_TRUE(surface);
    // 0.6 of the 960 x 540 screen each way; the pictures are half of that again.
    EXPECT_EQ(surface->shader().size(), QSize(576, 324));
    EXPECT_EQ(surface->pictures(), QSize(288, 162));
    surface->start();
    const QImage early = rig.frameAt(*surface, 0.5);
    const QImage later = rig.frameAt(*surface, 14);
    const QImage late = rig.frameAt(*surface, 40);
    testing::saveRender(overBlack(later), QStringLiteral("code_rain_14s"));
    testing::saveRender(overBlack(late), QStringLiteral("code_rain_40s"));
    surface->stop();
    // Asked after stop(), so errors raised while stopping count as well.
    GLenum error = QOpenGLContext::currentContext()->functions()->glGetError();
    EXPECT_EQ(error, GLenum(GL_NO_ERROR));

    const Stats a = statsOf(early);
    const Stats b = statsOf(later);
    const Stats c = statsOf(late);
    std::printf("[ figures  ] inked share %.4f at 0.5 s, %.4f at 14 s, %.4f at 40 s\n", a.inked, b.inked, c.inked);
    EXPECT_LT(a.inked, b.inked) << "streaks that entered early are kept less often";
    // Of 576 x 324 = 186,624 pixels, more than 1,866 have to be inked here, and at 40 s fewer than
    // 111,975.
    EXPECT_GT(b.inked, 0.01);
    EXPECT_LT(c.inked, 0.6) << "rain, not a green wall";
    // The frame at 0.5 s is left out, as it may have too little ink for its colour means to say
    // much.
    for (const Stats& s : {b, c}) {
        EXPECT_GT(s.green, 2 * s.red);
        EXPECT_GT(s.green, 2 * s.blue);
    }
    // The veil darkens the screen behind the rain: 0.45 at 14 s and on.
    EXPECT_GT(c.alpha, 0.45);
    EXPECT_LT(a.alpha, 0.2);
}

TEST(CodeRainOnDisplay, TheNearStreaksStandOverTheVeilAndTheExitClearsEverything)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    auto surface = rig.make(960, 540, false);
    ASSERT_TRUE(surface);
    surface->start();
    const QImage frame = rig.frameAt(*surface, 30);
    // Near glyphs: pixels far brighter than the far planes could give after
    // their blur and the veil over a transparent screen.
    int bright = 0;
    // p[1] is green, the rain's strongest channel, and each comparison that holds adds 1 to the
    // count.
    for (int y = 0; y < frame.height(); ++y) {
        const uchar* p = frame.constScanLine(y);
        for (int x = 0; x < frame.width(); ++x, p += 4)
            bright += p[1] > 180;
    }
    EXPECT_GT(bright, 200);
    // Begun 2.5 s ago and lasting 2.5 s, the exit is just over at the current date; with the start
    // 33 s back it began at 30.5 s. The alpha then has to be exactly 0, which takes in the veil as
    // well as the glyphs.
    rig.clock->beginLeaving(rig.manual.clock()->date().plusSeconds(-2.5), 2.5);
    const QImage gone = rig.frameAt(*surface, 33);
    EXPECT_EQ(statsOf(gone).alpha, 0);
    surface->stop();
}

TEST(CodeRainOnDisplay, TheStillRainStandsAtEightSecondsAndOnlyItsIntensityMoves)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    auto surface = rig.make(640, 360, true);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->shader().name(), "Code rain (still)");
    surface->start();
    // Taken first, in the middle of the fade-in. Since the pictures are drawn only once, this
    // first frame's pictures also have to serve the two frames after it.
    const QImage half = rig.frameAt(*surface, 1.5);
    const QImage at5 = rig.frameAt(*surface, 5);
    const QImage at6 = rig.frameAt(*surface, 6);
    surface->stop();
    EXPECT_EQ(surface->pictureDraws(), 1) << "its pictures are drawn once";
    ASSERT_EQ(at5.size(), at6.size());
    int worst = 0;
    double full = 0, halved = 0;
    for (int y = 0; y < at5.height(); ++y) {
        const uchar* p = at5.constScanLine(y);
        const uchar* q = at6.constScanLine(y);
        const uchar* h = half.constScanLine(y);
        // Walks all four channels, so the alpha that carries the veil is compared along with the
        // colours.
        for (int i = 0; i < at5.width() * 4; ++i) {
            worst = std::max(worst, std::abs(p[i] - q[i]));
            full += q[i];
            halved += h[i];
        }
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(full, 0);
    // Halfway through the 3 s fade, smoothstep gives 3 * 0.25 - 2 * 0.125 = 0.5. Over a whole
    // frame's sum the rounding of single bytes largely evens out, so a narrow tolerance will do.
    EXPECT_NEAR(halved / full, 0.5, 0.02) << "smoothstep(1.5 / 3) of the same picture";

    // Once faded in, it is the moving rain's frame at eight seconds, streaks
    // and veil included.
    auto moving = rig.make(640, 360, false);
    ASSERT_TRUE(moving);
    moving->start();
    const QImage at8 = rig.frameAt(*moving, 8);
    moving->stop();
    ASSERT_EQ(at8.size(), at5.size());
    int apart = 0;
    // Still holds the result of the comparison above, so it has to start from zero again.
    worst = 0;
    for (int y = 0; y < at8.height(); ++y) {
        const uchar* p = at5.constScanLine(y);
        const uchar* q = at8.constScanLine(y);
        for (int i = 0; i < at8.width() * 4; ++i) {
            worst = std::max(worst, std::abs(p[i] - q[i]));
            // Counts channel bytes, four to a pixel, while the bound below is a hundredth of the
            // pixel count: fewer than one byte in 400 may be off by 2.
            apart += std::abs(p[i] - q[i]) > 1;
        }
    }
    EXPECT_LE(worst, 2);
    EXPECT_LT(apart, at8.width() * at8.height() / 100);
}

TEST(CodeRainOnDisplay, OddScreensGetAtLeastAPixelAndAColumn)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    struct Row {
        double width, height, scale;
    };
    // 0.5 x 0.5 points at scale 2 make a single pixel, and any share of that could round down to
    // nothing; 4000 x 40 is a strip far wider than it is high.
    for (const Row& row : {Row {1, 1, 1}, Row {0.5, 0.5, 2}, Row {333, 77, 1.5}, Row {4000, 40, 1}}) {
        SCOPED_TRACE(::testing::Message() << row.width << "x" << row.height << "@" << row.scale);
        auto surface = rig.make(row.width, row.height, false, 1, row.scale);
        ASSERT_TRUE(surface);
        EXPECT_GE(surface->pictures().width(), 1);
        EXPECT_GE(surface->pictures().height(), 1);
        for (const auto& plane : surface->planes()) {
            EXPECT_GE(plane.columns, 1);
            EXPECT_GE(plane.rows, 1);
        }
        surface->start();
        const QImage frame = rig.frameAt(*surface, 20);
        surface->stop();
        EXPECT_EQ(frame.size(), surface->shader().size());
        // One frame was asked for and one drawn: a tiny screen is not a reason to skip it.
        EXPECT_EQ(surface->shader().drawn(), 1);
        EXPECT_EQ(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST(CodeRainOnDisplay, TwoScreensOfOneShowRainDifferentlyByTheirDisplayIDs)
{
    ON_DISPLAY_ONLY();
    Rig rig;
    auto one = rig.make(640, 360, false, 1);
    auto two = rig.make(640, 360, false, 2);
    // The seed is the show's 12345 plus the display ID modulo 9973: IDs 1 and 2 give 12346 and
    // 12347, and 9974 % 9973 = 1 gives 12346 again.
    auto wrapped = rig.make(640, 360, false, 1 + 9973);
    ASSERT_TRUE(one && two && wrapped);
    EXPECT_EQ(one->seed(), 12346);
    EXPECT_EQ(two->seed(), 12347);
    EXPECT_EQ(wrapped->seed(), one->seed());
    one->start();
    two->start();
    const QImage a = rig.frameAt(*one, 20);
    const QImage b = rig.frameAt(*two, 20);
    one->stop();
    two->stop();
    EXPECT_NE(a, b);
}

// The stage on the private display with the code rain's own recipe.
TEST(CodeRainOnDisplay, AShowStoppedWhileItsGlyphsAreDrawnNeverStartsAndTheNextOneDoes)
{
    ON_DISPLAY_ONLY();
    // A kit of its own, so that its glyphs are not yet drawn.
    CodeRainKit kit(EffectGPU::shared(), CodeRainFonts::standard());
    SceneCatalogue::Makers makers;
    int made = 0;
    makers.codeRainPrepare = [&kit](SceneCatalogue::Done done) {
        // The kit's callback carries no result, so it is turned into the catalogue's Done, where
        // nullopt stands for no failure.
        kit.prepare([done] { done(std::nullopt); });
    };
    makers.codeRain = [&](const EffectScreen& screen, EffectClock& clock, std::uint32_t seed, bool still) {
        ++made;
        return CodeRainSurface::make(screen, clock, seed, still, kit);
    };
    SceneCatalogue catalogue(makers);
    testing::StageRig rig;
    EffectStage stage(rig.services());
    LogCapture log;

    stage.play(catalogue.makeScene({SceneKind::codeRain, false, std::nullopt}, false));
    // The glyphs are still being drawn when play() returns, which is the moment stop() has to fall
    // into. Had the kit finished already, the case would not reach the situation it is about.
    ASSERT_TRUE(kit.isDrawing());
    stage.stop("test");
    // Events are processed in each round, so that work handed to this thread can run while the kit
    // draws. The 10 s limit turns a drawing that never ends into a failed assertion instead of a
    // hang.
    for (QDeadlineTimer deadline(10000); !kit.isBuilt() && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    ASSERT_TRUE(kit.isBuilt());
    // One more round after the glyphs are built, so that a callback still in the queue gets its
    // turn before the counts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(stage.hasShow());
    EXPECT_TRUE(log.contains(QStringLiteral("effects"), QStringLiteral("Stopped Code rain: test")));
    for (const QString& line : log.messages(QStringLiteral("effects")))
        EXPECT_FALSE(line.startsWith(QStringLiteral("Playing Code rain"))) << line.toStdString();

    stage.play(catalogue.makeScene({SceneKind::codeRain, false, std::nullopt}, false));
    // made was still 0 before this play, so both surfaces belong to it. No events are processed in
    // between: a built kit calls back within play() itself.
    EXPECT_EQ(made, 2) << "ready at once: one surface per screen";
    EXPECT_EQ(stage.showScreenCount(), 2u);
    stage.stop("done");
}

// The 6 matches the number of CodeRainOnDisplay cases, which skip themselves outside the child
// launched here.
TEST(CodeRainSurface, DrawsOnARealGL) { testing::runOnDisplay(QStringLiteral("CodeRainOnDisplay.*"), 6); }

} // namespace
} // namespace quillet
