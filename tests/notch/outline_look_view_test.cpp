// The focus line in its looks, painted offscreen around a pill in the
// effect window's 536 x 208 and judged by regions and colours.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

#include "core/pulse_line.h"
#include "notch/island_state.h"
#include "notch/outline_look_view.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

const QSizeF kSize(536, 208);
const NotchGeometry kPill {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 268, 0};
const QColor kFocus(195, 175, 254);

IslandShape pill()
{
    static IslandState state(kPill, TimerDisplay::Ears::normal);
    return IslandShape(state);
}

OutlineLookView::Setup setupOf(OutlineLook look, double fraction, double scale)
{
    OutlineLookView::Setup setup;
    setup.look = look;
    setup.fraction = fraction;
    setup.color = kFocus;
    setup.outline = pill();
    setup.scale = scale;
    return setup;
}

QImage paint(OutlineLookView& view, double scale, double now)
{
    view.advance(now);
    QImage image((kSize * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view.paint(painter, now);
    return image;
}

// In device pixels: where a distance along the line with tails lies.
QPoint pixelAt(const OutlineLookView& view, double s, double scale)
{
    const auto points = view.line().line().slice(0, s);
    return QPointF(points.back().x * scale, points.back().y * scale).toPoint();
}

// The strongest pixel in the square of `r` around a point.
QColor strongest(const QImage& image, QPoint at, int r = 2)
{
    QColor best(Qt::transparent);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && image.pixelColor(p).alpha() > best.alpha())
                best = image.pixelColor(p);
        }
    return best;
}

int rowsLit(const QImage& image, QPoint at)
{
    int rows = 0;
    for (int dy = -8; dy <= 8; ++dy)
        rows += image.pixelColor(at + QPoint(0, dy)).alpha() > 8 ? 1 : 0;
    return rows;
}

// A lit line is coloured; the bare track is white.
bool isColoured(const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40; }

TEST(OutlineLookViewTest, WidthsAreWholeDevicePixels)
{
    struct Row {
        double scale, line, track;
    };
    const Row rows[] {{1, 3, 2}, {2, 2.5, 2}, {3, 8.0 / 3, 2}, {0, 3, 2}, {std::nan(""), 3, 2}, {0.2, 5, 5}};
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(OutlineLookView::lineWidth(r.scale), r.line) << r.scale;
        EXPECT_DOUBLE_EQ(OutlineLookView::trackWidth(r.scale), r.track) << r.scale;
    }
}

TEST(OutlineLookViewTest, TheLineGrowsOverTheTrackWithTheFraction)
{
    for (const double scale : {1.0, 2.0}) {
        struct Row {
            double fraction;
            bool left, bottom, right; // coloured at the tails' middles and the bottom's
        };
        const Row rows[] {{0, false, false, false}, {1e-6, true, false, false}, {0.5, true, false, false},
            {1, true, true, true}};
        for (const Row& r : rows) {
            SCOPED_TRACE(std::to_string(scale) + " " + std::to_string(r.fraction));
            OutlineLookView view;
            view.apply(setupOf(OutlineLook::rainbow, r.fraction, scale), kSize, 0);
            const QImage image = paint(view, scale, 0);
            const double length = view.line().lineLength();
            const QPoint left = pixelAt(view, 20, scale);
            const QPoint right = pixelAt(view, length - 20, scale);
            // The bottom's middle, past the half way mark of the body.
            const QPoint bottom = pixelAt(view, length * 0.56, scale);
            EXPECT_EQ(isColoured(strongest(image, left)), r.left);
            EXPECT_EQ(isColoured(strongest(image, bottom)), r.bottom);
            EXPECT_EQ(isColoured(strongest(image, right)), r.right);
            if (r.fraction == 0) {
                // The faint track, full between the ears, fading along the tails.
                EXPECT_NEAR(strongest(image, bottom).alpha(), 0.14 * 255, 4);
                EXPECT_LT(strongest(image, left).alpha(), strongest(image, bottom).alpha());
                EXPECT_LE(strongest(image, pixelAt(view, 0.5, scale)).alpha(), 3);
                EXPECT_EQ(rowsLit(image, bottom), scale == 1 ? 2 : 4);
            }
            if (r.fraction == 1) {
                EXPECT_EQ(rowsLit(image, bottom), scale == 1 ? 3 : 5);
            }
            if (scale == 1 && (r.fraction == 0 || r.fraction == 1))
                testing::saveRender(image, QStringLiteral("look_rainbow_%1").arg(r.fraction));
        }
    }
}

