/*
 * Renders the wildfire offscreen on a real GL context and judges the frames by alpha, brightness
 * and colour per band of rows, along with the renderer's counters and log lines. The
 * WildfireOnDisplay cases skip themselves in an ordinary run; the parameterised suite at the end
 * starts them in child processes, each with a display of its own. Fixture holds the GPU, the
 * shaders and a manual clock, so time moves only when a test advances it before drawing. Two
 * further cases leave the surface out and compare single shader passes with a CPU calculation and
 * with a 3D texture.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/wildfire/wildfire_flame_parts.h"
#include "effects/wildfire/wildfire_flames.h"
#include "effects/wildfire/wildfire_gpu.h"
#include "effects/wildfire/wildfire_scene.h"
#include "effects/wildfire/wildfire_surface.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/gl_test_support.h"
#include "tests/support/private_display.h"
#include "tests/support/renders.h"

// The wildfire drawn on a real GL (llvmpipe under the tests' own Xvfb) at a
// small size, with the software preset, on a manual clock: what a frame
// shows is judged by region and colour statistics.

namespace quillet {
namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test's body,
// ahead of anything that needs GL.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the tests below"

// Members are destroyed in reverse order, so the fire's programs go before the GPU they were made
// from. Surfaces are given the fire and the clock by reference; declare them after the fixture so
// that they go first.
struct Fixture {
    std::unique_ptr<EffectGPU> gpu;
    std::unique_ptr<WildfireGPU> fire;
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock;

    // Without a GPU both fire and clock stay null. With a GPU but a failed shader build, fire
    // alone is null and the clock still exists. Tests therefore assert gpu and fire before they
    // call make().
    explicit Fixture(ShaderLibrary library = ShaderLibrary::standard())
    {
        gpu = EffectGPU::make(std::move(library));
        if (!gpu)
            return;
        // The software preset's rules on a coarser grid, so that the runs fit a test's time.
        Wildfire::Quality quality = Wildfire::quality(Wildfire::Preset::software);
        // 32 columns lead to the 32×17×13 grid that the log and stats checks spell out; changing
        // this number means changing those texts too.
        quality.columns = 32;
        fire = WildfireGPU::make(*gpu, quality);
        clock = std::make_unique<EffectClock>(manual.clock()->date());
    }
    // Needs a non-null fire and clock. The seed is fixed, so two surfaces made here differ only in
    // the arguments passed, which is what lets one test compare a fire with and without painted
    // flames.
    std::shared_ptr<WildfireSurface> make(bool still, std::vector<QImage> flames = {}, QImage backdrop = {})
    {
        EffectScreen screen;
        screen.displayID = 3;
        screen.place = OverlayPlace::withPill(480, 270);
        WildfireSurface::Settings settings;
        settings.seed = 7;
        settings.still = still;
        settings.flames = std::move(flames);
        settings.backdrop = std::move(backdrop);
        return WildfireSurface::make(*fire, screen, *clock, settings, {manual.schedule(), manual.clock()});
    }
    // The clock moves first, so the frame is drawn at the new time. Each call moves the shared
    // clock, which matters when two surfaces have to be drawn at the same moment.
    void frameAfter(WildfireSurface& surface, int ms)
    {
        manual.clock()->advance(Duration::milliseconds(ms));
        surface.shader().renderFrame();
    }
};

// bright is a count, not a share, so comparing it between bands is fair only for bands of equal
// height. With no bright pixel red, green and blue stay 0, and the colour order checks would then
// pass on nothing; tests check bright > 0 as well.
struct Band {
    double alpha = 0; // mean
    double luminance = 0; // mean, premultiplied
    int bright = 0; // pixels brighter than half
    double red = 0, green = 0, blue = 0; // means over the bright pixels
};

// Rows from the top: [from, to) as shares of the height; colours as they
// show over black (premultiplied).
Band band(const QImage& picture, double from, double to)
{
    // This format fixes the byte order in memory as red, green, blue, alpha on any machine, which
    // the 4 * x + n reads below rely on.
    const QImage image = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    Band b;
    // Both ends are cut down to whole rows, so bands that share a border neither overlap nor leave
    // a gap: thirds of 270 rows are 0–90, 90–180 and 180–270.
    const int y0 = int(from * image.height()), y1 = int(to * image.height());
    long count = 0;
    for (int y = y0; y < y1; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const double r = row[4 * x] / 255.0, g = row[4 * x + 1] / 255.0, bl = row[4 * x + 2] / 255.0;
            // The Rec. 709 weights add up to 1, so opaque white gives 1. As the colours are
            // premultiplied, thin smoke counts as dark even where its own colour is light.
            const double l = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
            b.alpha += row[4 * x + 3] / 255.0;
            b.luminance += l;
            if (l > 0.5) {
                b.bright += 1;
                b.red += r;
                b.green += g;
                b.blue += bl;
            }
            ++count;
        }
    }
    // A band too thin to hold a row has a count of 0; dividing by at least 1 leaves its means at 0
    // instead of NaN.
    b.alpha /= std::max(1L, count);
    b.luminance /= std::max(1L, count);
    if (b.bright > 0) {
        b.red /= b.bright;
        b.green /= b.bright;
        b.blue /= b.bright;
    }
    return b;
}

// As it shows over a dark screen, for a person to look at.
void save(const QImage& image, const QString& name)
{
    QImage shown(image.size(), QImage::Format_RGB32);
    shown.fill(QColor(24, 28, 36));
    QPainter painter(&shown);
    painter.drawImage(0, 0, image);
    // Painting has to be finished before the image is handed on.
    painter.end();
    testing::saveRender(shown, name);
}

// Unlike a mean, this catches a single faint pixel: 0 means that the whole picture is fully
// transparent.
int maxAlpha(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, qAlpha(image.pixel(x, y)));
    return most;
}

TEST(WildfireOnDisplay, StillPictureStaysDarkUntilReadyThenBurnsAlongTheBottom)
{
    ON_DISPLAY_ONLY();
    // The capture starts before the fixture, so lines logged while the shaders are built are
    // caught as well.
    LogCapture log;
    Fixture f;
    ASSERT_TRUE(f.gpu && f.fire);
    auto surface = f.make(true);
    ASSERT_TRUE(surface);
    surface->start();
    // 50 frames of 50 ms are 2.5 s on the manual clock, and the fire must still be preparing after
    // them.
    for (int i = 0; i < 50; ++i)
        f.frameAfter(*surface, 50);
    EXPECT_FALSE(surface->renderer().readyAt());
    EXPECT_EQ(maxAlpha(surface->shader().readDrawable()), 0) << "nothing shows while it runs ahead";
    // The cap turns a fire that never gets ready into a failed assertion below instead of an
    // endless loop.
    for (int i = 0; i < 200 && !surface->renderer().readyAt(); ++i)
        f.frameAfter(*surface, 50);
    ASSERT_TRUE(surface->renderer().readyAt());
    EXPECT_EQ(surface->renderer().steps(), 1080u);
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
        [](const CapturedLine& l) { return l.message.startsWith(QStringLiteral("Wildfire (still) ready ")); }));
    // Fully faded in 2.5 s after it was ready, the lighting long settled.
    for (int i = 0; i < 20; ++i)
        f.frameAfter(*surface, 150);
    // 20 frames have been drawn since it was ready, but the count stands at 16: the later ones
    // reuse what is there.
    EXPECT_EQ(surface->renderer().stillFrames(), 16);
    EXPECT_EQ(surface->renderer().steps(), 1080u) << "no steps once ready";
    const QImage image = surface->shader().readDrawable();
    save(image, QStringLiteral("wildfire_still"));

    const Band top = band(image, 0, 1.0 / 3);
    const Band middle = band(image, 1.0 / 3, 2.0 / 3);
    const Band bottom = band(image, 2.0 / 3, 1);
    EXPECT_GT(bottom.bright, 0) << "fire along the bottom";
    // The three bands have the same number of rows, so their counts of bright pixels can be
    // compared directly.
    EXPECT_GT(bottom.bright, 2 * (top.bright + middle.bright)) << "the fire stays low";
    EXPECT_GT(bottom.luminance, 1.5 * middle.luminance);
    EXPECT_GT(middle.luminance, top.luminance);
    EXPECT_GE(bottom.red, bottom.green) << "blackbody colours";
    EXPECT_GE(bottom.green, bottom.blue);
    EXPECT_GT(middle.alpha, 0.01) << "smoke above the fire";
    EXPECT_LT(middle.luminance, bottom.luminance);
    // Only the fade moves now: the next frame is the same picture.
    f.frameAfter(*surface, 150);
    // The clock has moved another 150 ms, so an animation still running would show up as a change
    // in the mean brightness.
    const Band again = band(surface->shader().readDrawable(), 2.0 / 3, 1);
    EXPECT_NEAR(again.luminance, bottom.luminance, 1e-3);
    surface->stop();
}

TEST(WildfireOnDisplay, LiveFireCatchesAfterOnePointTwoSecondsAndLeavesNothingAfterItsExit)
{
    ON_DISPLAY_ONLY();
    LogCapture log;
    Fixture f;
    ASSERT_TRUE(f.gpu && f.fire);
    auto surface = f.make(false);
    ASSERT_TRUE(surface);
    // The march size is a fifth of the 480 × 270 screen each way: 480 / 5 = 96 and 270 / 5 = 54.
    EXPECT_EQ(surface->renderer().gridText(), "32\u00d717\u00d713, march 96\u00d754");
    surface->start();
    // Drawn before the clock moves, which is why the log line checked at the end can say 0 ms.
    surface->shader().renderFrame();
    // Ten frames bring the clock to 0.5 s, well short of the 1.2 s at which the fire may appear.
    // The 150 frames after the check bring it to 8 s.
    for (int i = 0; i < 10; ++i)
        f.frameAfter(*surface, 50);
    EXPECT_EQ(maxAlpha(surface->shader().readDrawable()), 0) << "nothing before 1.2 s";
    for (int i = 0; i < 150; ++i)
        f.frameAfter(*surface, 50);
    // Has to come before the frame whose embers are to be counted.
    surface->renderer().countNextEmbers();
    f.frameAfter(*surface, 50);
    EXPECT_EQ(surface->renderer().embersWritten(), 384) << "every ember stepped";
    const QImage burning = surface->shader().readDrawable();
    save(burning, QStringLiteral("wildfire_live_8s"));

    // The fire's light, seeded where it burns and spread beyond that.
    const Wildfire::Grid grid = surface->renderer().lightGrid();
    const std::vector<float> light = surface->renderer().readLight(false);
    const std::vector<float> source = surface->renderer().readLight(true);
    ASSERT_EQ(light.size(), std::size_t(grid.width * grid.height * grid.depth * 4));
    // Sums the first of the four floats of each cell over one horizontal layer. x runs fastest,
    // then y, then z: in a 32×17×13 grid cell (1, 2, 3) starts at ((3 * 17 + 2) * 32 + 1) * 4 =
    // 6788. Row 0 is the ground.
    auto row = [&](const std::vector<float>& cells, int y) {
        double sum = 0;
        for (int z = 0; z < grid.depth; ++z)
            for (int x = 0; x < grid.width; ++x)
                sum += cells[std::size_t(((z * grid.height + y) * grid.width + x) * 4)];
        return sum;
    };
    EXPECT_GT(row(source, 0), 0.0) << "the ground burns";
    EXPECT_GT(row(light, 0), row(light, grid.height - 1)) << "brightest by the fire";
    int spreadOnly = 0;
    // Counts cells that hold light but have next to none of their own. The tenfold gap between the
    // two limits keeps a cell near either one from counting through rounding.
    for (std::size_t i = 0; i < light.size(); i += 4)
        spreadOnly += source[i] < 1e-4f && light[i] > 1e-3f;
    EXPECT_GT(spreadOnly, 0) << "light reaches cells that give none";
    const Band bottom = band(burning, 2.0 / 3, 1);
    EXPECT_GT(bottom.alpha, 0.02);
    EXPECT_GT(bottom.luminance, band(burning, 0, 1.0 / 3).luminance);

    f.clock->beginLeaving(f.manual.clock()->date(), 2.5); // its own 3.5 s hold, whatever the clock says
    // Ten frames of 300 ms reach 3.0 s. That is past the 2.5 s given to the clock, so a fade that
    // followed the clock would already be over; the next 500 ms land exactly on 3.5 s.
    for (int i = 0; i < 10; ++i)
        f.frameAfter(*surface, 300);
    EXPECT_GT(maxAlpha(surface->shader().readDrawable()), 0) << "still fading 3 s in";
    f.frameAfter(*surface, 500);
    EXPECT_EQ(maxAlpha(surface->shader().readDrawable()), 0) << "gone at 3.5 s";
    surface->stop();
    // Copied after stop(), so that whatever is logged up to then and during stopping is in the
    // list.
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const CapturedLine& l) {
        // Only the beginning and the end are compared, because the figures between them are not
        // what this case is about.
        return l.message.startsWith(QStringLiteral("Wildfire drew "))
            && l.message.endsWith(
                QStringLiteral(" skipped (grid 32\u00d717\u00d713, march 96\u00d754, 3 pressure iterations, its own flames)"));
    })) << "the figures line";
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"), QStringLiteral("Wildfire first frame 0 ms after it was asked for")), 1);
}

TEST(WildfireOnDisplay, AFailedShaderBuildLeavesItsLineAndNoSurface)
{
    ON_DISPLAY_ONLY();
    LogCapture log;
    ShaderLibrary library = ShaderLibrary::standard();
    // The undeclared name makes the compiler reject this source under the name of a shader the
    // fire needs. The GPU itself is still made, so the failure is confined to the fire.
    library.add("fireMarch", ShaderLibrary::Stage::fragment, "#version 330 core\nvoid main() { nonsense; }\n");
    Fixture f(std::move(library));
    ASSERT_TRUE(f.gpu);
    EXPECT_FALSE(f.fire);
    const auto lines = log.messages(QStringLiteral("effects"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
        [](const QString& l) { return l.startsWith(QStringLiteral("Couldn't build fireMarch: ")); }));
    // Exactly one summary line, however many messages the compiler gave.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QStringLiteral("Wildfire couldn't load its shaders")), 1);
    EffectScreen screen;
    screen.place = OverlayPlace::withPill(480, 270);
    // A null fire is an accepted argument and gives no surface. The clock can be dereferenced
    // because the fixture makes it even when the fire fails.
    EXPECT_FALSE(WildfireScene::makeSurface(nullptr, screen, *f.clock, 7, false, {}, 4));

    // A flame pass that does not build costs the painted flames only.
    log.clear();
    ShaderLibrary noGather = ShaderLibrary::standard();
    noGather.add("fireCardGather", ShaderLibrary::Stage::fragment, "#version 330 core\nvoid main() { nonsense; }\n");
    Fixture g(std::move(noGather));
    ASSERT_TRUE(g.gpu && g.fire);
    // The fire itself is there without its flame programs, so code that uses them has to check
    // this pointer first.
    EXPECT_FALSE(g.fire->flames);
    const auto again = log.messages(QStringLiteral("effects"));
    EXPECT_TRUE(std::any_of(again.begin(), again.end(),
        [](const QString& l) { return l.startsWith(QStringLiteral("Couldn't build fireCardGather: ")); }));
    EXPECT_EQ(std::count(again.begin(), again.end(), QStringLiteral("Wildfire couldn't load its shaders")), 0);
    // Real pages are passed on purpose: with them at hand, falling back to its own flames can only
    // come from the pass that failed to build.
    const auto pages = WildfireFlames::readResource();
    ASSERT_TRUE(pages);
    const auto surface = g.make(false, *pages);
    ASSERT_TRUE(surface);
    EXPECT_FALSE(surface->renderer().readyMadeFlames());
    EXPECT_EQ(surface->statsDetail(), "grid 32\u00d717\u00d713, march 96\u00d754, 3 pressure iterations, its own flames");
}

TEST(WildfireOnDisplay, TheCataloguesSceneMakesItOnThisMachinesPreset)
{
    ON_DISPLAY_ONLY();
    LogCapture log;
    ManualSchedule manual;
    EffectClock clock(manual.clock()->date());
    SceneCatalogue catalogue(WildfireScene::wire(SceneCatalogue::Makers::standIns()));
    const ScreenEffectScene scene = catalogue.makeScene({SceneKind::wildfire, true, std::nullopt}, false);
    EXPECT_EQ(scene.name, "Wildfire (still)");
    EXPECT_EQ(scene.exitDuration, 3.5);
    bool prepared = false;
    scene.prepare({}, [&](std::optional<std::string> failure) {
        EXPECT_FALSE(failure);
        prepared = true;
    });
    // The answer may arrive through the event loop, so events are processed until it does or five
    // seconds are over.
    for (QDeadlineTimer deadline(5000); !prepared && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(prepared);
    // Built in unless the build leaves them out; built in, they pass the checks.
    const bool shipped = QFile::exists(WildfireFlames::resource);
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"),
                  QStringLiteral("Wildfire couldn't read its flame pictures; it draws its own")),
        shipped ? 0 : 1);
    EffectScreen screen;
    screen.place = OverlayPlace::withPill(320, 180);
    const auto surface = scene.makeSurface(screen, clock);
    // The catalogue hands out a general surface; the cast shows that it is the wildfire's and
    // gives access to its renderer.
    auto* fire = dynamic_cast<WildfireSurface*>(surface.get());
    ASSERT_TRUE(fire);
    EXPECT_TRUE(fire->renderer().still());
    EXPECT_EQ(fire->renderer().iterations(), 3) << "llvmpipe takes the software preset";
    // The preset's own 48 columns, not the 32 that the fixture sets.
    EXPECT_EQ(fire->renderer().box().width, 48);
    EXPECT_EQ(fire->renderer().fps(), 20);
}

TEST(WildfireOnDisplay, ReadyMadeFlamesStandOnTheBurningGroundAboveTheFiresOwn)
{
    ON_DISPLAY_ONLY();
    LogCapture log;
    Fixture f;
    ASSERT_TRUE(f.gpu && f.fire && f.fire->flames);
    const auto pages = WildfireFlames::readResource();
    ASSERT_TRUE(pages) << "the shipped pictures";
    // Pages it cannot use leave the fire its own flames and its own grid.
    const auto unusable = f.make(false, {QImage(66, 60, QImage::Format_RGB32)});
    ASSERT_TRUE(unusable);
    EXPECT_FALSE(unusable->renderer().readyMadeFlames());

    // Same fire, seed, screen and clock for both, so any difference between their pictures comes
    // from the painted flames.
    auto flames = f.make(false, *pages);
    auto own = f.make(false);
    ASSERT_TRUE(flames && own);
    ASSERT_TRUE(flames->renderer().readyMadeFlames());
    EXPECT_EQ(flames->renderer().box().width, 32) << "never finer than the preset";
    flames->start();
    own->start();
    // Moves the clock once and draws both. Calling the fixture's frameAfter() for each would
    // advance it twice and leave the two fires at different times.
    auto frameAfter = [&](int ms) {
        f.manual.clock()->advance(Duration::milliseconds(ms));
        flames->shader().renderFrame();
        own->shader().renderFrame();
    };
    frameAfter(0);
    for (int i = 0; i < 10; ++i)
        frameAfter(50);
    // Checks both the count and the picture: a card drawn fully transparent would pass the second
    // check alone.
    EXPECT_EQ(flames->renderer().flameParts()->cardsDrawn(), 0) << "no card before 1.2 s";
    EXPECT_EQ(maxAlpha(flames->shader().readDrawable()), 0);
    for (int i = 0; i < 150; ++i)
        frameAfter(50);
    EXPECT_GT(flames->renderer().flameParts()->cardsDrawn(), 50);
    const QImage burning = flames->shader().readDrawable();
    const QImage alone = own->shader().readDrawable();
    save(burning, QStringLiteral("wildfire_flames_8s"));

    const Band low = band(burning, 2.0 / 3, 1);
    const Band high = band(burning, 0, 1.0 / 3);
    EXPECT_GT(low.bright, 0);
    EXPECT_GE(low.red, low.green) << "the flames burn in the fire's own colours";
    EXPECT_GE(low.green, low.blue);
    EXPECT_GT(low.luminance, 3 * high.luminance) << "they stand on the ground";
    // Of 270 rows this takes 162 to 255, leaving out the lowest strip. The mean alpha there has to
    // rise by at least 0.05 over the fire without pictures.
    EXPECT_GT(band(burning, 0.6, 0.95).alpha, band(alone, 0.6, 0.95).alpha + 0.05)
        << "the painted flames over the simulated fire";
    flames->stop();
    own->stop();
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const CapturedLine& l) {
        return l.message.startsWith(QStringLiteral("Wildfire drew "))
            && l.message.endsWith(QStringLiteral(", 3 pressure iterations, ready-made flames)"));
    }));
}

TEST(WildfireOnDisplay, CardsReachOnlyAsFarAsAnyPictureCoversWithItsFilteringMargin)
{
    ON_DISPLAY_ONLY();
    Fixture f;
    ASSERT_TRUE(f.gpu && f.fire && f.fire->flames);
    // Cells of 6 × 10 texels; cover (the high byte) at page, x, y.
    struct Dot {
        int page, x, y;
    };
    auto pages = [](int width, int height, std::vector<Dot> dots) {
        // Both entries start out sharing one picture with undefined contents. fill() gives each
        // its own zeroed copy, so a dot on one page does not appear on the other.
        std::vector<QImage> out(2, QImage(width, height, QImage::Format_Grayscale16));
        for (QImage& page : out)
            page.fill(0);
        for (const Dot& d : dots)
            reinterpret_cast<quint16*>(out[std::size_t(d.page)].scanLine(d.y))[d.x] = quint16(0x8040);
        return out;
    };
    struct Case {
        const char* what;
        std::vector<QImage> pages;
        // Shares of one cell, joined over the cells of all pages, so one rectangle fits any
        // picture. y counts up from the bottom here, while the dots above count rows down from the
        // top.
        std::array<float, 4> covered; // left, bottom, right, top, y up
    };
    // The first case allows 1.5 texels around each dot. Dot (2, 4) starts at x = 2, so left is (2
    // - 1.5) / 6 = 0.5 / 6; its upper edge is 4 rows down, so top is 1 - (4 - 1.5) / 10 = 0.75.
    // The dot in the last column and row would reach past the cell, hence the clamped 1 and 0. A
    // width of 67 is no multiple of 6, and then the full cell counts as covered.
    const Case cases[] = {
        // Cell 3 of page 0 at (2, 4), cell 60 of page 1 at its last column and row.
        {"dots in two cells of two pages", pages(66, 60, {{0, 3 * 6 + 2, 4}, {1, 6 * 6 - 1, 5 * 10 + 9}}),
            {0.5f / 6, 0, 1, 7.5f / 10}},
        {"nothing covered", pages(66, 60, {}), {0, 0, 0, 0}},
        {"pages that are not whole cells", pages(67, 60, {{0, 2, 4}}), {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto surface = f.make(false, c.pages);
        ASSERT_TRUE(surface && surface->renderer().readyMadeFlames());
        const auto& covered = surface->renderer().flameParts()->coveredPart();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(covered[std::size_t(i)], c.covered[std::size_t(i)], 1e-6) << i;
    }
    // The shipped pictures leave room around their flames to skip.
    const auto shipped = WildfireFlames::readResource();
    ASSERT_TRUE(shipped);
    auto surface = f.make(false, *shipped);
    ASSERT_TRUE(surface && surface->renderer().readyMadeFlames());
    const auto& covered = surface->renderer().flameParts()->coveredPart();
    // Width times height is the share of a cell that a card has to draw; at least a tenth must be
    // left out.
    EXPECT_LT((covered[2] - covered[0]) * (covered[3] - covered[1]), 0.9);
}

TEST(WildfireOnDisplay, TheStillPicturesPaintedFlamesWaitForItAndThenHoldStill)
{
    ON_DISPLAY_ONLY();
    Fixture f;
    ASSERT_TRUE(f.gpu && f.fire && f.fire->flames);
    const auto pages = WildfireFlames::readResource();
    ASSERT_TRUE(pages);
    auto surface = f.make(true, *pages);
    ASSERT_TRUE(surface && surface->renderer().readyMadeFlames());
    surface->start();
    // The same 2.5 s as in the still case without pictures: the cards have to wait for the
    // simulation too.
    for (int i = 0; i < 50; ++i)
        f.frameAfter(*surface, 50);
    EXPECT_EQ(surface->renderer().flameParts()->cardsDrawn(), 0) << "no card while it runs ahead";
    EXPECT_EQ(maxAlpha(surface->shader().readDrawable()), 0);
    for (int i = 0; i < 200 && !surface->renderer().readyAt(); ++i)
        f.frameAfter(*surface, 50);
    ASSERT_TRUE(surface->renderer().readyAt());
    for (int i = 0; i < 20; ++i)
        f.frameAfter(*surface, 150);
    EXPECT_GT(surface->renderer().flameParts()->cardsDrawn(), 50);
    const QImage image = surface->shader().readDrawable();
    save(image, QStringLiteral("wildfire_still_flames"));
    const Band bottom = band(image, 2.0 / 3, 1);
    EXPECT_GT(bottom.bright, 0);
    EXPECT_GT(bottom.luminance, band(image, 0, 1.0 / 3).luminance) << "fire below, smoke above";
    // Posed once: the next frames are the same picture.
    f.frameAfter(*surface, 700);
    const QImage later = surface->shader().readDrawable();
    // Counts pixels whose grey value changed by more than 2 of 255. At 480 × 270 the limit below
    // is 129600 / 1000 = 129, so a few stray pixels are tolerated and a moving flame is not.
    int moved = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            moved += std::abs(qGray(image.pixel(x, y)) - qGray(later.pixel(x, y))) > 2;
    EXPECT_LT(moved, image.width() * image.height() / 1000);
    surface->stop();
}

TEST(WildfireOnDisplay, WithoutACompositorItBurnsOverAStillOfTheScreen)
{
    ON_DISPLAY_ONLY();
    Fixture f;
    ASSERT_TRUE(f.gpu && f.fire);
    QImage still(480, 270, QImage::Format_RGB32);
    still.fill(QColor(0x33, 0x66, 0x99));
    bool compositor = true;
    int shots = 0;
    // Both functions capture by reference: the count of stills can be read afterwards, and
    // switching compositor to false changes the answer for the second surface without building a
    // new backdrop.
    WildfireScene::Backdrop backdrop {[&](std::uint32_t) -> std::optional<QImage> {
                                          ++shots;
                                          return still;
                                      },
        [&] { return compositor; }};
    EffectScreen screen;
    screen.place = OverlayPlace::withPill(480, 270);
    const auto clear = WildfireScene::makeSurface(f.fire.get(), screen, *f.clock, 7, false, {}, 4, backdrop);
    compositor = false;
    const auto backed = WildfireScene::makeSurface(f.fire.get(), screen, *f.clock, 7, false, {}, 4, backdrop);
    ASSERT_TRUE(clear && backed);
    EXPECT_FALSE(dynamic_cast<WildfireSurface&>(*clear).renderer().hasBackdrop());
    EXPECT_TRUE(dynamic_cast<WildfireSurface&>(*backed).renderer().hasBackdrop());
    // Two surfaces were made and one still taken, so with a compositor present the picture is not
    // even asked for.
    EXPECT_EQ(shots, 1) << "a still only where clear pixels would show black";

    auto surface = f.make(false, {}, still);
    ASSERT_TRUE(surface);
    surface->start();
    surface->shader().renderFrame();
    // 160 frames of 50 ms bring the fire to 8 s, long after it has caught.
    for (int i = 0; i < 160; ++i)
        f.frameAfter(*surface, 50);
    const QImage image = surface->shader().readDrawable().convertToFormat(QImage::Format_ARGB32);
    save(image, QStringLiteral("wildfire_backdrop_8s"));
    int opaque = 0, asShot = 0, top = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            opaque += qAlpha(p) == 255;
            // The top fifth is 54 of 270 rows, or 25920 pixels. More than 23328 of them must match
            // the still to within 3 levels per channel, which leaves a tenth for smoke and embers.
            if (y < image.height() / 5) {
                ++top;
                asShot += std::abs(qRed(p) - 0x33) <= 3 && std::abs(qGreen(p) - 0x66) <= 3 && std::abs(qBlue(p) - 0x99) <= 3;
            }
        }
    EXPECT_EQ(opaque, image.width() * image.height()) << "nothing clear to show black";
    EXPECT_GT(asShot, top * 9 / 10) << "the screen as it was, far above the fire";
    const Band bottom = band(image, 0.8, 1);
    EXPECT_GT(bottom.bright, 0) << "the fire over it";
    EXPECT_GE(bottom.red, bottom.blue);
    surface->stop();
}

// Red cells relax from the black ones, then black ones from the new red
// ones: Gauss–Seidel in two colours, worked out here on the CPU.
std::vector<float> redBlack(std::vector<float> p, const std::vector<float>& div, int w, int h, int d)
{
    // x fastest, then y, then z. This is also the order of the flat texture, where slice z starts
    // at row z * h, so results can be compared index by index.
    auto index = [&](int x, int y, int z) { return (std::size_t(z) * h + y) * w + x; };
    for (int parity = 0; parity < 2; ++parity)
        for (int z = 0; z < d; ++z)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Parity 0 takes the cells whose coordinates add up to an even number. All six
                    // neighbours of such a cell are odd, so updating in place does not disturb the
                    // other cells of the same pass.
                    if (((x + y + z) & 1) != parity)
                        continue;
                    const float own = p[index(x, y, z)];
                    float sum = 0;
                    const int around[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
                    for (const auto& o : around) {
                        const int nx = x + o[0], ny = y + o[1], nz = z + o[2];
                        // Above the top the pressure counts as 0: nothing is added, but the sum is
                        // still divided by 6. With every value at 1 and no divergence a top cell
                        // away from the walls becomes 5/6. This test must come before the wall
                        // test, which leaves the top out.
                        if (ny >= h)
                            continue; // open top
                        // Beyond the floor and the four sides the cell's own value stands in, so
                        // there is no pressure difference across a wall. A corner cell on the
                        // ground with own value 0.5, three neighbours at 0.25 and divergence 0.125
                        // gives (1.5 + 0.75 - 0.125) / 6, about 0.354.
                        const bool out = nx < 0 || ny < 0 || nz < 0 || nx >= w || nz >= d;
                        sum += out ? own : p[index(nx, ny, nz)];
                    }
                    p[index(x, y, z)] = (sum - div[index(x, y, z)]) / 6;
                }
    return p;
}

// A pass over a w x h x d grid of the fire's fields: the grid's record in
// uniform buffer 0, a framebuffer and a vertex array, bound while it lives.
struct GridPass {
    // Only a reference is kept: the context has to stay current until the destructor has run, so
    // declare the pass after the fixture.
    QOpenGLFunctions_3_3_Core& gl;
    GLuint buffer = 0, framebuffer = 0, vertexArray = 0;

    GridPass(QOpenGLFunctions_3_3_Core& functions, int w, int h, int d)
        : gl(functions)
    {
        // 17 groups of four floats, 272 bytes in all. The braces zero them, and only the first
        // group is filled in, with the grid's size.
        std::array<float, 17 * 4> record {};
        record[0] = float(w), record[1] = float(h), record[2] = float(d), record[3] = 1;
        gl.glGenBuffers(1, &buffer);
        gl.glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        gl.glBufferData(GL_UNIFORM_BUFFER, sizeof record, record.data(), GL_STATIC_DRAW);
        gl.glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer);
        gl.glGenFramebuffers(1, &framebuffer);
        // A core profile refuses to draw without a bound vertex array, even where no vertex
        // attributes are read.
        gl.glGenVertexArrays(1, &vertexArray);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glBindVertexArray(vertexArray);
    }
    ~GridPass()
    {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glBindVertexArray(0);
        gl.glDeleteFramebuffers(1, &framebuffer);
        gl.glDeleteVertexArrays(1, &vertexArray);
        gl.glDeleteBuffers(1, &buffer);
    }
    // A copy would delete the same GL names a second time.
    GridPass(const GridPass&) = delete;
    GridPass& operator=(const GridPass&) = delete;
};

TEST(WildfireOnDisplay, TwoPressurePassesAreOneRedBlackIteration)
{
    ON_DISPLAY_ONLY();
    Fixture f;
    ASSERT_TRUE(f.gpu && f.fire);
    QOpenGLFunctions_3_3_Core& gl = testing::currentGL();
    // Three different sizes, so that swapped axes give wrong values instead of passing unnoticed.
    const int w = 7, h = 6, d = 5;
    const std::size_t n = std::size_t(w) * h * d;
    std::vector<float> pressure(n), divergence(n);
    std::uint32_t r = 9;
    for (std::size_t i = 0; i < n; ++i) {
        // A fixed seed and wrapping unsigned arithmetic give the same cells on every run. The top
        // six bits run from 0 to 63, so pressure lies between -1 and 31/32: the first r is
        // 1028884948, its top bits are 15, and the cell is -17/32.
        r = r * 1664525u + 1013904223u;
        pressure[i] = float(int(r >> 26) - 32) / 32; // exact in half floats
        r = r * 1664525u + 1013904223u;
        divergence[i] = float(int(r >> 26) - 32) / 64;
    }
    // With nullptr the texture is allocated with undefined contents, which will do for the two
    // targets because each pass writes every cell of them. Nearest filtering lets a read return
    // one cell unblended.
    auto volume = [&](const float* cells) {
        GLuint t = 0;
        gl.glGenTextures(1, &t);
        // The field lies flat: its slices stacked, the same bytes as a volume's.
        gl.glBindTexture(GL_TEXTURE_2D, t);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_R16F, w, h * d, 0, GL_RED, GL_FLOAT, cells);
        return t;
    };
    const GLuint before = volume(pressure.data()), div = volume(divergence.data()), between = volume(nullptr),
                 after = volume(nullptr);
    const GridPass pass(gl, w, h, d);
    // One pixel per cell: 7 wide and 6 * 5 = 30 high.
    gl.glViewport(0, 0, w, h * d);
    f.fire->pressure->bind();
    const GLint parity = f.fire->pressure->uniformLocation("parity");
    // Red, then black from the red just written: each pass copies the other colour through.
    const GLuint from[2] = {before, between}, to[2] = {between, after};
    // The first pass reads before and writes between, the second reads between and writes after.
    // No pass reads the texture it is drawing into, which GL leaves undefined.
    for (int half = 0; half < 2; ++half) {
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, to[half], 0);
        ASSERT_EQ(gl.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, from[half]);
        gl.glActiveTexture(GL_TEXTURE1);
        gl.glBindTexture(GL_TEXTURE_2D, div);
        f.fire->pressure->setUniformValue(parity, half);
        // Three vertices without any buffer; the triangle has to cover the whole viewport, or
        // cells would keep undefined values.
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    gl.glActiveTexture(GL_TEXTURE0);
    std::vector<float> drawn(n);
    gl.glBindTexture(GL_TEXTURE_2D, after);
    gl.glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_FLOAT, drawn.data());
    const std::vector<float> expected = redBlack(pressure, divergence, w, h, d);
    // Half floats carry 11 significant bits, so the allowance grows with the value. ASSERT stops
    // at the first wrong cell instead of reporting up to 210 of them.
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_NEAR(drawn[i], expected[i], 2e-3 * (1 + std::abs(expected[i]))) << "cell " << i;
    f.fire->pressure->release();
    for (GLuint t : {before, div, between, after})
        gl.glDeleteTextures(1, &t);
}

// The fields lie flat, their slices stacked; a filtered read of one must
// match what a 3D texture of the same cells gives, edges and clamping too.
TEST(WildfireOnDisplay, AFlatFieldReadsLikeAVolume)
{
    ON_DISPLAY_ONLY();
    ShaderLibrary library = ShaderLibrary::standard();
    // Each pixel along x picks a scattered point and writes how far the two reads are apart, so 0
    // is a perfect match. The points range from -0.1 to 1.1 of the box. Pixel 0 gets (-0.04,
    // 0.152, 0.416), which in a 7 × 6 × 5 grid is (-0.28, 0.912, 2.08): its x lies outside, so
    // clamping is tested too.
    library.add("flatProbe", ShaderLibrary::Stage::fragment, R"(#version 330 core
#include "wildfireCommon.glsl"
uniform sampler2D texture0;
uniform sampler3D texture1;
out vec4 colour;
void main()
{
    vec3 grid = fireGrid();
    float i = floor(gl_FragCoord.x);
    // Points all over the box and a little beyond it.
    vec3 p = (fract(vec3(0.1373, 0.3119, 0.5737) * i + vec3(0.05, 0.21, 0.43)) * 1.2 - 0.1) * grid;
    colour = abs(fireSample(texture0, p) - texture(texture1, p / grid));
}
)");
    // The probe has to be in the library before the fixture takes it over, since the GPU looks its
    // programs up there.
    Fixture f(std::move(library));
    ASSERT_TRUE(f.gpu && f.fire);
    const auto probe = f.gpu->program("effectVertex", "flatProbe");
    ASSERT_TRUE(probe);
    QOpenGLFunctions_3_3_Core& gl = testing::currentGL();
    const int w = 7, h = 6, d = 5, points = 512;
    std::vector<float> cells(std::size_t(w) * h * d * 4);
    std::uint32_t r = 5;
    for (float& c : cells) {
        r = r * 1664525u + 1013904223u;
        // The top eight bits give 0 to 255, hence cells from 0 to 3.984.
        c = float(int(r >> 24)) / 64; // exact in half floats
    }
    GLuint flat = 0, volume = 0, target = 0;
    gl.glGenTextures(1, &flat);
    gl.glBindTexture(GL_TEXTURE_2D, flat);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        gl.glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
    // 2D filtering knows nothing of slices: row 5, the last of slice 0, lies right beside row 6,
    // the first of slice 1. fireSample() has to keep them apart, and this test shows whether it
    // does.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h * d, 0, GL_RGBA, GL_FLOAT, cells.data());
    gl.glGenTextures(1, &volume);
    gl.glBindTexture(GL_TEXTURE_3D, volume);
    // All three axes need clamping, as GL repeats by default and the reference would then wrap
    // around at the edges.
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        gl.glTexParameteri(GL_TEXTURE_3D, wrap, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA16F, w, h, d, 0, GL_RGBA, GL_FLOAT, cells.data());
    gl.glGenTextures(1, &target);
    gl.glBindTexture(GL_TEXTURE_2D, target);
    // Full floats, so that storing the differences adds no rounding of its own. The texture is
    // drawn into and not sampled, so it needs no filter settings.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, points, 1, 0, GL_RGBA, GL_FLOAT, nullptr);
    const GridPass pass(gl, w, h, d);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    ASSERT_EQ(gl.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    gl.glViewport(0, 0, points, 1);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, flat);
    gl.glActiveTexture(GL_TEXTURE1);
    gl.glBindTexture(GL_TEXTURE_3D, volume);
    gl.glActiveTexture(GL_TEXTURE0);
    probe->bind();
    probe->setUniformValue("texture0", 0);
    probe->setUniformValue("texture1", 1);
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<float> differences(std::size_t(points) * 4);
    // Reads from the framebuffer that the pass object still keeps bound.
    gl.glReadPixels(0, 0, points, 1, GL_RGBA, GL_FLOAT, differences.data());
    probe->release();
    // The cells run 0…4; filtering weights may round a little differently.
    for (std::size_t i = 0; i < differences.size(); ++i)
        ASSERT_LT(differences[i], 0.02f) << "point " << i / 4;
    for (GLuint t : {flat, volume, target})
        gl.glDeleteTextures(1, &t);
}

// The display cases, by the name of their run, the child's filter and how many it holds.
struct DisplayRun {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* filter;
    // Has to match the number of cases the filter selects; adjust it together with the filter.
    int count;
};

class WildfireOnARealGL : public ::testing::TestWithParam<DisplayRun> { };

// One display each: every run has a child's time of its own.
TEST_P(WildfireOnARealGL, PassesItsCases)
{
    testing::runOnDisplay(QString::fromLatin1(GetParam().filter), GetParam().count);
}

// The filters cover the ten WildfireOnDisplay cases, one each in six runs and four in the last. A
// new case must be matched by a filter here, otherwise it is merely skipped. Patterns match from
// the start of the full name, so StillPicture* does not pick up TheStillPictures as well; a colon
// separates alternatives.
INSTANTIATE_TEST_SUITE_P(WildfireSurface, WildfireOnARealGL,
    ::testing::Values(DisplayRun {"StillPicture", "WildfireOnDisplay.StillPicture*", 1},
        DisplayRun {"LiveFire", "WildfireOnDisplay.LiveFire*", 1},
        DisplayRun {"ReadyMadeFlames", "WildfireOnDisplay.ReadyMade*", 1},
        DisplayRun {"CardsCoveredPart", "WildfireOnDisplay.CardsReach*", 1},
        DisplayRun {"StillPictureWithReadyMadeFlames", "WildfireOnDisplay.TheStillPictures*", 1},
        DisplayRun {"Backdrop", "WildfireOnDisplay.WithoutACompositor*", 1},
        DisplayRun {"FailedBuildTheCataloguesSceneAndThePressurePass",
            "WildfireOnDisplay.AFailed*:WildfireOnDisplay.TheCatalogues*:WildfireOnDisplay.TwoPressure*:"
            "WildfireOnDisplay.AFlatField*",
            4}),
    [](const ::testing::TestParamInfo<DisplayRun>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillet
