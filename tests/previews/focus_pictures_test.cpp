// The focus pictures drawn offscreen: the island at a moment with its ears,
// the focus line only in a focus with a look and in whole-percent steps,
// the line picture's scale, and the companion on black. Judged by regions
// and colours; the same frame drawn twice is the same.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

#include "core/enum_names.h"
#include "core/preview_time.h"
#include "previews/companion_preview_picture.h"
#include "previews/line_preview_picture.h"
#include "previews/notch_moment_picture.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::canvas;
constexpr auto mean = testing::meanColour;

using M = NotchMoment;
using State = NotchMomentPicture::State;
// Both clocks in these tests are fixed numbers, so a frame depends on its inputs and not on when
// the test runs. The pulse test adds 0.5 to this value to get a second instant.
constexpr double kNotchNow = 800'000'000; // the notch drawings' clock

// Takes the picture by reference so that one object can paint several frames in a row and whatever
// it keeps between frames comes into play. It paints at the natural size from the origin, which
// lets the tests use the picture's own coordinates as pixel coordinates.
QImage render(NotchMomentPicture& picture, const State& state, double seconds = kNotchNow, DisplayOptions display = {})
{
    QImage image = canvas(NotchMomentPicture::size());
    QPainter painter(&image);
    picture.paint(painter, QRectF(QPointF(0, 0), NotchMomentPicture::size()), state, {seconds, display});
    return image;
}

// Paints with a fresh picture, so nothing from an earlier frame can affect the result. Comparing
// it with the overload above shows whether a reused picture drifts from a new one.
QImage render(const State& state, double seconds = kNotchNow, DisplayOptions display = {})
{
    NotchMomentPicture picture;
    return render(picture, state, seconds, display);
}

// Opaque pixels of a rectangle within `tolerance` of a colour on every channel.
int pixelsNear(const QImage& image, QRect r, const QColor& colour, int tolerance = 40)
{
    // The bounds are inclusive because QRect's bottom() and right() name the last row and column
    // inside: a rectangle at y 4 with height 24 covers rows 4 to 27.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The whole condition is a bool added as 0 or 1. Alpha must exceed 200, so thin
            // antialiased edges over a transparent ground do not count even when their hue fits.
            // With tolerance 24, a target red of 100 accepts 76 to 124, and green and blue must
            // fit as well.
            n += c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance
                && std::abs(c.green() - colour.green()) <= tolerance && std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    return n;
}

// Counts exact differences, alpha included, with no tolerance. The loop runs over the size of `a`,
// so `b` must be at least as large.
int changedPixels(const QImage& a, const QImage& b)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

// Measures how wide the island is at one row: its body is opaque black, while the backdrop round
// it is lighter and is not counted.
int blackInRow(const QImage& image, int y)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        n += c.red() < 8 && c.green() < 8 && c.blue() < 8 && c.alpha() > 250;
    }
    return n;
}

// The expected colours come from the picture's own table, so the tests check which tone is used
// where and keep passing if a tone's colour is retuned.
QColor tone(NotchLight::Tone t) { return NotchMomentPicture::toneColor(t); }

// Sample island: 286.6 wide centred at 199.3, 32 high; the ear row's left
// icon starts at 68.8 and the right text ends at 329.8.
const QRect kLeftEar(64, 4, 26, 24);
// The island runs from about 56 to 342.6, so both ear rectangles lie inside it. This one covers x
// 280 to 333, which leaves a few pixels of room beyond the text's end at 329.8.
const QRect kRightEar(280, 4, 54, 24);
// Rows 20 to 29 of a body 32 high, and columns 130 to 269, well clear of both ears. Stray light
// from an ear, the line or the backdrop would shift the mean away from pure black.
const QRect kBetweenEars(130, 20, 140, 10);