TEST(OutlineLookViewTest, TheWickIsTheToneWithAFlameAtItsTip)
{
    OutlineLookView view;
    OutlineLookView::Setup setup = setupOf(OutlineLook::wick, 0.5, 1);
    setup.pulses = true; // the wick has no pulse all the same
    setup.glide = LineGlide::Run {0.5, std::nullopt};
    view.apply(setup, kSize, 0);
    EXPECT_FALSE(view.showsPulse());
    const QImage image = paint(view, 1, 0.5);
    testing::saveRender(image, QStringLiteral("look_wick_half"));

    // Down the left side, between the ears, where the colour is at full strength.
    const QColor line = strongest(image, pixelAt(view, 70, 1), 1);
    // The tone at 0.75 over the white track at 0.14.
    const double alpha = 0.75 + 0.14 * 0.25;
    const auto over = [&](int c) { return (0.75 * c + 0.14 * 0.25 * 255) / alpha; };
    EXPECT_NEAR(line.red(), over(kFocus.red()), 3);
    EXPECT_NEAR(line.green(), over(kFocus.green()), 3);
    EXPECT_NEAR(line.blue(), over(kFocus.blue()), 3);
    EXPECT_NEAR(line.alpha(), alpha * 255, 4);

    // Flame pixels (opaque) lie within 9 pt of the tip, nowhere else.
    const auto tip = view.line().flameAt(0.5);
    ASSERT_TRUE(tip);
    int flame = 0;
    int lighter = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 250)
                continue;
            ++flame;
            ASSERT_LT(std::hypot(x + 0.5 - tip->point.x, y + 0.5 - tip->point.y), 9) << x << "," << y;
            EXPECT_GE(c.blue(), c.red()); // the focus tone's lilac
            lighter += c.red() > kFocus.red() + 20 ? 1 : 0;
        }
    EXPECT_GT(flame, 8);
    EXPECT_GT(lighter, 0) << "the core is lighter than the body";

    // A full wick line has no flame.
    setup.fraction = 1;
    setup.glide = LineGlide::Run {1, std::nullopt};
    view.apply(setup, kSize, 1);
    EXPECT_FALSE(view.line().flameAt(1));
}

// A rainbow line in layers at a pinned time, with the pulse's head at `head`.
struct Pulsed {
    OutlineLookView view;
    double now = 0;
    QImage image;
    Pulsed(double fraction, double head, double scale = 1, PulseDrawing drawing = PulseDrawing::layers())
    {
        OutlineLookView::Setup setup = setupOf(OutlineLook::rainbow, fraction, scale);
        setup.pulses = true;
        setup.glide = LineGlide::Run {fraction, std::nullopt};
        setup.drawing = drawing;
        view.apply(setup, kSize, 0);
        const double period = PulseLine::period(view.pulse().length());
        now = 1000 * period + (head + PulseLine::kLead) / PulseLine::kSpeed;
        image = paint(view, scale, now);
    }
    // The pixel with the most alpha: the pulse is opaque, the line is not.
    QPoint brightest() const
    {
        QPoint best;
        int alpha = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > alpha) {
                    alpha = image.pixelColor(x, y).alpha();
                    best = {x, y};
                }
        return best;
    }
    int opaque() const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y).alpha() > 160 ? 1 : 0;
        return n;
    }
};

TEST(OutlineLookViewTest, ThePulseShinesAroundItsHeadOnTheGrownPart)
{
    for (const double scale : {1.0, 2.0}) {
        Pulsed p(1, 200, scale);
        EXPECT_NEAR(p.view.head(p.now), 200, 1e-6);
        const OutlinePoint head = p.view.pulse().point(200);
        const QPoint at = p.brightest();
        EXPECT_LE(std::hypot(at.x() - head.x * scale, at.y() - head.y * scale), 2 * scale) << scale;
        if (scale == 1)
            testing::saveRender(p.image, QStringLiteral("look_rainbow_pulse"));
    }
    // Half grown with the head at the tip: nothing rich beyond the tip.
    Pulsed half(0.5, 0, 1);
    const double grown = half.view.line().strokeEnd(half.now) * half.view.line().lineLength();
    Pulsed tip(0.5, grown, 1);
    const QPoint end = pixelAt(tip.view, grown, 1);
    for (int y = 0; y < tip.image.height(); ++y)
        for (int x = 0; x < tip.image.width(); ++x)
            if (tip.image.pixelColor(x, y).alpha() > 160) {
                ASSERT_LT(std::hypot(x - end.x(), y - end.y()), 31) << x << "," << y;
            }
    EXPECT_GT(tip.opaque(), 0);
    // Nothing grown: no pulse.
    EXPECT_EQ(Pulsed(0, 20, 1).opaque(), 0);
    // The picture that stands still shows it 120 pt along.
    Pulsed still(1, 300, 1, PulseDrawing::picture(false));
    const OutlinePoint standing = still.view.pulse().point(PulseLine::kStillHead);
    const QPoint at = still.brightest();
    EXPECT_LE(std::hypot(at.x() - standing.x, at.y() - standing.y), 2);
}

TEST(OutlineLookViewTest, APulseOffTheGrownLineSleepsUntilItComesBack)
{
    Pulsed p(0.5, 0, 1);
    const double grown = p.view.line().strokeEnd(p.now) * p.view.line().lineLength();
    // Head before the start: on the line, 30 fps.
    auto next = p.view.nextFrameAt(p.now);
    ASSERT_TRUE(next);
    EXPECT_NEAR(*next - p.now, 1 / 30.0, 1 / 30.0 + 1e-9);
    // Past the grown part: asleep until the next cycle's entry.
    Pulsed beyond(0.5, grown + 80, 1);
    beyond.view.advance(beyond.now + 0.001); // the last frame's spot is gone
    next = beyond.view.nextFrameAt(beyond.now + 0.001);
    ASSERT_TRUE(next);
    EXPECT_GT(*next - beyond.now, 1.0);
    EXPECT_LE(beyond.view.head(*next + 1e-6), grown + 33.5);
}

TEST(OutlineLookViewTest, AWallClockSetBackKeepsThePulseMoving)
{
    Pulsed p(1, 200, 1);
    const double back = p.now - 3600;
    const auto next = p.view.nextFrameAt(back);
    ASSERT_TRUE(next);
    EXPECT_GT(*next, back);
    EXPECT_LE(*next - back, 1 / 30.0 + 1e-6);
}

} // namespace
} // namespace quillet
