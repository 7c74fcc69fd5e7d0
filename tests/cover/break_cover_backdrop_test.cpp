/*
 * Renders the backdrop widget over black and reads pixels back to check how its layers add up. The
 * backdrop() helper makes a 320 by 180 view, setLevels gives it the blur, wallpaper and tone
 * levels in that order, and expectColour compares the rendered pixel with the colour worked out by
 * hand. One test instead shows a real window and counts its paint events, because saving repaints
 * can't be seen in a picture.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <cmath>

#include "core/break_cover_tone.h"
#include "cover/break_cover_backdrop.h"
#include "cover/break_cover_blur_photo.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::renderWidget;

// Counts the paint events of the widget it is installed on, without changing how that widget
// handles them.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on; true would swallow it and the widget would never
        // draw.
        return false;
    }
};

// Runs the event loop a few times, since a repaint is posted rather than done at once and handling
// one event can post another.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QRgb centre(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2); }

// The margin of 1.01 accepts a channel rounded either way: 11 at opacity 0.49 is 5.39, so both 5
// and 6 pass.
void expectColour(QRgb pixel, double r, double g, double b, const char* what)
{
    EXPECT_NEAR(qRed(pixel), r, 1.01) << what;
    EXPECT_NEAR(qGreen(pixel), g, 1.01) << what;
    EXPECT_NEAR(qBlue(pixel), b, 1.01) << what;
}

std::unique_ptr<BreakCoverBackdrop> backdrop(std::optional<BreakCoverBlurKind> kind = BreakCoverBlurKind::plain,
    bool reduceTransparency = false)
{
    auto view = std::make_unique<BreakCoverBackdrop>(BreakCoverTone {}.colour(), reduceTransparency, kind);
    view->resize(320, 180);
    return view;
}

TEST(BreakCoverBackdrop, ShowsNothingBeforeTheFirstLevels)
{
    auto view = backdrop(BreakCoverBlurKind::system);
    expectColour(centre(renderWidget(*view, Qt::black)), 0, 0, 0, "new backdrop");
}

TEST(BreakCoverBackdrop, TheDefaultToneOverBlackIsItsColourTimesItsOpacity)
{
    const BreakCoverTone tone;
    const double onTick = tone.opacityAt(1, false);
    // At level 1 the tone reaches 0.49 rather than 1, so over black its 11, 14, 20 come out near
    // 5, 7 and 10.
    EXPECT_NEAR(onTick, 0.49, 1e-9);
    for (const double opacity : {1.0, 0.5, onTick}) {
        auto view = backdrop();
        view->setLevels(0, 0, opacity);
        const QImage image = renderWidget(*view, Qt::black);
        testing::saveRender(image, QStringLiteral("backdrop_tone_%1").arg(opacity));
        expectColour(centre(image), 11 * opacity, 14 * opacity, 20 * opacity, "tone");
        // The corner is read as well as the centre, so a tone that left the edges uncovered would
        // fail.
        expectColour(image.pixel(0, 0), 11 * opacity, 14 * opacity, 20 * opacity, "corner");
    }
}

TEST(BreakCoverBackdrop, ABlurredStillAtLevelOneIsSmoothAndKeepsItsMeanColour)
{
    // Squares of 40 pixels give 32 by 18 of them, both even, so the two colours cover equal areas
    // and the mean is exactly halfway: 135, 130, 120.
    QImage photo(1280, 720, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, ((x / 40 + y / 40) % 2) ? qRgb(240, 200, 40) : qRgb(30, 60, 200));
    // The blurred copy is a quarter of the size, 320 by 180, just the size of the view, so drawing
    // it needs no scaling that could smooth it further.
    const auto still = BreakCoverBlurPhoto::blur(photo, 28, 1);
    ASSERT_TRUE(still);

    auto view = backdrop();
    view->setPlain(*still);
    view->setLevels(1, 0, 0);
    const QImage image = renderWidget(*view, Qt::black);
    testing::saveRender(image, QStringLiteral("backdrop_plain"));

    double mean[3] {};
    double localVariance = 0;
    int n = 0;
    for (int y = 1; y + 1 < image.height(); ++y)
        for (int x = 1; x + 1 < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            mean[0] += qRed(p);
            mean[1] += qGreen(p);
            mean[2] += qBlue(p);
            const double d = qBlue(p) - qBlue(image.pixel(x + 1, y));
            const double e = qBlue(p) - qBlue(image.pixel(x, y + 1));
            // Adds the squared steps to the right and downwards. Steps of 1 both ways make 2 per
            // pixel, which is the bound checked at the end.
            localVariance += d * d + e * e;
            ++n;
        }
    EXPECT_NEAR(mean[0] / n, (240 + 30) / 2.0, 4);
    EXPECT_NEAR(mean[1] / n, (200 + 60) / 2.0, 4);
    EXPECT_NEAR(mean[2] / n, (40 + 200) / 2.0, 4);
    // The photo's neighbours differ by 170 at every edge; the blur's by about one.
    EXPECT_LT(localVariance / n, 2.0);
}

TEST(BreakCoverBackdrop, TheStillIsAspectFilled)
{
    // A square still over a wide screen: its middle band fills the width.
    QImage square(100, 100, QImage::Format_RGB32);
    // Rows 20 to 79 are blue. The visible rows run from about 21.9 to 78.1, just inside that band.
    // Stretching the still to fit would bring red to the corners, and letterboxing it would leave
    // them black.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            square.setPixel(x, y, y < 20 || y >= 80 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    auto view = backdrop();
    view->setPlain(square);
    view->setLevels(1, 0, 0);
    const QImage image = renderWidget(*view, Qt::black);
    // 320 wide: scale 3.2, 56.25 of the 100 rows show, all of them blue.
    for (const QPoint p : {QPoint(0, 0), QPoint(319, 179), QPoint(160, 2)})
        EXPECT_GT(qBlue(image.pixel(p)), 200) << p.x() << "," << p.y();
}

TEST(BreakCoverBackdrop, RepaintsOnlyWhenALevelItShowsMoves)
{
    auto view = backdrop(BreakCoverBlurKind::system);
    QImage still(32, 18, QImage::Format_RGB32);
    still.fill(qRgb(90, 90, 90));
    view->setPlain(still);
    PaintCounter counter;
    // Installed before show(), so the window's first paints are counted too and can't leak into
    // the later differences.
    view->installEventFilter(&counter);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->setLevels(0.5, 0, 0.2);
    settle();
    // The number of paints while a window appears varies, so this count is the baseline and later
    // checks look at the difference from it.
    const int afterFirst = counter.paints;
    EXPECT_GE(afterFirst, 1);

    for (int i = 0; i < 10; ++i)
        view->setLevels(0.5, 0.7, 0.2); // the wallpaper has no picture and wallpaperMost is 0
    settle();
    EXPECT_EQ(counter.paints, afterFirst);

    // The stand-in keeps its 0.5 for a move this small; the still follows it.
    view->setLevels(0.501, 0, 0.2);
    EXPECT_DOUBLE_EQ(view->shownBlur(), 0.5);
    EXPECT_NEAR(view->plainOpacity(), 0.501, 1e-6);
    settle();
    EXPECT_EQ(counter.paints, afterFirst + 1);

    view->setLevels(0.51, 0, 0.2);
    EXPECT_DOUBLE_EQ(view->shownBlur(), 0.51);
    view->setLevels(0.51, 0, 0.3);
    EXPECT_NEAR(view->toneOpacity(), 0.3, 1e-6);
}

TEST(BreakCoverBackdrop, TheWallpaperStaysHiddenWithTheDefaultKnob)
{
    auto view = backdrop();
    QImage wallpaper(32, 18, QImage::Format_RGB32);
    wallpaper.fill(qRgb(255, 255, 255));
    view->setWallpaper(wallpaper);
    view->setLevels(0, 1, 0);
    // The level is 1, but the default knob caps the wallpaper at 0, so nothing of it shows.
    EXPECT_EQ(view->wallpaperOpacity(), 0);
    expectColour(centre(renderWidget(*view, Qt::black)), 0, 0, 0, "wallpaper");

    LookTable look;
    // With the cap at 0.5, a white wallpaper at level 1 over black gives 255 * 0.5 = 127.5.
    look.knobs[LookKnob::wallpaperMost] = 0.5;
    BreakCoverBackdrop raised(BreakCoverTone {}.colour(), false, BreakCoverBlurKind::plain, nullptr, look);
    raised.resize(64, 36);
    raised.setWallpaper(wallpaper);
    raised.setLevels(0, 1, 0);
    expectColour(centre(renderWidget(raised, Qt::black)), 127.5, 127.5, 127.5, "raised wallpaper");
}

TEST(BreakCoverBackdrop, TheSystemKindStandsInWithTheToneAtTheBlurLevel)
{
    // X11 has no live blur: the system kind shows the tone at the blur level.
    auto system = backdrop(BreakCoverBlurKind::system);
    EXPECT_TRUE(system->hasSystemBlur());
    system->setLevels(1, 0, 0);
    expectColour(centre(renderWidget(*system, Qt::black)), 11, 14, 20, "stand-in");

    // A plain kind, reduced transparency and no kind at all each rule out the system blur, even if
    // the system kind was asked for.
    for (const auto& view : {backdrop(BreakCoverBlurKind::plain), backdrop(BreakCoverBlurKind::system, true),
             backdrop(std::nullopt)})
        EXPECT_FALSE(view->hasSystemBlur());

    auto later = backdrop(BreakCoverBlurKind::plain);
    // Added after construction, and twice, to show that a repeated call leaves one working blur
    // that still follows the level.
    later->addSystemBlur();
    later->addSystemBlur();
    EXPECT_TRUE(later->hasSystemBlur());
    later->setLevels(0.5, 0, 0);
    EXPECT_DOUBLE_EQ(later->shownBlur(), 0.5);
}

TEST(BreakCoverBackdrop, TheWindowFadeMultipliesEveryLayerButTheStill)
{
    auto view = backdrop();
    QImage grey(32, 18, QImage::Format_RGB32);
    grey.fill(qRgb(200, 200, 200));
    view->setPlain(grey);
    view->setLevels(1, 0, 0);
    view->setWindowFade(0.25);
    // The blurred picture is a faded layer: 200 * 0.25 = 50.
    expectColour(centre(renderWidget(*view, Qt::black)), 50, 50, 50, "faded still");

    QImage desk(32, 18, QImage::Format_RGB32);
    desk.fill(qRgb(0, 0, 240));
    // Unlike the picture given to setPlain, this one keeps its full strength: at fade 0 the grey
    // is gone and the desk's blue 240 remains.
    view->setStill(desk);
    view->setWindowFade(0);
    expectColour(centre(renderWidget(*view, Qt::black)), 0, 0, 240, "the desk under a faded cover");
}

} // namespace
} // namespace quillet
