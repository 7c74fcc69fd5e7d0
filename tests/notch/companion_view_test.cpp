/*
 * Checks how a companion is drawn, when its animation wakes, and which changes make it sample its
 * loop again. Views made by the fixture share one hand-moved frame clock and one repaint counter,
 * so a test can compare wakes with repaints across several copies. Pictures are painted into
 * transparent images and judged pixel by pixel for colour, spill and difference. The last tests
 * cover the widget that wraps a view and draw a sheet of all companions.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "core/companion_animation.h"
#include "notch/companion_layer_view.h"
#include "notch/companion_view.h"
#include "tests/notch/hand_frame_clock_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

const QColor kTone(195, 175, 254);
// Late 2027 in seconds since 2001, on a whole 12-second mascot loop.
constexpr double kNow = 12.0 * 70'000'000;

struct Stats {
    int drawn = 0;      // pixels with any alpha
    int offTone = 0;    // drawn pixels whose colour is not the tone's
    int outside = 0;    // drawn pixels outside the box
};

// Pixels of `image` (at its own device scale) against the box in points.
Stats statsOf(const QImage& image, const QRectF& box, const QColor& tone)
{
    Stats s;
    const double dpr = image.devicePixelRatio();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() == 0)
                continue;
            ++s.drawn;
            // Pixel centres are turned into points before the test against the box. At scale 2,
            // pixel 8 has its centre at 4.25, inside a box that starts at 4, while pixel 7 at 3.75
            // lies outside.
            const QPointF centre((x + 0.5) / dpr, (y + 0.5) / dpr);
            if (!box.contains(centre))
                ++s.outside;
            // Faint edge pixels round off; judge the colour where it is clear.
            if (c.alpha() >= 48
                && (std::abs(c.red() - tone.red()) > 8 || std::abs(c.green() - tone.green()) > 8
                    || std::abs(c.blue() - tone.blue()) > 8))
                ++s.offTone;
        }
    return s;
}

QImage paintAt(CompanionView& view, const QRectF& box, QSize points, double dpr = 2)
{
    // Not premultiplied, so a half-covered edge pixel keeps the full tone in its channels and
    // statsOf can compare it directly.
    QImage image(int(points.width() * dpr), int(points.height() * dpr), QImage::Format_ARGB32);
    // Set before the painter begins, so the painter works in points: 24 points at scale 2 fill 48
    // pixels.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, box);
    return image;
}

// Both images must have the same size, as the loops follow the first one only. Alpha counts as a
// difference too.
int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

class CompanionViewTest : public ::testing::Test {
protected:
    testing::HandFrameClock frames {kNow};
    // One total for all views from make(), so two copies that each repaint once add two.
    int repaints = 0;
    std::unique_ptr<CompanionView> make()
    {
        // The view borrows the clock and its callback holds the fixture, so it must not outlive
        // the test. The callback only counts; a picture is made when a test paints.
        return std::make_unique<CompanionView>(&frames.clock, [this] { ++repaints; });
    }
};

TEST_F(CompanionViewTest, EveryCompanionDrawsInItsSquareInItsOneColourAndMovesOnlyWhenLive)
{
    // Drawn at 16 pt, scale 2, with a margin round the box to catch spills.
    const QRectF box(4, 4, 16, 16);
    const QSize canvas(24, 24);
    for (const Companion c : allCases<Companion>()) {
        SCOPED_TRACE(toString(c));
        auto view = make();
        view->show(c, kTone, true, 16, {});
        const QImage first = paintAt(*view, box, canvas);
        const Stats s = statsOf(first, box, kTone);
        EXPECT_GT(s.drawn, 80);
        EXPECT_EQ(s.outside, 0);
        EXPECT_EQ(s.offTone, 0);
        testing::saveRender(first, QStringLiteral("companion_%1").arg(QString::fromUtf8(toString(c).data())));

        // Live: some moment within the loop looks different.
        int changed = 0;
        for (int k = 1; k <= 6 && changed == 0; ++k) {
            // One moment could fall into a hold, so up to six are tried. Six steps of 0.137 reach
            // 0.822 of the loop, so none comes round to the first picture again.
            frames.advance(CompanionAnimation::loopSeconds(c) * 0.137);
            changed = differingPixels(first, paintAt(*view, box, canvas));
        }
        EXPECT_GT(changed, 0);

        // Still: the same picture whatever the time, and no wake.
        view->show(c, kTone, true, 16, DisplayOptions {.reduceMotion = true});
        EXPECT_FALSE(view->isTicking());
        const QImage still = paintAt(*view, box, canvas);
        EXPECT_GT(statsOf(still, box, kTone).drawn, 80);
        frames.advance(1.3);
        EXPECT_EQ(differingPixels(still, paintAt(*view, box, canvas)), 0);
    }
}

TEST_F(CompanionViewTest, TheMascotsNeckIsCutAtTheCanvasEdge)
{
    auto view = make();
    view->show(Companion::quillet, kTone, false, 16, {});
    const QRectF box(0, 0, 16, 16);
    // The image reaches 8 points below the box, so a neck running past the edge would be counted
    // as outside.
    const QImage image = paintAt(*view, box, QSize(16, 24));
    const Stats s = statsOf(image, box, kTone);
    EXPECT_GT(s.drawn, 200);
    EXPECT_EQ(s.outside, 0);
    // The eyes are holes in the head.
    const QColor eye = QColor::fromRgba(image.pixel(int(7.24 * 2), int(7.85 * 2)));
    EXPECT_EQ(eye.alpha(), 0);
    // Points are doubled to pixels: the eye is read at (14, 15) and this spot at (8, 22). It has
    // to be nearly opaque, which shows that the eye is a hole in a filled head and not part of an
    // empty picture.
    EXPECT_GT(QColor::fromRgba(image.pixel(int(4 * 2), int(11 * 2))).alpha(), 200);
}

TEST_F(CompanionViewTest, ReduceMotionShowsTheStillDrawingWithoutWaking)
{
    auto view = make();
    view->show(Companion::noodles, kTone, true, 16, DisplayOptions {.reduceMotion = true});
    EXPECT_FALSE(view->isLive());
    EXPECT_FALSE(view->isTicking());
    EXPECT_FALSE(frames.clock.isArmed());
    // A loop is sampled only once it is to move, so a still drawing does not pay for it.
    EXPECT_EQ(view->samplings(), 0);
}

TEST_F(CompanionViewTest, ChangesRedoOnlyWhatDiffers)
{
    auto view = make();
    view->show(Companion::tea, kTone, true, 16, {});
    EXPECT_EQ(view->samplings(), 1);
    EXPECT_TRUE(view->isTicking());
    const int shown = repaints;

    view->show(Companion::tea, kTone, true, 16, {});
    EXPECT_EQ(repaints, shown) << "same arguments, nothing to do";

    view->show(Companion::tea, QColor(248, 157, 201), true, 16, {});
    // Exactly one repaint: a new colour must show at once, but needs no second pass.
    EXPECT_EQ(repaints, shown + 1);
    EXPECT_EQ(view->samplings(), 1) << "a colour is only repainted";

    view->show(Companion::tea, QColor(248, 157, 201), false, 16, {});
    EXPECT_FALSE(view->isTicking());
    view->show(Companion::tea, QColor(248, 157, 201), true, 16, {});
    EXPECT_EQ(view->samplings(), 1) << "live, still, live: sampled once";

    view->show(Companion::cat, kTone, true, 16, {});
    view->show(Companion::cat, kTone, true, 32, {});
    // Tea gave the first sampling, the cat at 16 the second and the cat at 32 the third.
    EXPECT_EQ(view->samplings(), 3) << "a new companion or size samples its own loop";

    // A size that is no size shows nothing and never wakes.
    for (const double bad : {0.0, -16.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // NaN fails every ordered comparison and infinity passes a check for more than zero, so a
        // plain sign test would not catch all four values.
        view->show(Companion::cat, kTone, true, bad, {});
        EXPECT_FALSE(view->companion().has_value()) << bad;
        EXPECT_FALSE(view->isTicking()) << bad;
        EXPECT_EQ(statsOf(paintAt(*view, QRectF(0, 0, 16, 16), QSize(16, 16)), QRectF(0, 0, 16, 16), kTone).drawn, 0);
    }
    // A bad size is not final: the next good one brings the companion back and moving.
    view->show(Companion::cat, kTone, true, 16, {});
    EXPECT_TRUE(view->isTicking());
}

TEST_F(CompanionViewTest, CopiesRunInStepAndSleepThroughHolds)
{
    auto one = make();
    auto two = make();
    one->show(Companion::quillet, kTone, true, 16, {});
    frames.advance(0.77);
    // Starts 0.77 s after the first copy yet has to show the same frame, since the frame comes
    // from the clock's time and not from the moment of show().
    two->show(Companion::quillet, kTone, true, 16, {});
    const int wokeBefore = frames.clock.wakes();
    const int repaintsBefore = repaints;
    // Forty steps of 0.29 s make 11.6 s, close to one whole 12-second loop.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(one->frameIndex(), two->frameIndex()) << frames.now - kNow;
        frames.advance(0.29);
    }
    // One wake serves both copies, and every wake brings each a new frame.
    const int woke = frames.clock.wakes() - wokeBefore;
    EXPECT_GT(woke, 20);
    EXPECT_EQ(repaints - repaintsBefore, 2 * woke);

    // Looking right from 26 % to 36 % of its loop: once the hold is on show, no wake in it.
    frames.advanceTo(kNow + 12 * 10 + 3.2);
    // Ten loops on, the clock stands 3.2 s into the loop. The hold lasts from 26 % (3.12 s) to 36
    // % (4.32 s), so the next wake may not come before 4.32.
    const std::optional<double> next = frames.clock.armedFor();
    ASSERT_TRUE(next.has_value());
    EXPECT_GE(*next - (kNow + 120), 4.32);
    const int wakes = frames.clock.wakes();
    frames.advanceTo(kNow + 120 + 4.3);
    EXPECT_EQ(frames.clock.wakes(), wakes);

    // Out of sight nothing wakes; back in sight it shows the frame of now.
    one->setInSight(false);
    // Both copies have to leave: one still in sight would keep the shared clock armed.
    two->setInSight(false);
    EXPECT_FALSE(frames.clock.isArmed());
    frames.advanceTo(kNow + 120 + 7.5);
    EXPECT_EQ(frames.clock.wakes(), wakes);
    one->setInSight(true);
    EXPECT_TRUE(one->isTicking());
    // At 30 frames a second, 7.5 s into the loop is frame 225. The frames missed while out of
    // sight are skipped, not replayed.
    EXPECT_EQ(one->frameIndex(), int(7.5 * 30));
}

TEST_F(CompanionViewTest, TheWallClockSetBackDoesNotStopTheLoop)
{
    auto view = make();
    view->show(Companion::quillet, kTone, true, 16, {});
    frames.advance(2);
    // Assigned directly instead of advanced, so the time jumps back an hour without running any
    // wakes on the way.
    frames.now -= 3600;
    frames.clock.tick(); // the wake that was armed before the change
    ASSERT_TRUE(frames.clock.armedFor().has_value());
    // A due time kept from before the jump would lie about 3600 s ahead and freeze the picture for
    // that long.
    EXPECT_LT(*frames.clock.armedFor() - frames.now, 12.0) << "due within the loop, not an hour on";
    const int wakes = frames.clock.wakes();
    const int repaintsBefore = repaints;
    frames.advance(12);
    EXPECT_GT(frames.clock.wakes(), wakes + 10);
    EXPECT_GT(repaints, repaintsBefore + 10);
}

TEST_F(CompanionViewTest, WidgetMovesWhileVisibleAndLive)
{
    CompanionLayerView widget(&frames.clock, 16);
    widget.show(Companion::battery, kTone, true);
    EXPECT_FALSE(widget.view().isTicking()) << "not on screen yet";
    // The qualified name is needed because the widget's own show() with arguments hides the one
    // from QWidget.
    widget.QWidget::show();
    EXPECT_TRUE(widget.view().isTicking());
    QImage before(32, 32, QImage::Format_ARGB32);
    before.setDevicePixelRatio(2);
    before.fill(Qt::transparent);
    widget.render(&before);
    frames.advance(1.5);
    QImage after(32, 32, QImage::Format_ARGB32);
    after.setDevicePixelRatio(2);
    after.fill(Qt::transparent);
    widget.render(&after);
    EXPECT_GT(differingPixels(before, after), 0) << "a cell lit";
    EXPECT_EQ(statsOf(after, QRectF(0, 0, 16, 16), kTone).offTone, 0);
    widget.hide();
    EXPECT_FALSE(widget.view().isTicking());
}

// A sheet of all eighteen, large, live at two moments and still, for a look by eye.
TEST_F(CompanionViewTest, ContactSheet)
{
    // The sheet has six columns and nine rows: two groups of nine companions, each with three
    // pictures side by side. At scale 2 that makes 672 by 1008 pixels.
    constexpr int cell = 56, side = 48;
    QImage sheet(cell * 6 * 2, cell * 9 * 2, QImage::Format_ARGB32);
    sheet.setDevicePixelRatio(2);
    sheet.fill(QColor(20, 20, 22));
    QPainter painter(&sheet);
    int index = 0;
    for (const Companion c : allCases<Companion>()) {
        // Index 10, for example, gives row 1 in group 1, which takes columns 3 to 5.
        const int row = index % 9, group = index / 9;
        auto view = make();
        for (int k = 0; k < 3; ++k) {
            frames.advanceTo(kNow + k * 1.1);
            // The first two pictures are live, the third is still.
            view->show(c, kTone, k < 2, side, {});
            view->paint(painter, QRectF((group * 3 + k) * cell + 4, row * cell + 4, side, side));
        }
        ++index;
    }
    painter.end();
    testing::saveRender(sheet, QStringLiteral("companions_contact_sheet"));
    // The sheet is full at eighteen; a nineteenth would land in group 2, beyond the right edge.
    EXPECT_EQ(index, 18);
}

} // namespace
} // namespace quillet
