/*
 * Tests the shader surface in two processes. The plain tests at the end start a private display
 * and run this same binary again on it. The fixture's tests skip themselves unless they are in
 * that child. There, SetUp builds the GPU, clock and pipeline, recipe and make turn them into a
 * surface, and most tests call renderFrame by hand after moving a manual clock, so gaps, times and
 * log lines come out exact. The paced test instead uses the surface's default timing, takes its
 * rate from environment variables set by the parent, and checks a screenshot.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QGuiApplication>
#include <QOpenGLFunctions_3_3_Core>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/shader_effect_surface.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/gl_test_support.h"
#include "tests/support/private_display.h"
#include "tests/support/renders.h"

// The shader surface on a real GL (llvmpipe under Xvfb): its callbacks timed
// on a manual clock, its lines when it stops, and a paced run shown in a
// frameless translucent window.

namespace quillet {
namespace {

using testing::currentGL;

// Runs the event loop for `ms`.
void spin(int ms)
{
    // A nested event loop keeps timers, paint events and frame callbacks running during the wait,
    // which a sleep on this thread would block.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitUntilExposed(QWindow* window)
{
    // Gives up after 5 seconds. The state is read once more on return, so a timeout gives false
    // unless the window became exposed at the last moment.
    for (QDeadlineTimer deadline(5000); !window->isExposed() && !deadline.hasExpired();)
        spin(10);
    return window->isExposed();
}

// A macro and not a function because GTEST_SKIP returns from the function it stands in. Used in
// SetUp, it also keeps the test body from running.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the tests below"

// A flat premultiplied colour from the uploaded record.
const QByteArray kFlat = R"(#version 330 core
layout(std140) uniform Buffer0 { vec4 colour; } data;
out vec4 colour;
void main() { colour = data.colour; }
)";

// A case runs only in the child on the private display, with its GPU made there.
class ShaderSurfaceOnDisplay : public ::testing::Test {
protected:
    // Declared first so that it is destroyed last, after the pipeline that was made from it.
    std::unique_ptr<EffectGPU> gpu;
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock;
    std::shared_ptr<EffectPipeline> pipeline;
    std::array<float, 4> colour {0.5f, 0.f, 0.f, 0.5f};

    void SetUp() override
    {
        ON_DISPLAY_ONLY();
        ShaderLibrary library = ShaderLibrary::standard();
        // The test shader has to be added before the library is moved into the GPU on the next
        // line, as pipelines look it up there by name.
        library.add("testFlat", ShaderLibrary::Stage::fragment, kFlat);
        gpu = EffectGPU::make(std::move(library));
        // Leaves clock and pipeline empty without failing here. The tests assert on gpu before
        // they use either.
        if (!gpu)
            return;
        clock = std::make_unique<EffectClock>(manual.clock()->date());
        pipeline = gpu->makeRenderPipeline("effectVertex", "testFlat", EffectPixelFormat::rgba8, EffectBlend::none);
    }

    // A minimal recipe whose draw step uploads the four floats of colour as the shader's uniform
    // block: one vec4, 16 bytes. The lambda keeps a pointer to the fixture, so it reads colour
    // afresh for each frame.
    ShaderEffectSurface::Recipe recipe(float fps = 60)
    {
        ShaderEffectSurface::Recipe r;
        r.name = "Test";
        r.pipeline = pipeline;
        r.quality = {1, fps};
        r.draw = [this](const ShaderFrame&, EffectFrame& begun, EffectArgumentTable& table) {
            table.setAddress(*begun.uploads->upload(colour.data(), sizeof colour), 0);
        };
        return r;
    }
    std::shared_ptr<ShaderEffectSurface> make(ShaderEffectSurface::Recipe r, double width = 32, double height = 24)
    {
        EffectScreen screen;
        screen.displayID = 7;
        screen.place = OverlayPlace::withPill(width, height);
        // With the manual schedule and clock passed in, time moves only when a test advances it.
        return ShaderEffectSurface::make(*gpu, screen, *clock, std::move(r), {manual.schedule(), manual.clock()});
    }
    // Moves the clock without running the link, and calls back by hand.
    void callBackAfter(ShaderEffectSurface& surface, int ms)
    {
        manual.clock()->advance(Duration::milliseconds(ms));
        surface.renderFrame();
    }
};

TEST_F(ShaderSurfaceOnDisplay, CountsOnlyCallbacksLaterThanHalfAFrameOverAsLate)
{
    ASSERT_TRUE(gpu && pipeline);
    auto surface = make(recipe(60));
    ASSERT_TRUE(surface);
    surface->start();
    surface->renderFrame();
    EXPECT_EQ(surface->lateCallbacks(), 0) << "the first callback has nothing to be late after";
    // At 60 fps a callback is late after 1.5 / 60 s, which is 25 ms. So 24 ms passes, while 26 ms
    // and both 30 ms gaps count, giving 3. The first 30 ms gap ends at 24 + 26 + 30 = 80 ms, the
    // 0.08 s expected below. The second is equal, not longer, and leaves that moment alone.
    callBackAfter(*surface, 24);
    EXPECT_EQ(surface->lateCallbacks(), 0) << "24 ms is within 1.5 / 60 s";
    callBackAfter(*surface, 26);
    EXPECT_EQ(surface->lateCallbacks(), 1);
    EXPECT_DOUBLE_EQ(surface->worstGap().first, 26);
    callBackAfter(*surface, 30);
    callBackAfter(*surface, 30);
    EXPECT_EQ(surface->lateCallbacks(), 3);
    EXPECT_DOUBLE_EQ(surface->worstGap().first, 30);
    EXPECT_NEAR(surface->worstGap().second, 0.08, 1e-6) << "only a strictly longer gap moves the worst one";
    surface->stop();
}

TEST_F(ShaderSurfaceOnDisplay, HandsTheStepsTheClocksTimesAndSizes)
{
    ASSERT_TRUE(gpu && pipeline);
    auto r = recipe(30);
    r.quality.renderScale = 0.5;
    std::vector<ShaderFrame> seen;
    // A copy of the original step. The new lambda must call this copy, because calling r.draw from
    // inside its own replacement would never end.
    auto draw = r.draw;
    r.draw = [&](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        seen.push_back(frame);
        draw(frame, begun, table);
    };
    EffectScreen screen;
    screen.place = OverlayPlace::withPill(101, 40);
    screen.scale = 2;
    auto surface = ShaderEffectSurface::make(*gpu, screen, *clock, r, {manual.schedule(), manual.clock()});
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->size(), QSize(101, 40)) << "round(round(101 x 2) x 0.5)";
    // Two pixels a point at half the render scale leave 2 x 0.5 = 1 pixel for each point.
    EXPECT_DOUBLE_EQ(surface->pixelsPerPoint(), 1.0);

    surface->start();
    // The start is moved after the surface was made and started, so the surface has to read the
    // clock at each frame. The first frame comes one second early and is held at 0. After 3000 ms
    // the time is 3 - 1 = 2 s.
    clock->setStart(manual.clock()->date().plusSeconds(1)); // starts in a second
    surface->renderFrame();
    callBackAfter(*surface, 3000);
    // The leaving began half a second ago on the manual clock. Another 10 ms later the frame must
    // see 0.5 + 0.01 = 0.51 s of leaving, while its own time runs on to 2.01 s.
    clock->beginLeaving(manual.clock()->date().plusSeconds(-0.5), 2);
    callBackAfter(*surface, 10);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].time, 0) << "never before the start";
    EXPECT_FALSE(seen[0].leaving);
    EXPECT_EQ(seen[0].leavingDuration, 0);
    EXPECT_NEAR(seen[1].time, 2, 1e-6);
    EXPECT_NEAR(seen[2].time, 2.01, 1e-6);
    ASSERT_TRUE(seen[2].leaving);
    EXPECT_NEAR(*seen[2].leaving, 0.51, 1e-6);
    EXPECT_EQ(seen[2].leavingDuration, 2);
    EXPECT_EQ(seen[2].size, QSize(101, 40));
    EXPECT_EQ(seen[2].headroom, 1);
    surface->stop();
}

TEST_F(ShaderSurfaceOnDisplay, RunsItsStepsInOrderAndClearsTheDrawableUnderAnUnderPass)
{
    ASSERT_TRUE(gpu);
    // Blending is what makes a missing clear visible, since an opaque pipeline would overwrite the
    // old pixels anyway.
    auto over = gpu->makeRenderPipeline("effectVertex", "testFlat", EffectPixelFormat::rgba8, EffectBlend::over);
    ASSERT_TRUE(over);
    std::vector<std::string> steps;
    auto r = recipe();
    r.pipeline = over;
    auto draw = r.draw;
    r.passes = [&](const ShaderFrame&, EffectFrame&, EffectArgumentTable&) { steps.push_back("passes"); };
    r.draw = [&](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        steps.push_back("draw");
        draw(frame, begun, table);
    };
    r.scratch = ShaderScratch {EffectPixelFormat::r32Uint, 7,
        [&](const ShaderFrame&, EffectFrame&, EffectArgumentTable&) { steps.push_back("scratch"); }};
    r.under = [&](const ShaderFrame&, EffectFrame&, EffectArgumentTable&) { steps.push_back("under"); };
    auto surface = make(r);
    ASSERT_TRUE(surface);
    surface->start();
    surface->renderFrame();
    callBackAfter(*surface, 16);
    // Two frames, each with its four steps in the same order. The under step is recorded last
    // although its name puts it below the main drawing.
    EXPECT_EQ(steps, (std::vector<std::string> {"passes", "draw", "scratch", "under", "passes", "draw", "scratch",
                         "under"}));
    EXPECT_EQ(surface->drawn(), 2);
    // Blended over a cleared drawable every frame, so it never builds up.
    const QImage image = surface->readDrawable();
    // Five rows down and five pixels in, at four bytes a pixel. Half of 255 is 127.5, hence 128
    // give or take 1. Had the second frame been blended over the first, red would be about 128 +
    // 64 = 192.
    const uchar* pixel = image.constScanLine(5) + 5 * 4;
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_NEAR(pixel[3], 128, 1);
    surface->stop();
}

TEST_F(ShaderSurfaceOnDisplay, AFrameWhosePassesFailIsNeitherShownNorCounted)
{
    ASSERT_TRUE(gpu && pipeline);
    LogCapture log;
    auto r = recipe();
    // Captured by reference, so changing it later in the test makes the passes of the same running
    // surface succeed.
    bool fails = true;
    int draws = 0;
    auto draw = r.draw;
    r.tryPasses = [&](const ShaderFrame&, EffectFrame&, EffectArgumentTable&) { return !fails; };
    r.draw = [&](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        ++draws;
        draw(frame, begun, table);
    };
    auto surface = make(r);
    ASSERT_TRUE(surface);
    surface->start();
    surface->renderFrame();
    callBackAfter(*surface, 16);
    EXPECT_EQ(draws, 0) << "no main pass after a failed one";
    EXPECT_EQ(surface->drawn(), 0);
    EXPECT_TRUE(log.messages("effects").empty()) << "no first frame for a frame never drawn";
    fails = false;
    callBackAfter(*surface, 16);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(surface->drawn(), 1);
    // The clock has moved by 16 + 16 ms when the first frame is finally drawn. The two failed
    // attempts must not have used up the first-frame line.
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"), QStringLiteral("Test first frame 32 ms after it was asked for")), 1);
    surface->stop();
}

TEST_F(ShaderSurfaceOnDisplay, ReportsNoLoadUntilSixtyGPUTimesAreIn)
{
    ASSERT_TRUE(gpu && pipeline);
    auto surface = make(recipe(60));
    ASSERT_TRUE(surface);
    surface->start();
    for (int i = 0; i < 70; ++i) {
        callBackAfter(*surface, 16);
        // Waits until the GPU is done with the frame, so that its measured time can be collected
        // in the following callbacks.
        currentGL().glFinish();
        ASSERT_TRUE(surface->lastFrame());
        // The count of finished GPU times decides what to expect, not the loop index, because a
        // time arrives some while after its frame was recorded. Ten frames beyond sixty leave room
        // for that delay.
        const int counted = surface->frames().stats()->read().frames;
        if (counted < 60)
            EXPECT_EQ(surface->lastFrame()->load, FrameLoad::idle()) << i;
        else
            EXPECT_GT(surface->lastFrame()->load.gpuShare, 0.0) << i;
    }
    surface->stop();
}

TEST_F(ShaderSurfaceOnDisplay, DrawsNothingOnceStopped)
{
    ASSERT_TRUE(gpu && pipeline);
    auto surface = make(recipe(60));
    ASSERT_TRUE(surface);
    LogCapture log;
    surface->start();
    surface->stop();
    // The update the link asked for before the stop comes in afterwards.
    QEvent update(QEvent::UpdateRequest);
    // Delivers the update by hand, as a window system would after the stop. The callback below
    // then tries the direct way in as well, and neither may draw, number a frame or write a line.
    QGuiApplication::sendEvent(surface->window(), &update);
    callBackAfter(*surface, 20);
    EXPECT_EQ(surface->drawn(), 0);
    EXPECT_EQ(surface->frames().number(), 0u);
    EXPECT_TRUE(log.messages("effects").empty());
}

TEST_F(ShaderSurfaceOnDisplay, LogsItsFirstFrameAndItsFiguresWhenItStops)
{
    ASSERT_TRUE(gpu && pipeline);
    // Moves the moment the effect was asked for to 250 ms before now, which is the wait the
    // first-frame line must give. It has to happen before a surface is made, since the surface
    // follows the clock object it was handed.
    clock = std::make_unique<EffectClock>(manual.clock()->date().plusSeconds(-0.25));
    LogCapture log;
    {
        auto once = make(recipe(60));
        ASSERT_TRUE(once);
        once->start();
        once->renderFrame();
        once->stop();
    }
    auto lines = log.messages("effects");
    ASSERT_EQ(lines.size(), 2u) << "stopped before its second frame: no figures";
    EXPECT_EQ(lines[0], QStringLiteral("Test first frame 250 ms after it was asked for"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Test at its first frame: Metal device holds \\d+\\.\\d MB$"))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();

    log.clear();
    auto twice = make(recipe(60));
    ASSERT_TRUE(twice);
    twice->start();
    twice->renderFrame();
    callBackAfter(*twice, 500);
    manual.clock()->advance(Duration::milliseconds(500));
    // Finishes the GPU work before the stop, so that the measured GPU times can be in the closing
    // figures.
    currentGL().glFinish();
    twice->stop();
    lines = log.messages("effects");
    ASSERT_EQ(lines.size(), 3u);
    // The rate counts the gaps between frames, from the first frame to the stop: (2 - 1) / 1 s = 1
    // fps. The 500 ms wait is the single late call. Recording takes exactly 0.00 ms because the
    // manual clock stands still while a frame is recorded.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    "^Test drew 2 frames, 1 fps, GPU \\d+\\.\\d\\d ms a frame \\(slowest \\d+\\.\\d\\d ms\\), 0 skipped; "
                    "main thread: 1 late calls \\(the longest wait 500 ms, 1 s in\\), slowest frame to record 0\\.00 ms$"))
                    .match(lines[2])
                    .hasMatch())
        << lines[2].toStdString();

    // A second run reports its own figures and its own first frame.
    log.clear();
    // The same surface starts again without a new clock, so its first frame is 250 + 500 + 500 +
    // 1000 = 2250 ms after the ask. Its rate starts fresh from that frame: one gap in 100 + 100 ms
    // is 5 fps.
    twice->start();
    callBackAfter(*twice, 1000);
    callBackAfter(*twice, 100);
    manual.clock()->advance(Duration::milliseconds(100));
    twice->stop();
    lines = log.messages("effects");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], QStringLiteral("Test first frame 2250 ms after it was asked for"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Test drew 2 frames, 5 fps, GPU "))) << lines[2].toStdString();
}

TEST_F(ShaderSurfaceOnDisplay, DrawsAtItsPacedRateInATranslucentWindow)
{
    ASSERT_TRUE(gpu && pipeline);
    // Set by runPaced in the parent process before it starts this child.
    const int fps = qEnvironmentVariableIntValue("QUILLET_GL_FPS");
    EffectScreen screen;
    screen.place = OverlayPlace::withPill(200, 150);
    auto r = recipe(float(fps));
    auto surface = ShaderEffectSurface::make(*gpu, screen, *clock, r); // the program's own timing
    ASSERT_TRUE(surface);

    // Over a blue root, as the overlay windows are: frameless, translucent.
    QWidget overlay(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // Without this the widget would fill its own background and nothing below could show through.
    overlay.setAttribute(Qt::WA_TranslucentBackground);
    overlay.setGeometry(100, 100, 200, 150);
    auto* layout = new QVBoxLayout(&overlay);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface->view());
    overlay.show();
    // The surface is started only once its window is on screen, so the measured time does not
    // include the wait for it to appear.
    ASSERT_TRUE(waitUntilExposed(surface->window()));
    spin(200);

    LogCapture log;
    surface->start();
    QElapsedTimer watch;
    watch.start();
    spin(2000);
    // The measured time is used and not the 2000 ms asked for, since the loop can return later
    // than that and the rate would come out too high.
    const double seconds = watch.elapsed() / 1000.0;
    // Read before the stop, and the closing log line is expected to carry this same count.
    const int drawn = surface->drawn();
    const QImage photo = overlay.screen()->grabWindow(0).toImage();
    testing::saveRender(photo, QStringLiteral("shader_surface_%1fps").arg(fps));
    surface->stop();
    const double rate = drawn / seconds;
    std::printf("[ figures  ] paced at %d fps: %.1f frames a second\n", fps, rate);
    EXPECT_GE(drawn, 2);
    // Only the upper limit depends on the pace, so 30 fps allows up to 33. Below, two frames are
    // enough, which lets a slow software renderer pass.
    EXPECT_LE(rate, fps * 1.1) << "the link sets the pace, not the display";

    const auto lines = log.messages("effects");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("Test drew %1 frames, ").arg(drawn))) << lines.back().toStdString();

    // Half-transparent red (premultiplied) over what lies below: composed
    // over it when a compositor runs, its bare colour when none does. The
    // compositor paints the root its own grey.
    const QColor ground = photo.pixelColor(50, 50);
    // The window covers 100 to 300 across and 100 to 250 down, so this is its centre, while the
    // ground was read outside it at 50, 50.
    const QColor seen = photo.pixelColor(200, 175);
    const bool composited = qEnvironmentVariable("QUILLET_GL_COMPOSITOR") == QStringLiteral("1");
    if (composited) {
        // Premultiplied red at half alpha adds 128 and lets half of the ground through. A grey
        // ground of 100 would give 128 + 50 = 178 for red and 50 for green and blue.
        EXPECT_NEAR(seen.red(), 128 + ground.red() / 2, 3);
        EXPECT_NEAR(seen.green(), ground.green() / 2, 3);
        EXPECT_NEAR(seen.blue(), ground.blue() / 2, 3) << "the ground shows through the clear half";
    } else {
        EXPECT_EQ(ground, QColor(0, 0, 255));
        EXPECT_NEAR(seen.red(), 128, 1);
        EXPECT_EQ(seen.green(), 0);
        EXPECT_EQ(seen.blue(), 0);
    }
}

TEST(ShaderEffectSurface, RunsItsTimingCasesOnARealGL)
{
    // The filter leaves out the paced test, which needs the environment that runPaced sets up.
    // Seven tests of the fixture remain, the number passed here, so adding or removing one means
    // changing it.
    testing::runOnDisplay(QStringLiteral("ShaderSurfaceOnDisplay.*:-*Paced*"), 7);
}

// Prepares a private display with a blue root, with or without a compositor, and runs the paced
// test on it in a child process. Skips and assertions in here return from this function only,
// which is enough because the tests calling it do nothing else.
void runPaced(int fps, bool compositor)
{
    if (testing::isGLChild())
        GTEST_SKIP();
    // A nonzero exit from which means the tool was not found, and the run is skipped instead of
    // failing.
    for (const char* tool : {"xcompmgr", "xsetroot"})
        if (QProcess::execute(QStringLiteral("which"), {QString::fromLatin1(tool)}) != 0)
            GTEST_SKIP() << tool << " is not installed";
    testing::PrivateDisplay display(QStringLiteral("640x480x24"));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#0000ff")}));
    QProcess composer;
    if (compositor) {
        composer.setProcessEnvironment(display.environment());
        composer.start(QStringLiteral("xcompmgr"), {});
        ASSERT_TRUE(composer.waitForStarted(3000));
        // waitForStarted only says that the process exists. The pause gives the compositor time to
        // take over the display before the child opens its window.
        QThread::msleep(300);
    }
    // Must be set before the child starts, as it reads both when its test runs. They are removed
    // right after so that later tests in this process do not inherit them.
    qputenv("QUILLET_GL_FPS", QByteArray::number(fps));
    qputenv("QUILLET_GL_COMPOSITOR", compositor ? "1" : "0");
    const auto child = display.runThisBinary(QStringLiteral("ShaderSurfaceOnDisplay.*Paced*"), testing::kGLChildSwitch);
    qunsetenv("QUILLET_GL_FPS");
    qunsetenv("QUILLET_GL_COMPOSITOR");
    if (compositor) {
        // Stopped before the assertions, since a failing ASSERT returns at once, and while the
        // display it runs on is still up.
        composer.terminate();
        composer.waitForFinished(3000);
    }
    const std::string output = child.output.toStdString();
    ASSERT_TRUE(child.finished) << output;
    EXPECT_EQ(child.exitCode, 0) << output;
    // The exit code alone is not enough: googletest also returns 0 when the filter matches nothing
    // or the test skips itself. Only a count of one passed test proves that the drawing was
    // checked.
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output;
    std::printf("%s", output.c_str());
}

TEST(ShaderEffectSurface, DrawsAtThirtyFramesASecondOverABareRoot) { runPaced(30, false); }
TEST(ShaderEffectSurface, DrawsAtSixtyFramesASecondUnderACompositor) { runPaced(60, true); }

} // namespace
} // namespace quillet
