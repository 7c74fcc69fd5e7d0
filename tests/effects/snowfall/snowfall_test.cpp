/*
 * Most tests build a Show, move its manual clock to a chosen second, render one frame and reduce
 * the pixels to a few numbers for a region of the image. Regions of one frame, or equal moments of
 * two shows, are then compared with wide margins, so that small differences in rasterising don't
 * matter. The catalogue test makes its surfaces without drawing them, and the last display case
 * plays a scene in a window in real time. These cases run in a child process with a display; the
 * mask painter at the end needs no GL and runs anywhere.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/effect_stage.h"
#include "effects/frame_link.h"
#include "core/scene_variant.h"
#include "core/screen_effect.h"
#include "effects/scene_catalogue.h"
#include "effects/snowfall/snowfall.h"
#include "effects/snowfall/snowfall_mask_paint.h"
#include "effects/snowfall/snowfall_stage.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "platform/main_schedule.h"
#include "tests/effects/gl_test_support.h"
#include "tests/support/renders.h"

// The snowfall on a real GL (llvmpipe under Xvfb), one frame at a time on a
// manual clock: pixel statistics of its frames (never checksums), its
// thinning under strain, its veil's repaints, and a shader that does not
// build. Renders land in renders/ beside the binary.

namespace quillet {
namespace {

// Has to come before a Show is declared, since the constructor of Show already makes the GPU.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the test below"

// Light of a premultiplied RGBA8 pixel, 0...1.
double lightOf(QRgb p) { return (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255.0; }

// An empty region leaves every member at 0. `bright` and `covered` are counts of pixels, so
// compare them with `pixels` or with another frame of the same size.
struct Stats {
    int pixels = 0;
    int bright = 0; // light above 0.6
    int covered = 0; // alpha above 0.05
    double alpha = 0; // mean
    double light = 0; // mean
    double brightest = 0; // the light of the 99.7th percentile
    double median = 0; // light
    double lightSum = 0; // premultiplied: how much light the frame adds
};

// `inset`: the share of each side left out (0: all); `ring`: only the band
// within that share of the edges.
Stats statsOf(const QImage& image, double inset = 0, double ring = 0)
{
    // One known format lets each scan line be read as QRgb below. Premultiplied colour is what a
    // pixel adds to the screen: white at half alpha counts as a light of about 0.5, not 1.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Stats s;
    std::vector<double> lights;
    const int w = argb.width(), h = argb.height();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            // The distance to the nearest side, as a share of the width or height. For pixel (576,
            // 32) of a 1152 by 648 frame it is 32 / 648, about 0.049, so a ring of 0.04 leaves the
            // pixel out and an inset of 0.04 keeps it.
            const double edge = std::min({fx, fy, 1 - fx, 1 - fy});
            if (edge < inset || (ring > 0 && edge > ring))
                continue;
            const QRgb p = line[x];
            const double light = lightOf(p);
            s.pixels += 1;
            s.alpha += qAlpha(p) / 255.0;
            s.light += light;
            s.bright += light > 0.6;
            // 13 / 255 is about 0.051, so an alpha of 14 is the first that counts.
            s.covered += qAlpha(p) > 13;
            lights.push_back(light);
        }
    }
    // With no pixels the divisions would be by zero, and lights.size() - 1 would wrap round to a
    // huge index.
    if (s.pixels > 0) {
        s.alpha /= s.pixels;
        s.light /= s.pixels;
        std::sort(lights.begin(), lights.end());
        // With 1000 values the index is 999 * 0.997, cut to 996, so the few brightest pixels can't
        // decide the result on their own.
        s.brightest = lights[std::size_t(double(lights.size() - 1) * 0.997)];
        s.median = lights[lights.size() / 2];
        s.lightSum = s.light * s.pixels;
    }
    return s;
}

// What a person sees of a frame over a blue-grey desktop.
void saveOnGround(const QImage& frame, const QString& name)
{
    QImage ground(frame.size(), QImage::Format_ARGB32_Premultiplied);
    ground.fill(QColor(60, 80, 110));
    QPainter painter(&ground);
    painter.drawImage(0, 0, frame);
    // The painter has to let go of the image before it is saved.
    painter.end();
    testing::saveRender(ground, name);
}

// The display number 3 is what the catalogue test expects to be asked a photo for. At the render
// scale of 0.6, 1920 by 1080 gives drawables of 1152 by 648.
EffectScreen fullHD()
{
    EffectScreen screen;
    screen.displayID = 3;
    screen.place = OverlayPlace::withPill(1920, 1080);
    return screen;
}

// A desktop-like photo: a mid-grey gradient with darker bars.
QImage desktopPhoto(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    // By the weights of lightOf the gradient runs from about 0.62 down to 0.50, and the bars are
    // at about 0.28. The tests lean on this: a centre above 0.3 shows the photo, and light above
    // 0.8 can't come from it.
    gradient.setColorAt(0, QColor(150, 160, 175));
    gradient.setColorAt(1, QColor(120, 130, 140));
    painter.fillRect(photo.rect(), gradient);
    // Eight bars for the sizes used here: a photo 1000 wide gets one every 125 pixels, each 31
    // wide. The width must be at least 8, or the step would be 0.
    for (int x = 0; x < size.width(); x += size.width() / 8)
        painter.fillRect(x, 0, size.width() / 32, size.height(), QColor(70, 70, 80));
    painter.end();
    return photo.convertToFormat(format);
}

// Members are destroyed from the last to the first, so the stage goes before the clock and the GPU
// it was made from.
struct Show {
    std::unique_ptr<EffectGPU> gpu;
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock;
    std::shared_ptr<SnowfallStage> stage;

    explicit Show(ShaderLibrary library = ShaderLibrary::standard())
    {
        gpu = EffectGPU::make(std::move(library));
        // The clock starts at the manual clock's present date, which makes that moment second 0 of
        // the show.
        clock = std::make_unique<EffectClock>(manual.clock()->date());
    }

    // False means either that there is no GPU or that the stage could not be made. Set the clock's
    // strain before the first frame if that frame should see it; a second call replaces the stage.
    bool make(SnowfallStage::Context context = {}, SnowfallVeil::Backdrop backdrop = {})
    {
        if (!gpu)
            return false;
        stage = SnowfallStage::make(
            *gpu, fullHD(), *clock, context, std::move(backdrop), {manual.schedule(), manual.clock()});
        return bool(stage);
    }
    // The frame `seconds` into the show.
    QImage frameAt(double seconds)
    {
        // Advances only by what is missing: frameAt(5) after frameAt(3.2) moves the clock on by
        // 1.8 s. The seconds passed to one show therefore have to rise from call to call.
        manual.clock()->advance(Duration::fromSeconds(seconds - manual.clock()->date().secondsSince(clock->start())));
        stage->shader().renderFrame();
        return stage->shader().readDrawable();
    }
};

TEST(SnowfallOnDisplay, FlakesShineOnADarkerFrostThatGrowsInFromTheEdges)
{
    ON_DISPLAY_ONLY();
    Show show;
    ASSERT_TRUE(show.make());
    EXPECT_EQ(show.stage->shader().size(), QSize(1152, 648)) << "render scale 0.6";
    EXPECT_EQ(show.stage->shader().name(), "Snowfall");
    EXPECT_FALSE(show.stage->veil()->hasPhoto());
    show.stage->start();
    // Late enough for the frost to have grown to its full extent at the edges.
    const QImage frame = show.frameAt(200);
    saveOnGround(frame, QStringLiteral("snowfall-frost"));

    const Stats all = statsOf(frame);
    const Stats edges = statsOf(frame, 0, 0.04);
    // An inset of 0.35 leaves the middle 30 % of each side.
    const Stats centre = statsOf(frame, 0.35);
    EXPECT_GT(edges.alpha, 0.45) << "the frost has grown in at the edges";
    EXPECT_LT(centre.alpha, 0.25) << "and left the centre clear";
    // Together with the alpha above 0.45 this means a layer that covers the ground yet gives
    // almost no light. The median is used because flakes also fall within the band.
    EXPECT_LT(edges.median, 0.05) << "a dark frost";
    // The frame has 746,496 pixels, so between 746 and 93,312 of them may be bright.
    EXPECT_GT(all.bright, all.pixels / 1000) << "flakes";
    EXPECT_LT(all.bright, all.pixels / 8) << "flakes, not a white screen";
    EXPECT_GT(all.brightest, 0.75) << "bright flakes";
    EXPECT_LT(all.light, 0.12);
    show.stage->stop();
}

TEST(SnowfallOnDisplay, OverAPhotoTheFrostIsTheBlurredPhotoDarkened)
{
    ON_DISPLAY_ONLY();
    Show show;
    // A photo of its own size and format, unlike the screen.
    ASSERT_TRUE(show.make({}, {desktopPhoto({1000, 700}, QImage::Format_Grayscale8), true}));
    ASSERT_TRUE(show.stage->veil()->hasPhoto());
    EXPECT_TRUE(show.stage->veil()->isOpaque());
    EXPECT_EQ(show.stage->veil()->blurredSize(), QSize(250, 175)) << "blurred at a quarter";
    show.stage->start();
    const QImage frame = show.frameAt(200);
    saveOnGround(frame, QStringLiteral("snowfall-photo"));

    const Stats edges = statsOf(frame, 0, 0.03);
    const Stats centre = statsOf(frame, 0.4);
    EXPECT_NEAR(statsOf(frame).alpha, 1, 0.01) << "no compositor: the photo stands behind it all";
    EXPECT_GT(centre.light, 0.3) << "the photo shows in the clear centre";
    EXPECT_LT(edges.light, centre.light - 0.05) << "the frost is darker";
    EXPECT_GT(statsOf(frame).brightest, 0.8) << "flakes brighter than the photo";

    // With a compositor the photo is only the frost's.
    Show translucent;
    ASSERT_TRUE(translucent.make({}, {desktopPhoto({1920, 1080}), false}));
    EXPECT_FALSE(translucent.stage->veil()->isOpaque());
    translucent.stage->start();
    const QImage over = translucent.frameAt(200);
    // The same photo and the same second as above, but now the centre lets the desktop through and
    // only the edges are covered.
    EXPECT_LT(statsOf(over, 0.4).alpha, 0.25);
    EXPECT_GT(statsOf(over, 0, 0.03).alpha, 0.45);
    show.stage->stop();
    translucent.stage->stop();
}

TEST(SnowfallOnDisplay, NearerLayersCoverMoreOfTheScreenAndNoMarksDrawNoFlakes)
{
    ON_DISPLAY_ONLY();
    std::vector<double> covered;
    // Layer 0 is the nearest and 9 the farthest; -1 matches no layer, which gives the empty frame
    // to compare with. Each turn makes a fresh Show, so all four frames are of the same second.
    for (int layer : {-1, 0, 4, 9}) {
        Show show;
        // The two flags are the still variant and the veil, and the numbers are strength, pace and
        // head start. With the veil off, nothing of it can add light to the sums.
        ASSERT_TRUE(show.make({false, false, 1, 1, 0}));
        show.stage->steps().drawsLayer = [layer](int i) { return i == layer; };
        show.stage->start();
        // Before the darkening and the settling: only flakes draw.
        const QImage frame = show.frameAt(5);
        saveOnGround(frame, QStringLiteral("snowfall-layer-%1").arg(layer));
        // The sum of light takes in both the size and the brightness of the flakes, and unlike the
        // mean it can be compared directly, as all the frames have the same size.
        covered.push_back(statsOf(frame).lightSum);
        show.stage->stop();
    }
    EXPECT_EQ(covered[0], 0) << "no marks, no flakes";
    EXPECT_GT(covered[1], covered[2] * 1.3) << "the nearest layer's flakes give more light than a middle one's";
    EXPECT_GT(covered[2], covered[3] * 1.3) << "and those more than the farthest";
    EXPECT_GT(covered[3], 0);
}

TEST(SnowfallOnDisplay, UnderStrainOnlyHalfTheFlakesComeInAndTheChangeIsLogged)
{
    ON_DISPLAY_ONLY();
    LogCapture log;
    Show calm;
    ASSERT_TRUE(calm.make({false, false, 1, 1, 0}));
    calm.stage->start();
    const Stats calmFrame = statsOf(calm.frameAt(5));

    Show strained;
    // Set before the first frame, so the thinning starts at its final share and a single turn, 0.5
    // at 5 s, is recorded.
    strained.clock->setStrain([] { return MacStrain::heavy; });
    ASSERT_TRUE(strained.make({false, false, 1, 1, 0}));
    strained.stage->start();
    const QImage frame = strained.frameAt(5);
    saveOnGround(frame, QStringLiteral("snowfall-strained"));
    const Stats thin = statsOf(frame);
    EXPECT_EQ(strained.stage->steps().thinning.turns, (std::vector<SnowfallThinning::Turn> {{5, 0.5}}));
    // The log gives the strain of the show's own frames, which is none here, because the heavy
    // strain comes from the clock.
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"),
                  QStringLiteral("Snowfall: 50 % of its flakes come in from 5 s on (its own frames' strain: none)")),
        1);
    // Both frames show second 5 and differ only in the strain. Half the flakes should cover about
    // half as many pixels, but flakes differ in size and overlap, hence the wide band round 0.5.
    const double ratio = double(thin.covered) / calmFrame.covered;
    EXPECT_GT(ratio, 0.3);
    EXPECT_LT(ratio, 0.7);

    // The intro's lighter snow and the still variant are never thinned.
    for (SnowfallStage::Context context : {SnowfallStage::Context {false, false, 0.5, 0.625, 60},
             SnowfallStage::Context {true, false, 1, 1, 0}}) {
        Show other;
        other.clock->setStrain([] { return MacStrain::heavy; });
        ASSERT_TRUE(other.make(context));
        other.stage->start();
        // The image isn't needed; rendering is what runs the step that would thin the flakes.
        other.frameAt(5);
        EXPECT_TRUE(other.stage->steps().thinning.turns.empty());
        other.stage->stop();
    }
    // Still 1 after the two further shows under heavy strain, so neither of them logged a
    // thinning.
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"),
                  QStringLiteral("Snowfall: 50 % of its flakes come in from 5 s on (its own frames' strain: none)")),
        1);
    calm.stage->stop();
    strained.stage->stop();
}

TEST(SnowfallOnDisplay, TheVeilRepaintsAtMostTenTimesASecondUntilItSettles)
{
    ON_DISPLAY_ONLY();
    Show show;
    ASSERT_TRUE(show.make({true, true, 1, 1, 0}));
    EXPECT_EQ(show.stage->shader().name(), "Snowfall (still)");
    show.stage->start();
    ASSERT_TRUE(show.stage->veil()->shown());
    EXPECT_EQ(show.stage->veil()->shown()->opacity, 0) << "the first look is painted at once";
    EXPECT_FALSE(show.stage->veil()->isVisible()) << "and hidden at opacity 0";
    EXPECT_TRUE(show.stage->veil()->isStepping());
    // 62 frames, the last at 992 ms. One paint at the start and one for each tenth of a second
    // give at most 11. Paints that had to wait for a frame would come every seven frames, or 112
    // ms, which makes 9 and still passes the lower bound.
    for (int ms = 16; ms <= 1000; ms += 16)
        show.frameAt(ms / 1000.0);
    EXPECT_LE(show.stage->veil()->paints(), 11);
    EXPECT_GE(show.stage->veil()->paints(), 8);
    show.frameAt(3.2);
    EXPECT_FALSE(show.stage->veil()->isStepping()) << "settled after 3 s";
    EXPECT_NEAR(show.stage->veil()->shown()->opacity, 0.3025, 1e-9);
    EXPECT_NEAR(show.stage->veil()->shown()->spread, 1.04, 1e-9);
    // Taken after settling and compared again at 5 s, where one more paint would show that the
    // repaints had not stopped.
    const int settled = show.stage->veil()->paints();
    show.frameAt(5);
    EXPECT_EQ(show.stage->veil()->paints(), settled);

    // The exit starts the repaints again, down to hidden.
    show.clock->beginLeaving(show.manual.clock()->date(), 3);
    show.stage->leavingChanged();
    EXPECT_TRUE(show.stage->veil()->isStepping());
    show.frameAt(6.5);
    show.frameAt(8.1);
    EXPECT_FALSE(show.stage->veil()->isStepping());
    EXPECT_FALSE(show.stage->veil()->isVisible());
    show.stage->stop();

    // Under Reduce Transparency there is no veil to repaint.
    Show plain;
    ASSERT_TRUE(plain.make({false, false, 1, 1, 0}));
    plain.stage->start();
    plain.frameAt(10);
    // No paint at all, not even the hidden first look that start() makes when there is a veil.
    EXPECT_EQ(plain.stage->veil()->paints(), 0);
    EXPECT_FALSE(plain.stage->veil()->isStepping());
    plain.stage->stop();
}

TEST(SnowfallOnDisplay, AShaderThatDoesNotBuildIsLoggedOnceAndMakesNoSurface)
{
    ON_DISPLAY_ONLY();
    ShaderLibrary library = ShaderLibrary::standard();
    // Adding under an existing name replaces the standard function, so everything else in the
    // library stays usable. The missing semicolon is the intended error.
    library.add("snowfallFragment", ShaderLibrary::Stage::fragment,
        "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0) }\n");
    LogCapture log;
    Show show(library);
    ASSERT_TRUE(show.gpu);
    EXPECT_FALSE(show.make());
    // The GPU is the same for both calls and remembers the failure, which is why the log below has
    // one line and not two.
    EXPECT_FALSE(show.make()) << "every later build gives nothing";
    const auto lines = log.messages(QStringLiteral("effects"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Couldn't build snowfallFragment: snowfallFragment did not compile: ")))
        << lines[0].toStdString();

    ShaderLibrary lacking = ShaderLibrary::standard();
    // The name is right but the stage is wrong, so the source is refused for its stage before its
    // text matters. The message names the program by its fragment function, snowfallMarkFragment,
    // although the vertex function is the cause.
    lacking.add("snowfallMarkVertex", ShaderLibrary::Stage::fragment, "#version 330 core\nvoid main() {}\n");
    LogCapture second;
    Show other(lacking);
    EXPECT_FALSE(other.make());
    EXPECT_EQ(second.messages(QStringLiteral("effects")),
        std::vector<QString> {
            QStringLiteral("Couldn't build snowfallMarkFragment: snowfallMarkVertex is not a function of that stage")});
}

TEST(SnowfallOnDisplay, TheCataloguesSceneMakesAStageOverAPhotoOfEachScreen)
{
    ON_DISPLAY_ONLY();
    std::vector<std::uint32_t> photographed;
    Snowfall::Backdrop backdrop;
    // Records each display it is asked for, so the test can tell that one surface takes one photo,
    // and of its own screen.
    backdrop.photo = [&](std::uint32_t displayID) -> std::optional<QImage> {
        photographed.push_back(displayID);
        return desktopPhoto({1920, 1080});
    };
    backdrop.hasCompositor = [] { return false; };
    SceneCatalogue::Makers makers;
    makers.snowfall = Snowfall::maker(backdrop);
    const SceneCatalogue catalogue(makers);
    ManualSchedule manual;
    EffectClock clock(manual.clock()->date());

    const ScreenEffectScene scene = catalogue.makeScene(SceneVariant::choose(ScreenEffect::snowfall, false, true), false);
    EXPECT_EQ(scene.name, "Snowfall");
    EXPECT_EQ(scene.exitDuration, 3);
    EXPECT_FALSE(scene.freezesScreen);
    EXPECT_FALSE(scene.prepare);
    // The scene returns a general surface; the cast gives access to the stage's parts and also
    // fails the test if another kind was made.
    auto surface = std::dynamic_pointer_cast<SnowfallStage>(scene.makeSurface(fullHD(), clock));
    ASSERT_TRUE(surface);
    EXPECT_EQ(photographed, std::vector<std::uint32_t> {3});
    EXPECT_TRUE(surface->veil()->shows());
    EXPECT_TRUE(surface->veil()->isOpaque()) << "no compositor: the photo stands in for the screen";
    EXPECT_TRUE(surface->steps().thins);
    EXPECT_EQ(surface->shader().size(), QSize(1152, 648));
    // Making a surface must not start its frames, so there is no pacer before start().
    EXPECT_EQ(surface->shader().pacer(), std::nullopt) << "not started";

    // Reduce Motion and Reduce Transparency: the still snow without a veil.
    const ScreenEffectScene still = catalogue.makeScene(SceneVariant::choose(ScreenEffect::snowfall, true, true), true);
    EXPECT_EQ(still.name, "Snowfall (still)");
    auto plain = std::dynamic_pointer_cast<SnowfallStage>(still.makeSurface(fullHD(), clock));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->veil()->shows());
    EXPECT_FALSE(plain->steps().thins);
    EXPECT_EQ(plain->shader().name(), "Snowfall (still)");

    // The intro's lighter snow.
    const ScreenEffectScene intro = catalogue.makeScene(
        SceneVariant::choose(ScreenEffect::snowfall, false, true), false, SceneCatalogue::SnowfallNumbers {0.5, 0.625, 60});
    auto lighter = std::dynamic_pointer_cast<SnowfallStage>(intro.makeSurface(fullHD(), clock));
    ASSERT_TRUE(lighter);
    EXPECT_EQ(lighter->steps().context.strength, 0.5);
    EXPECT_EQ(lighter->steps().context.pace, 0.625);
    EXPECT_EQ(lighter->steps().context.headStart, 60);
    EXPECT_FALSE(lighter->steps().thins);
}

// What the server holds of a window now.
QImage windowImage(const QWindow& window)
{
    // Without a primary screen the result is a null image, which then fails the size check of the
    // caller. The window must still exist when this is called.
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(window.winId()).toImage() : QImage();
}

void pump(int ms)
{
    // Runs the event loop for at least `ms` of real time, so timers and window events are handled
    // as in the running program. A plain sleep would let no frame be drawn.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(SnowfallOnDisplay, PlaysThroughTheStageInItsOverlayWindow)
{
    ON_DISPLAY_ONLY();
    LogCapture log;
    auto screens = std::make_shared<FakeScreens>();
    screens->set({FakeScreens::plain(0, 0, 1920, 1080, 3)});
    EffectStage::Services services;
    services.hotKeys = std::make_shared<FakeHotKeys>();
    services.screens = screens;
    // Real time and the main thread's schedule, unlike the manual ones in Show: here the pacing
    // itself is under test.
    services.clock = FrameLink::hostClock();
    services.schedule = mainThreadSchedule();
    services.hasCompositor = [] { return false; };
    services.stillOfScreen = [](std::uint32_t) -> std::optional<QImage> { return desktopPhoto({1920, 1080}); };
    EffectStage stage(services);
    SceneCatalogue::Makers makers;
    std::shared_ptr<SnowfallStage> made;
    // Wraps the real maker to keep a second pointer to the surface, which the stage otherwise
    // holds out of the test's reach. `made` is captured by reference, so it has to outlive the
    // stage's call.
    makers.snowfall = [&, maker = Snowfall::maker({services.stillOfScreen, services.hasCompositor})](
                          const EffectScreen& screen, EffectClock& clock, bool still, bool veil,
                          SceneCatalogue::SnowfallNumbers numbers) {
        auto surface = maker(screen, clock, still, veil, numbers);
        made = std::dynamic_pointer_cast<SnowfallStage>(surface);
        return surface;
    };
    const SceneCatalogue catalogue(makers);

    stage.play(catalogue.makeScene(SceneVariant::choose(ScreenEffect::snowfall, false, true), false));
    ASSERT_EQ(stage.showScreenCount(), 1u);
    ASSERT_TRUE(made);
    pump(2500);
    // 2.5 s at 30 fps would be 75 frames; asking for more than 20 leaves room for a slow software
    // renderer.
    EXPECT_GT(made->shader().drawn(), 20) << "paced at 30 fps";
    // The window's own picture: its 32-bit visual is not the root's.
    const QImage shot = windowImage(*made->shader().window());
    saveOnGround(shot, QStringLiteral("snowfall-stage"));
    // Comes after the picture is taken, since the window is needed for that, and before the log is
    // read, since stopping writes the statistics line.
    stage.stop("test over");

    ASSERT_EQ(shot.size(), QSize(1920, 1080));
    const Stats centre = statsOf(shot, 0.3);
    // The median ignores the few bright flakes and so gives the photo's own light, which lies
    // between 0.50 and 0.62 outside the bars.
    EXPECT_GT(centre.median, 0.3) << "the photo stands behind the snow without a compositor";
    EXPECT_LT(centre.median, 0.65);
    EXPECT_GT(statsOf(shot).brightest, 0.8) << "flakes, shown in the window";
    bool firstFrame = false;
    bool stats = false;
    for (const QString& line : log.messages(QStringLiteral("effects"))) {
        firstFrame = firstFrame || line.startsWith(QStringLiteral("Snowfall first frame "));
        stats = stats || line.startsWith(QStringLiteral("Snowfall drew "));
    }
    // Gathers the whole log, so a failed check below prints what was logged instead.
    QString lines;
    for (const QString& line : log.messages(QStringLiteral("effects")))
        lines += line + QLatin1Char('\n');
    EXPECT_TRUE(firstFrame) << lines.toStdString();
    EXPECT_TRUE(stats) << "its frame statistics when it stopped";
}

TEST(Snowfall, RunsItsGLCasesOnARealGL)
{
    if (testing::isGLChild())
        GTEST_SKIP();
    // The 8 matches the number of SnowfallOnDisplay cases, so change both together. The display is
    // as large as the overlay window, which lets the window's picture be taken whole.
    testing::runOnDisplay(QStringLiteral("SnowfallOnDisplay.*"), 8, QStringLiteral("1920x1080x24"));
}

TEST(SnowfallMaskPaint, IsClearInsideAndReachesTheOpacityAtTheSpreadAndBeyond)
{
    QImage canvas = SnowfallMaskPaint::makeCanvas();
    // The first number is the spread, as a share of half the canvas, and the second the opacity.
    // Half of 256 is 128, so the full opacity is reached 121.6 pixels from the centre.
    const auto image = SnowfallMaskPaint::paint({0.95, 0.55}, canvas);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), QSize(256, 256));
    auto alphaAt = [&](double x, double y) { return qAlpha(image->pixel(int(x), int(y))) / 255.0; };
    const double radius = 0.95 * 128;
    EXPECT_EQ(alphaAt(128, 128), 0);
    EXPECT_LT(alphaAt(128 + 0.6 * radius, 128), 0.01) << "clear inside 0.62 of the radius";
    // 0.81 is the middle between 0.62, where the rise begins, and 1, where it ends, so half of
    // 0.55 is expected, about 0.275.
    EXPECT_NEAR(alphaAt(128 + 0.81 * radius, 128), 0.55 / 2, 0.03) << "half way up";
    EXPECT_NEAR(alphaAt(128 + 1.01 * radius, 128), 0.55, 0.01);
    // The corner is about 181 pixels from the centre, well past the 121.6 where the rise ends, so
    // the opacity must hold there and not fall off again.
    EXPECT_NEAR(alphaAt(0, 0), 0.55, 0.01) << "out to the corners";
    EXPECT_NEAR(alphaAt(255, 128), 0.55, 0.01);

    // A default QImage is null and can't be painted on, so the result is empty. The canvas has to
    // come from makeCanvas.
    QImage none;
    EXPECT_FALSE(SnowfallMaskPaint::paint({1, 0.5}, none)) << "no canvas, no image";
}

} // namespace
} // namespace quillet
