/*
 * Gives the effect benches an application, a wall and a CPU clock, a test photo and the reference
 * pass. One of the application functions runs before any GL work, since it settles the display
 * that Qt opens. A ReferencePass then makes its program and textures in the GPU's context, and
 * Bound sets up the state around them for draw and backToBack to time. The resulting figures end
 * in the report functions, which print them and set them as counters.
 */
#include "bench/effect_bench_support.h"

#include <QByteArray>
#include <QEventLoop>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

#include "bench/offscreen_application.h"
#include "tests/support/private_display.h"

namespace quillet::bench {

QApplication& application(const char* name)
{
    // Static, because the X server has to outlast the application drawing on it; stays null when
    // DISPLAY was set already.
    static std::unique_ptr<testing::PrivateDisplay> display;
    static QApplication* app = nullptr;
    if (!app) {
        if (!std::getenv("DISPLAY")) {
            display = std::make_unique<testing::PrivateDisplay>(QStringLiteral("1920x1080x24"));
            setenv("DISPLAY", display->name().constData(), 1);
        }
        // Has to precede newApplication: Qt picks its platform plugin and display while the
        // application is constructed.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app = newApplication(name);
    }
    return *app;
}

QApplication& monitorsApplication(const char* name, int monitors)
{
    static std::unique_ptr<testing::PrivateDisplay> display;
    static QApplication* app = nullptr;
    if (!app) {
        display = std::make_unique<testing::PrivateDisplay>(QStringLiteral("%1x1080x24").arg(1920 * monitors));
        // Monitor i starts at x = 1920 * i, so the second of two is 1920 pixels (500 mm) wide at
        // +1920+0 on a 3840x1080 screen. Only the first is tied to the output "screen"; the others
        // pass "none".
        for (int i = 0; i < monitors; ++i)
            display->run(QStringLiteral("xrandr"),
                {QStringLiteral("--setmonitor"), QStringLiteral("M%1").arg(i),
                    QStringLiteral("1920/500x1080/300+%1+0").arg(1920 * i),
                    i == 0 ? QStringLiteral("screen") : QStringLiteral("none")});
        display->run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#336699")});
        setenv("DISPLAY", display->name().constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app = newApplication(name);
    }
    return *app;
}

double processCPUms()
{
    timespec t {};
    // Sums the time of the process's threads, so the difference of two calls can exceed the wall
    // time between them. 2 s and 500000000 ns give 2500.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

QOpenGLFunctions_3_3_Core& currentGL()
{
    // The functions belong to the context current now, so one must be current, and the reference
    // is not for use under another.
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
}

double nowMS()
{
    // The epoch is arbitrary; only the difference of two calls means anything.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QImage screenPhoto()
{
    constexpr int width = 1920, height = 1080;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // An odd sum of the square's column and row gives the light colour: (40, 0) is light,
        // while (40, 40) has the sum 2 and gets the gradient's qRgb(80, 60, 130). The remainders
        // keep red at 239 and blue at 249 at most, within a byte.
        for (int x = 0; x < width; ++x)
            row[x] = (x / 40 + y / 40) % 2 ? qRgb(220, 215, 200) : qRgb(40 + x % 200, 60, 90 + y % 160);
    }
    return image;
}

void spin(int ms)
{
    QEventLoop loop;
    // Set before exec, whose loop delivers the timeout along with paints and other timers.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {

const QByteArray kFetch = R"(#version 330 core
uniform sampler2D texture0;
in vec2 effectPosition;
out vec4 colour;
void main() { colour = texture(texture0, effectPosition); }
)";

} // namespace

// The current context's own target and vertex array (neither is shared
// between contexts), bound with the pass's state while it lives.
struct ReferencePass::Bound {
    // Reads pipeline_ and both textures, so callers check ready() first. The viewport matches the
    // target's size, so the triangle covers each of its pixels once.
    explicit Bound(const ReferencePass& pass) : gl(currentGL()), pipeline(*pass.pipeline_)
    {
        gl.glGenFramebuffers(1, &framebuffer);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pass.textures_[1], 0);
        gl.glGenVertexArrays(1, &vertexArray);
        gl.glBindVertexArray(vertexArray);
        gl.glViewport(0, 0, 1920, 1080);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, pass.textures_[0]);
        pipeline.use(gl);
    }
    // Must run with the constructor's context still current: the two names deleted here mean
    // nothing in another one.
    ~Bound()
    {
        pipeline.program->release();
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glBindVertexArray(0);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glDeleteVertexArrays(1, &vertexArray);
        gl.glDeleteFramebuffers(1, &framebuffer);
    }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;

