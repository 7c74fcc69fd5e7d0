/*
 * Paints the alert's widget into images and compares mean colours and alphas, next to values read
 * straight from the surface such as its gate and glow opacity. Fixture owns the manual clock, the
 * effect clock and the screen that the surfaces are made from, so it is declared first in each
 * case that uses it. Time moves in two ways: showIsIn shifts the show's start against a standing
 * clock, while advancing the manual clock also carries an exit along. An exit is set on the clock
 * first and then announced with leavingChanged().
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cmath>
#include <memory>

#include "core/red_alert.h"
#include "effects/effect_clock.h"
#include "effects/effect_screen.h"
#include "effects/redalert/red_alert_paint.h"
#include "effects/redalert/red_alert_surface.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/renders.h"

// The red alert painted offscreen at set moments of a show on a manual clock:
// its colours and alpha by region, its pulse and fades, and when it paints.

namespace quillet {
namespace {

// The colours are already multiplied by alpha, so a colour of 0.08 at an alpha of 0.62 reads as
// about 0.05.
struct Patch {
    double red = 0, green = 0, blue = 0, alpha = 0; // premultiplied, 0...1
};

// Mean of the pixels within `radius` of `centre` (or, with `outside`, beyond it).
Patch meanOf(const QImage& image, QPointF centre, double radius, bool outside = false)
{
    Patch sum;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Reading rows as QRgb needs an image of 32 bits a pixel, and takes the values as stored,
        // without undoing the premultiplication.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool in = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) < radius;
            // Skips the pixels on the unwanted side for both settings of `outside`. With a radius
            // of 0 no pixel is inside, so `outside` then takes the whole image.
            if (in == outside)
                continue;
            sum.red += qRed(row[x]);
            sum.green += qGreen(row[x]);
            sum.blue += qBlue(row[x]);
            sum.alpha += qAlpha(row[x]);
            ++count;
        }
    }
    // With no pixel chosen the sums are 0 and the divisor 255, which gives an empty patch and not
    // NaN.
    const double n = std::max(count, 1) * 255.0;
    return {sum.red / n, sum.green / n, sum.blue / n, sum.alpha / n};
}

// A square of `side` pixels at a corner.
Patch corner(const QImage& image, bool right, int side = 12)
{
    // Takes the bottom corners, the ones farthest from the island at the top. At 800 x 500 the
    // right one covers x 788...799 and y 488...499. Just red and alpha are gathered; green and
    // blue come back as 0.
    Patch sum;
    for (int y = image.height() - side; y < image.height(); ++y)
        for (int x = right ? image.width() - side : 0; x < (right ? image.width() : side); ++x) {
            const QRgb p = image.pixel(x, y);
            sum.red += qRed(p);
            sum.alpha += qAlpha(p);
        }
    // Counts the full square, so the image has to be at least `side` pixels each way.
    const double n = side * side * 255.0;
    return {sum.red / n, 0, 0, sum.alpha / n};
}

// `manual` stands before the clock because the clock's first date is read from it. Surfaces are
// given references into this object and are declared after it, so they go first.
struct Fixture {
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock = std::make_unique<EffectClock>(manual.clock()->date());
    EffectScreen screen;

    Fixture() { screen.place = OverlayPlace::withPill(800, 500); }

    std::shared_ptr<RedAlertSurface> make(bool still)
    {
        return RedAlertSurface::make(screen, *clock, still, {manual.schedule(), manual.clock()});
    }
    // Puts the show `seconds` in before anything is made.
    void showIsIn(double seconds) { clock->setStart(manual.clock()->date().plusSeconds(-seconds)); }
    // Painted over transparent, so the alpha in the image is the alert's own.
    static QImage frame(RedAlertSurface& surface) { return testing::renderWidget(*surface.view(), Qt::transparent); }
    QPointF notch() const { return {screen.place.notchX, screen.place.notchY}; }
    // The distance from the island at (400, 32) to a bottom corner, about 616. It is written out
    // for the 800 x 500 place set above and doesn't follow a change of it.
    double farthest() const { return std::hypot(400.0, 500 - 32.0); }
};

// Compares three regions of one frame: the whole picture for its hue, the bottom corners for the
// veil alone, and a circle about the island for the glow on top of it.
TEST(RedAlertSurface, ARedVeilAndAGlowAboutTheIsland)
{
    Fixture f;
    f.showIsIn(3);
    auto surface = f.make(false);
    surface->start();
    const QImage image = Fixture::frame(*surface);
    // The two saved renders go over an opaque colour, for looking at. The checks below use
    // `image`, taken before the start was moved.
    f.showIsIn(3.3 + 0.154);
    testing::saveRender(testing::renderWidget(*surface->view(), QColor(40, 60, 90)), QStringLiteral("red_alert_beat"));
    f.showIsIn(3);
    testing::saveRender(testing::renderWidget(*surface->view(), QColor(40, 60, 90)), QStringLiteral("red_alert_at_3"));

    // A radius of 0 with `outside` set means every pixel.
    const Patch all = meanOf(image, f.notch(), 0, true);
    EXPECT_GT(all.red, 3 * all.green);
    EXPECT_GT(all.red, 3 * all.blue);
    // Far from the island only the veil: its colour at 0.62.
    for (bool right : {false, true}) {
        const Patch far = corner(image, right);
        EXPECT_NEAR(far.alpha, 0.62, 0.02);
        EXPECT_NEAR(far.red, 0.08 * 0.62, 0.02);
    }
    // Within an eighth of the farthest distance the glow shows.
    const Patch near = meanOf(image, f.notch(), f.farthest() / 8);
    // The circle is about 77 pixels in radius. The glow lies over the veil there, so both red and
    // alpha must exceed the corner's.
    EXPECT_GT(near.red, 2 * corner(image, false).red);
    EXPECT_GT(near.alpha, corner(image, false).alpha + 0.02);
}

// Samples one beat at its start, at 0.14 and at 0.6: the glow must rise quickly and then sink
// slowly, still above its low after more than half the beat.
TEST(RedAlertSurface, ThePulseBrightensTheGlowEarlyInEachBeat)
{
    Fixture f;
    auto surface = f.make(false);
    surface->start();
    const auto nearRed = [&](double phase) {
        // Five whole beats come before the phase, so a phase of 1.0 is the start of the next beat
        // and has to match a phase of 0.
        f.showIsIn(5 * RedAlert::beatSeconds + phase * RedAlert::beatSeconds);
        return meanOf(Fixture::frame(*surface), f.notch(), f.farthest() / 8).red;
    };
    const double peak = nearRed(0.14);
    const double tail = nearRed(0.6);
    const double low = nearRed(0);
    EXPECT_GT(peak, tail + 0.1);
    EXPECT_GT(tail, low);
    EXPECT_NEAR(nearRed(1.0), low, 1e-3) << "a beat later it is where it was";
}

// Uses the still form, whose glow doesn't pulse, and reads the veil's alpha in a corner, so the
// fade is all that changes.
TEST(RedAlertSurface, FadesInFromTheClocksStartAndOutFromWhereItStood)
{
    Fixture f;
    auto surface = f.make(true);
    surface->start();
    const auto veilAlpha = [&] { return corner(Fixture::frame(*surface), false).alpha; };
    f.showIsIn(0);
    EXPECT_NEAR(veilAlpha(), 0, 0.005);
    f.showIsIn(1.25);
    // Half of the veil's full 0.62.
    EXPECT_NEAR(veilAlpha(), 0.31, 0.01) << "half-way by the fade curve";
    // Leaving at 1.25 s: out from 0.5 over 2.5 s.
    f.clock->beginLeaving(f.manual.clock()->date(), 2.5);
    surface->leavingChanged();
    // At the moment of leaving the gate must not jump: it goes on from the 0.5 that the fade-in
    // had reached.
    EXPECT_NEAR(surface->gate(), 0.5, 1e-6);
    // The clock itself is advanced, since showIsIn would leave the exit at no progress. Half of
    // the 2.5 s takes the gate from 0.5 to 0.25.
    f.manual.advanceSeconds(1.25);
    EXPECT_NEAR(surface->gate(), 0.25, 1e-6);
    f.manual.advanceSeconds(1.25);
    EXPECT_NEAR(veilAlpha(), 0, 0.005);

    // Made well after the start it stands at once.
    Fixture late;
    // Set before the surface is made, so it joins a show that is three seconds old and has to skip
    // the fade-in.
    late.showIsIn(3);
    auto joined = late.make(false);
    joined->start();
    EXPECT_NEAR(corner(Fixture::frame(*joined), true).alpha, 0.62, 0.02);
}

// Runs a still and a moving surface on one clock, so that both see the same moments and differ in
// the pulse alone.
TEST(RedAlertSurface, TheStillFormStopsPaintingOnceFadedInUntilItsExit)
{
    Fixture f;
    auto still = f.make(true);
    auto moving = f.make(false);
    still->start();
    moving->start();
    EXPECT_TRUE(still->isAnimating());
    f.manual.advanceSeconds(2);
    EXPECT_TRUE(still->isAnimating()) << "fading in";
    // Three seconds in. The still surface was animating at two, so its fade-in ends between these
    // checks.
    f.manual.advanceSeconds(1);
    EXPECT_FALSE(still->isAnimating()) << "nothing moves after the fade";
    EXPECT_TRUE(moving->isAnimating()) << "the pulse goes on";
    const QImage at3 = Fixture::frame(*still);
    f.manual.advanceSeconds(2);
    // The images are compared whole, two seconds apart: any leftover movement would show as a
    // differing pixel.
    EXPECT_EQ(Fixture::frame(*still), at3);
    EXPECT_NEAR(still->glowOpacity(), 0.55, 1e-12);

    f.clock->beginLeaving(f.manual.clock()->date(), 2.5);
    // The still surface has stopped painting by now, so it has to be told of the exit in order to
    // start again.
    still->leavingChanged();
    moving->leavingChanged();
    EXPECT_TRUE(still->isAnimating());
    // Just past the 2.5 s of the exit, so that the last step of the fade is surely over.
    f.manual.advanceSeconds(2.6);
    EXPECT_FALSE(still->isAnimating());
    EXPECT_FALSE(moving->isAnimating()) << "nothing shows after the exit";
    still->stop();
    moving->stop();
}

// Moves the date without letting time pass. The gate and the glow must stay as they were to within
// a few rounding steps.
TEST(RedAlertSurface, ADateChangeDuringTheShowDoesNotMoveIt)
{
    Fixture f;
    f.showIsIn(4);
    auto surface = f.make(false);
    surface->start();
    f.manual.advanceSeconds(0.3);
    const double gate = surface->gate();
    const double glow = surface->glowOpacity();
    // A show timed by the date would fail at once: an hour back would put this one, 4.3 s in,
    // about 3596 s before its start.
    for (double shift : {-3600.0, 7200.0}) {
        f.manual.clock()->shiftDate(shift);
        EXPECT_DOUBLE_EQ(surface->gate(), gate);
        EXPECT_DOUBLE_EQ(surface->glowOpacity(), glow);
    }
    // An exit that begins after the change still fades from the moment it began.
    f.clock->beginLeaving(f.manual.clock()->date(), 2.5);
    surface->leavingChanged();
    EXPECT_NEAR(surface->gate(), 1, 1e-9);
    f.manual.advanceSeconds(1.25);
    EXPECT_NEAR(surface->gate(), 0.5, 1e-9);
}

// Frames are painted by hand, so the counts and times in the log are known exactly.
TEST(RedAlertSurface, LogsItsFirstFrameAndItsFramesWhenStopped)
{
    Fixture f;
    LogCapture log;
    f.manual.advanceSeconds(0.25); // asked for a quarter of a second ago
    auto surface = f.make(true);
    // Painting before start() is allowed but neither logs nor counts: two more frames follow, and
    // drawn() is 2.
    Fixture::frame(*surface);
    EXPECT_TRUE(log.messages(QStringLiteral("effects")).empty()) << "nothing before it starts";
    surface->start();
    Fixture::frame(*surface);
    f.manual.advanceSeconds(0.5);
    Fixture::frame(*surface);
    surface->stop();
    EXPECT_EQ(surface->drawn(), 2);
    // Compares the whole list, so an extra line or another order fails too. The 250 ms is the
    // quarter of a second advanced above. The rate goes by the gap between frames: one gap of 0.5
    // s gives 2 fps.
    EXPECT_EQ(log.messages(QStringLiteral("effects")),
        (std::vector<QString> {QStringLiteral("Red alert (still) first frame 250 ms after it was asked for"),
            QStringLiteral("Red alert (still) drew 2 frames, 2 fps")}));

    // A single frame reports no figures.
    log.clear();
    auto once = f.make(false);
    once->start();
    Fixture::frame(*once);
    once->stop();
    // The one line is that of the first frame: with no second frame there is no gap to work out a
    // rate from.
    EXPECT_EQ(log.messages(QStringLiteral("effects")).size(), 1u);
}

// Ten seconds into a still show nothing moves, so the alpha depends on the opacity alone. NaN has
// to count as full opacity, and it is set after 0.5 to show that the old value isn't kept.
TEST(RedAlertSurface, ABreathingWrapperScalesTheWholePicture)
{
    Fixture f;
    f.showIsIn(10);
    auto surface = f.make(true);
    surface->start();
    const double full = corner(Fixture::frame(*surface), false).alpha;
    surface->setOpacity(0.5);
    EXPECT_NEAR(corner(Fixture::frame(*surface), false).alpha, full / 2, 0.01);
    surface->setOpacity(std::nan(""));
    EXPECT_NEAR(corner(Fixture::frame(*surface), false).alpha, full, 0.01);
}

TEST(RedAlertSurface, TheGlowPictureIsAQuarterOfThePointsAboutTheIsland)
{
    const OverlayPlace place = OverlayPlace::withNotch(1512, 982, 700, 32);
    const QImage picture = RedAlertPaint::glowPicture(place);
    // A quarter of 1512 x 982 is 378 x 245.5, and the half is rounded up to 246.
    ASSERT_EQ(picture.size(), QSize(378, 246));
    // Most opaque at the island's bottom, a quarter in.
    int bx = 0, by = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > qAlpha(picture.pixel(bx, by))) {
                bx = x;
                by = y;
            }
    // The island's x of 700 points becomes 175 in the quarter-size picture.
    EXPECT_LE(std::hypot(bx + 0.5 - 175, by + 0.5 - 8.5), 1.5);
    EXPECT_NEAR(qAlpha(picture.pixel(bx, by)), 0.95 * 255, 3);
    // The farthest corner lies on the gradient's edge: clear.
    EXPECT_LE(qAlpha(picture.pixel(picture.width() - 1, picture.height() - 1)), 2);

    const QImage stretched = RedAlertPaint::stretched(picture, QSize(1512, 982));
    EXPECT_EQ(stretched.size(), QSize(1512, 982));
    EXPECT_EQ(stretched.format(), QImage::Format_ARGB32_Premultiplied);
    // A null picture or an empty target size gives a null image, which callers can test for.
    EXPECT_TRUE(RedAlertPaint::stretched(QImage(), QSize(10, 10)).isNull());
    EXPECT_TRUE(RedAlertPaint::stretched(picture, QSize(0, 10)).isNull());
}

// Tries a single pixel, no size at all, a very narrow and tall screen, and an island left of the
// screen's edge. Each must still give a view and a glow picture that can be painted.
TEST(RedAlertSurface, ScreensOfOddSizesStillGetAVeil)
{
    for (const OverlayPlace& place : {OverlayPlace {1, 1, 0.5, 2}, OverlayPlace {0, 0, 0, 0},
             OverlayPlace::withPill(3, 4000), OverlayPlace {5000, 7, -100, 40}}) {
        SCOPED_TRACE(place.width);
        Fixture f;
        f.screen.place = place;
        f.showIsIn(3);
        auto surface = f.make(false);
        ASSERT_TRUE(surface->view());
        // Even the 0 x 0 screen gets a view at least one pixel wide, which the pixel read below
        // depends on.
        EXPECT_GE(surface->view()->width(), 1);
        EXPECT_FALSE(surface->glowPicture().isNull());
        surface->start();
        const QImage image = Fixture::frame(*surface);
        // The veil's 0.62 is about 158 of 255, so 150 allows for rounding but not for a missing
        // veil.
        EXPECT_GT(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 150);
        surface->stop();
    }
}

} // namespace
} // namespace quillet