TEST(NotchMomentPicture, EachMomentShowsItsEarsInTheirTones)
{
    using T = NotchLight::Tone;
    struct Row {
        M moment;
        T symbol, text;
    };
    // The end of a focus is the one row whose symbol and text differ in tone, so it alone reaches
    // the check below that the symbol's colour stays out of the text.
    const Row rows[] {{M::focus, T::focus, T::focus}, {M::focusEnds, T::done, T::rest}, {M::onBreak, T::rest, T::rest},
        {M::breakEnds, T::ready, T::ready}};
    for (const Row& r : rows) {
        State state;
        state.moment = r.moment;
        state.progress = 0.6;
        state.standsAlone = true;
        const QImage image = render(state);
        testing::saveRender(image, QStringLiteral("moment_") + QString::fromUtf8(toString(r.moment).data()));
        const std::string name(toString(r.moment));
        // The text covers more pixels than the icon, so it must reach 30 matching pixels where the
        // icon needs 12.
        EXPECT_GE(pixelsNear(image, kLeftEar, tone(r.symbol), 24), 12) << name;
        EXPECT_GE(pixelsNear(image, kRightEar, tone(r.text), 24), 30) << name;
        // Nothing of the ears between them: the body stays black.
        EXPECT_EQ(mean(image, kBetweenEars), QColor(0, 0, 0, 255)) << name;
        // The other ear's colour stays out where the two differ.
        if (r.symbol != r.text) {
            EXPECT_EQ(pixelsNear(image, kRightEar, tone(r.symbol), 16), 0) << name;
        }
    }
}

TEST(NotchMomentPicture, StandingAloneItDrawsItsBackdropAndRoundsItsCorners)
{
    State state;
    state.standsAlone = true;
    const QImage alone = render(state);
    // Columns 10 to 39 lie past the rounded corner and short of the island's left edge at 56, so
    // the strip holds backdrop alone.
    const QColor top = mean(alone, QRect(10, 0, 30, 2));
    EXPECT_NEAR(top.red(), 94, 3);
    EXPECT_NEAR(top.green(), 88, 3);
    EXPECT_NEAR(top.blue(), 111, 3);
    // The last two rows of the picture. Red falls from 94 at the top to 66 here and blue from 111
    // to 83, so the two strips together pin the direction of the gradient as well as its colours.
    const QColor bottom = mean(alone, QRect(10, 56, 30, 2));
    EXPECT_NEAR(bottom.red(), 66, 3);
    EXPECT_NEAR(bottom.blue(), 83, 3);
    EXPECT_LT(alone.pixelColor(0, 0).alpha(), 40) << "rounded corner";
    EXPECT_LT(alone.pixelColor(398, 57).alpha(), 40) << "rounded corner";

    state.standsAlone = false;
    const QImage inside = render(state);
    // Rows 36 to 55 are below the island, which ends at 32. Alpha 0 means that whatever lies
    // behind the picture shows through there.
    EXPECT_EQ(mean(inside, QRect(10, 36, 30, 20)).alpha(), 0) << "no backdrop of its own";
    EXPECT_EQ(mean(inside, kBetweenEars), QColor(0, 0, 0, 255));
}

TEST(NotchMomentPicture, TheLineShowsOnlyInAFocusWithALook)
{
    // The two states differ in the look alone, so each changed pixel belongs to the line.
    State plain;
    plain.progress = 0.6;
    State lit = plain;
    lit.line = OutlineLook::ruby;
    const QImage without = render(plain);
    const QImage with = render(lit);
    testing::saveRender(with, QStringLiteral("moment_focus_line"));
    const int changed = changedPixels(without, with);
    EXPECT_GT(changed, 300);
    // The line lies along the island's edge, never over its body.
    EXPECT_EQ(mean(with, kBetweenEars), QColor(0, 0, 0, 255));
    // Rows 40 to 57 start 8 below the island's bottom edge. No change there means the line and its
    // glow stay close to the edge.
    EXPECT_EQ(changedPixels(without.copy(0, 40, 399, 18), with.copy(0, 40, 399, 18)), 0);

    // A look may stay set in the state when the moment changes. Outside a focus it must have no
    // effect at all, hence the exact comparison.
    for (const M moment : {M::focusEnds, M::onBreak, M::breakEnds}) {
        State a = plain, b = lit;
        a.moment = b.moment = moment;
        EXPECT_EQ(render(a), render(b)) << toString(moment);
    }
}