    QOpenGLFunctions_3_3_Core& gl;
    const EffectPipeline& pipeline;
    GLuint framebuffer = 0;
    GLuint vertexArray = 0;
};

ReferencePass::ReferencePass(EffectGPU& gpu) : gpu_(gpu)
{
    if (!gpu_.makeCurrent())
        return;
    ShaderLibrary library = ShaderLibrary::standard();
    library.add("benchReference", ShaderLibrary::Stage::fragment, kFetch);
    auto built =
        EffectGPU::build("effectVertex", "benchReference", library, EffectPixelFormat::rgba8, EffectBlend::none);
    if (!built)
        return;
    pipeline_ = std::make_shared<EffectPipeline>(std::move(built).value());
    auto& gl = currentGL();
    const QImage photo = screenPhoto();
    // Only this upload's errors count.
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    gl.glGenTextures(2, textures_);
    gl.glBindTexture(GL_TEXTURE_2D, textures_[0]);
    // Only level 0 is uploaded. GL's default minifying filter wants mipmaps, and without them the
    // texture would be incomplete and not sample the photo.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // An RGB32 pixel is the word 0xffRRGGBB, which a little-endian machine stores as blue, green,
    // red, alpha; hence GL_BGRA.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, photo.width(), photo.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
        photo.constBits());
    gl.glBindTexture(GL_TEXTURE_2D, textures_[1]);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1920, 1080, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    // Zeroing the names makes ready() false although pipeline_ is set, and leaves the destructor
    // nothing to delete.
    if (gl.glGetError() != GL_NO_ERROR) {
        gl.glDeleteTextures(2, textures_);
        textures_[0] = textures_[1] = 0;
    }
    // Keeps the upload's cost out of the first pass timed.
    gl.glFinish();
}

ReferencePass::~ReferencePass()
{
    if (textures_[0] && gpu_.makeCurrent())
        currentGL().glDeleteTextures(2, textures_);
}

double ReferencePass::draw()
{
    if (!ready())
        return 0;
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if ((!current || !QOpenGLContext::areSharing(current, gpu_.context())) && !gpu_.makeCurrent())
        return 0;
    const Bound bound(*this);
    // Earlier work and Bound's setup are waited for before the clock starts; the finish after the
    // draw makes the time cover the rendering and not just the call.
    bound.gl.glFinish();
    const double start = nowMS();
    bound.gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    bound.gl.glFinish();
    return nowMS() - start;
}

Figures ReferencePass::backToBack(int frames)
{
    if (!ready() || !gpu_.makeCurrent())
        return {};
    // One Bound serves the whole run, so its setup falls outside the timed frames.
    const Bound bound(*this);
    return timeFrames(
        [&](int) {
            bound.gl.glDrawArrays(GL_TRIANGLES, 0, 3);
            bound.gl.glFinish();
        },
        kWarmUp, frames);
}

Figures referencePass(EffectGPU& gpu)
{
    ReferencePass pass(gpu);
    return pass.backToBack();
}

void reportAgainst(benchmark::State& state, const char* what, const Figures& f, const Figures& reference,
    const char* cpuNote)
{
    // The mean and the 95th percentile are both divided by the pass's mean, CPU time by the pass's
    // CPU time: a 12 ms mean over a 4 ms pass prints 3.00x. The reference figures have to be above
    // zero for the multiples to mean anything.
    std::printf("%s: mean %.2f ms (%.2fx reference), p95 %.2f ms (%.2fx), CPU %.2f ms%s (%.2fx); "
                "reference pass %.2f ms, CPU %.2f ms\n",
        what, f.mean, f.mean / reference.mean, f.p95, f.p95 / reference.mean, f.cpu, cpuNote, f.cpu / reference.cpu,
        reference.mean, reference.cpu);
    state.counters["mean_ms"] = f.mean;
    state.counters["p95_ms"] = f.p95;
    state.counters["cpu_ms"] = f.cpu;
    state.counters["reference_ms"] = reference.mean;
    state.counters["mean_x"] = f.mean / reference.mean;
    state.counters["p95_x"] = f.p95 / reference.mean;
}

void reportInterleaved(benchmark::State& state, const char* what, const Interleaved& between, const char* counter)
{
    // Written as a negation so that a NaN reference returns here too, as 0 does.
    if (!(between.reference > 0))
        return;
    std::printf("%s, interleaved with the reference pass: mean %.2f ms (%.2fx reference), reference %.2f ms\n", what,
        between.mean, between.mean / between.reference, between.reference);
    state.counters[counter] = between.mean / between.reference;
}

} // namespace quillet::bench