TEST(NotchMomentPicture, TheLineMovesInWholePercents)
{
    State state;
    state.line = OutlineLook::sapphire;
    // One picture paints all three frames, so the later ones can build on what it kept from the
    // earlier ones.
    NotchMomentPicture picture;
    state.progress = 0.503;
    const QImage a = render(picture, state);
    // 50.3 and 50.7 percent must give the same step. Rounding to the nearest percent would give 50
    // and 51 and break the equality below.
    state.progress = 0.507;
    const QImage b = render(picture, state);
    state.progress = 0.6;
    const QImage c = render(picture, state);
    EXPECT_EQ(a, b);
    EXPECT_GT(changedPixels(a, c), 20);
    // Kept and extended, or drawn anew: the same picture.
    EXPECT_EQ(c, render(state));
}

TEST(NotchMomentPicture, SameFrameTwiceIsTheSameAndOnlyALivePulseMoves)
{
    State state;
    state.progress = 1;
    state.line = OutlineLook::rainbow;
    state.standsAlone = true;
    EXPECT_EQ(render(state), render(state));
    // Until here the state is not live, and two frames at one instant had to match. Once live, the
    // clock value matters, but equal clock values must still give equal frames.
    state.isLive = true;
    const QImage a = render(state, kNotchNow);
    EXPECT_EQ(a, render(state, kNotchNow));
    EXPECT_GT(changedPixels(a, render(state, kNotchNow + 0.5)), 10) << "the pulse runs";
    DisplayOptions still;
    // `isLive` stays true here, so this shows that Reduce Motion wins over it: two instants half a
    // second apart give one picture.
    still.reduceMotion = true;
    EXPECT_EQ(render(state, kNotchNow, still), render(state, kNotchNow + 0.5, still));
}

TEST(NotchMomentPicture, AtTwiceTheDevicePixelsTheSameRegionsShow)
{
    State state;
    state.progress = 1;
    state.line = OutlineLook::twilight;
    state.standsAlone = true;
    // 798 by 116 is twice the 399 by 58 pixels of the normal render. With the ratio set to 2 the
    // painter still works in points, but pixel reads count device pixels, so the regions below
    // have to be doubled.
    QImage image(QSize(798, 116), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved and read.
        NotchMomentPicture picture;
        QPainter painter(&image);
        picture.paint(painter, QRectF(QPointF(0, 0), NotchMomentPicture::size()), state, {kNotchNow, {}});
    }
    testing::saveRender(image, QStringLiteral("moment_focus_line_2x"));
    // Doubles the corner and the size separately: (130, 20, 140, 10) becomes (260, 40, 280, 20).
    // Doubling right() and bottom() instead would be off by one, since they name the last pixel
    // inside.
    const auto twice = [](QRect r) { return QRect(r.topLeft() * 2, r.size() * 2); };
    EXPECT_EQ(mean(image, twice(kBetweenEars)), QColor(0, 0, 0, 255));
    // Twice the scale gives four times the pixels, so the 30 asked for at normal size becomes 120.
    EXPECT_GE(pixelsNear(image, twice(kRightEar), tone(NotchLight::Tone::focus), 24), 120);
    // The full line: lit pixels all along the island's bottom edge, just below it.
    int lit = 0;
    // Covers 480 device pixels, from point 80 to point 320, in row 65, which is half a point below
    // the island's edge at 32.
    for (int x = 2 * 80; x < 2 * 320; ++x) {
        const QColor c = image.pixelColor(x, 2 * 32 + 1);
        // Lit means that the channels average more than 110. The backdrop's top strip adds up to
        // about 293, under the 330 needed, so the backdrop alone does not count as line.
        lit += c.red() + c.green() + c.blue() > 3 * 110;
    }
    EXPECT_GT(lit, 400);
}

TEST(NotchMomentPicture, AFocusShowsTheCompanionInsteadOfTheBriefcase)
{
    State state;
    state.standsAlone = true;
    const QImage briefcase = render(state);
    state.companion = Companion::cat;
    const QImage cat = render(state);
    testing::saveRender(cat, QStringLiteral("moment_focus_cat"));
    // The two ears are compared apart: the left one must change with the companion, and the right
    // one must stay the same to the pixel.
    EXPECT_GT(changedPixels(briefcase.copy(kLeftEar), cat.copy(kLeftEar)), 10);
    EXPECT_GE(pixelsNear(cat, kLeftEar, tone(NotchLight::Tone::focus), 30), 8);
    EXPECT_EQ(changedPixels(briefcase.copy(kRightEar), cat.copy(kRightEar)), 0);
    // Only a focus has the companion.
    state.moment = M::onBreak;
    // Keeps everything but the companion, so the equality below shows that a companion left set
    // during a break is ignored.
    State bare = state;
    bare.companion.reset();
    EXPECT_EQ(render(state), render(bare));
}

QImage renderLine(LinePreviewPicture& picture, QSizeF size, const LinePreviewPicture::Now& now)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    picture.paint(painter, QRectF(QPointF(0, 0), size), now);
    return image;
}

TEST(LinePreviewPicture, NeverEnlargedAndHalvedFromTheTopCentre)
{
    // The start time is zero, so the 3 seconds in `now` are also the time run. Since `now` is not
    // live, all three sizes show the same standing line.
    LinePreviewPicture picture(OutlineLook::emerald, Duration::zero());
    const LinePreviewPicture::Now now {Duration::seconds(3), kNotchNow, false, {}};
    // 398.6 is twice 199.3, the island's centre, so the island fits at full scale. The wider space
    // must leave its size alone, and the 199.3 space below must halve it.
    const QImage natural = renderLine(picture, {398.6, 122}, now);
    const QImage wide = renderLine(picture, {800, 122}, now);
    const QImage half = renderLine(picture, {199.3, 122}, now);
    testing::saveRender(natural, QStringLiteral("line_natural"));
    testing::saveRender(half, QStringLiteral("line_half"));

    // Row 1 is just under the top edge, where the island is near its full 286.6 width.
    const int full = blackInRow(natural, 1);
    EXPECT_NEAR(full, 280, 8);
    EXPECT_NEAR(blackInRow(wide, 1), full, 2);
    EXPECT_NEAR(double(blackInRow(half, 1)) / full, 0.5, 0.03);
    // Hanging from the top: the half-size island ends by y = 16.
    EXPECT_GT(blackInRow(half, 10), 100);
    EXPECT_EQ(blackInRow(half, 20), 0);
    // Centred: as much black left of the middle as right of it.
    int left = 0, right = 0;
    // Picks the counter by side and adds 1 for a dark pixel. The tolerance of 2 allows for a
    // fractional width and for an odd number of columns.
    for (int x = 0; x < half.width(); ++x)
        (x < half.width() / 2 ? left : right) += half.pixelColor(x, 1).red() < 8;
    EXPECT_NEAR(left, right, 2);
    // The backdrop fills the rest.
    const QColor bottom = mean(natural, QRect(0, 118, 398, 4));
    EXPECT_NEAR(bottom.red(), 65, 3);
    EXPECT_NEAR(bottom.blue(), 82, 3);
    EXPECT_EQ(bottom.alpha(), 255);
}

TEST(LinePreviewPicture, FillsWhileLiveAndStandsAtSixTenthsOtherwise)
{
    LinePreviewPicture picture(OutlineLook::citrine, Duration::seconds(100));
    // Times are given relative to the picture's start at 100 seconds, so at(3, ...) reads the
    // clock at 103.
    const auto at = [](double seconds, bool live, bool reduceMotion) {
        DisplayOptions display;
        display.reduceMotion = reduceMotion;
        return LinePreviewPicture::Now {Duration::seconds(100) + Duration::fromSeconds(seconds), kNotchNow, live, display};
    };
    // The three live values describe a loop of 7 seconds: the line fills over six, 3 / 6 being
    // 0.5, stands full at 6.5 and begins again at 7.
    EXPECT_DOUBLE_EQ(picture.progress(at(3, true, false)), 0.5);
    EXPECT_DOUBLE_EQ(picture.progress(at(6.5, true, false)), 1);
    EXPECT_DOUBLE_EQ(picture.progress(at(7, true, false)), 0);
    EXPECT_DOUBLE_EQ(picture.progress(at(3, false, false)), 0.6);
    EXPECT_DOUBLE_EQ(picture.progress(at(3, true, true)), 0.6);
    // A reading from before the start (never on a monotonic clock) stands at the start.
    EXPECT_DOUBLE_EQ(picture.progress({Duration::seconds(99), kNotchNow, true, {}}), 0);
    EXPECT_TRUE(picture.moves(at(0, true, false)));
    EXPECT_FALSE(picture.moves(at(0, true, true)));

    const QImage early = renderLine(picture, {398.6, 122}, at(1, true, false));
    const QImage later = renderLine(picture, {398.6, 122}, at(4, true, false));
    EXPECT_GT(changedPixels(early, later), 100) << "the line grew";
    // The line picture fills in the notch state itself. `standsAlone` stays false because this
    // picture paints its own backdrop behind the island.
    const NotchMomentPicture::State state = picture.state(at(4, true, false));
    EXPECT_EQ(state.moment, M::focus);
    EXPECT_EQ(state.line, OutlineLook::citrine);
    EXPECT_FALSE(state.companion);
    EXPECT_FALSE(state.standsAlone);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(state.day, (DayProgress {3, 8}));
}

TEST(LinePreviewPicture, AnEmptySpaceDrawsNothing)
{
    LinePreviewPicture line(OutlineLook::wick, Duration::zero());
    CompanionPreviewPicture companion(Companion::dog);
    const double nan = std::nan("");
    // NaN compares false with every number, so a test such as width <= 0 would let it through.
    // That makes it a case of its own beside zero and negative sizes.
    for (const QSizeF size : {QSizeF(0, 100), QSizeF(100, 0), QSizeF(-3, 40), QSizeF(nan, 40)}) {
        QImage image = canvas({100, 100});
        QPainter painter(&image);
        line.paint(painter, QRectF(QPointF(0, 0), size), {Duration::seconds(1), kNotchNow, true, {}});
        companion.paint(painter, QRectF(QPointF(0, 0), size), {true, {}});
        // Ends the painter by hand because the image is read within the same scope.
        painter.end();
        EXPECT_EQ(mean(image, image.rect()).alpha(), 0) << size.width() << "x" << size.height();
    }
    // Too small for a companion: black only.
    EXPECT_TRUE(CompanionPreviewPicture::companionBox(QRectF(0, 0, 0.4, 0.4)).isEmpty());
}

TEST(CompanionPreviewPicture, TheCompanionSitsCentredOnBlack)
{
    CompanionPreviewPicture picture(Companion::tea);
    QImage image = canvas({160, 100});
    {
        QPainter painter(&image);
        picture.paint(painter, QRectF(0, 0, 160, 100), {false, {}});
    }
    testing::saveRender(image, QStringLiteral("companion_tea"));
    const QRectF box = CompanionPreviewPicture::companionBox(QRectF(0, 0, 160, 100));
    // A 62-point square centred in 160 by 100: (160 - 62) / 2 is 49 and (100 - 62) / 2 is 19.
    EXPECT_EQ(box, QRectF(49, 19, 62, 62));
    int outside = 0, lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Asks for full opacity too, so a place where the black ground was not painted counts
            // as an error.
            const bool dark = c.red() < 4 && c.green() < 4 && c.blue() < 4 && c.alpha() == 255;
            // Tests the pixel's centre against the box grown by one point on each side, which
            // leaves room for antialiased edges that spill over.
            if (!box.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)))
                outside += !dark;
            else
                lit += !dark;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(lit, 150);
    EXPECT_GE(pixelsNear(image, box.toRect(), tone(NotchLight::Tone::focus), 30), 40);

    // Another tone, another colour; the same frame twice is the same.
    CompanionPreviewPicture rest(Companion::tea, NotchLight::Tone::rest);
    QImage a = canvas({160, 100}), b = canvas({160, 100});
    // The same picture object paints both images, so anything it keeps from the first frame must
    // not alter the second.
    for (QImage* i : {&a, &b}) {
        QPainter painter(i);
        rest.paint(painter, QRectF(0, 0, 160, 100), {false, {}});
    }
    EXPECT_EQ(a, b);
    EXPECT_GE(pixelsNear(a, box.toRect(), tone(NotchLight::Tone::rest), 30), 40);
    EXPECT_EQ(pixelsNear(a, box.toRect(), tone(NotchLight::Tone::focus), 12), 0);
}

} // namespace
} // namespace quillet
