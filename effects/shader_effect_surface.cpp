/*
 * Draws an effect by rendering a shader triangle into a texture and scaling that up to a GL
 * window. Setup creates the context, textures, framebuffers and window, and a surface that fails
 * it is not handed out. After start, the frame link asks the window for updates, the update event
 * calls renderFrame, and that paces, opens a frame, runs the recipe's steps, commits and swaps.
 * The GL objects and their byte count sit in one private struct that setup fills and releaseGL
 * empties. Stopping drops the link but keeps the GL objects, so the surface can start again.
 */
#include "effects/shader_effect_surface.h"

#include <QEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "platform/log.h"
#include "platform/main_schedule.h"

namespace quillet {

namespace {

// The GL window of one surface. Drawing happens on its update requests,
// which the frame link asks for; exposure alone draws nothing.
class ShaderWindow final : public QWindow {
public:
    // The surface's destructor empties this, since the window can outlive the surface; an update
    // request that finds it empty is swallowed.
    std::function<void()> onUpdate;

    ShaderWindow()
    {
        setSurfaceType(QSurface::OpenGLSurface);
        // Has to be set before the native window is created. The surface's context asks for the
        // same format, so it can be made current on this window.
        setFormat(EffectGPU::surfaceFormat());
        setFlags(Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest) {
            if (onUpdate)
                onUpdate();
            return true;
        }
        return QWindow::event(event);
    }
    void exposeEvent(QExposeEvent*) override {}
};

struct TextureFormat {
    GLenum internal;
    GLenum format;
    GLenum type;
    int bytesPerPixel;
};

TextureFormat textureFormat(EffectPixelFormat format)
{
    switch (format) {
    case EffectPixelFormat::rgba8:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
    case EffectPixelFormat::rgba16Float:
        return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8};
    case EffectPixelFormat::r32Uint:
        // Integer textures need the _INTEGER layout: with plain GL_RED, glTexImage2D refuses the
        // call even though no pixels are passed.
        return {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4};
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

} // namespace

// The GL state of one surface. An id of 0 means not made yet, and the glDelete calls skip zeros,
// so releaseGL can clear up after a setup that stopped halfway.
struct ShaderEffectSurface::Private {
    std::unique_ptr<QOpenGLContext> context;
    ShaderWindow* window = nullptr; // owned by the view
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    GLuint vertexArray = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint scratchFramebuffer = 0;
    GLuint scratch = 0;
    std::int64_t textureBytes = 0;
};

ShaderEffectSurface::Timing ShaderEffectSurface::Timing::standard()
{
    return {mainThreadSchedule(), FrameLink::hostClock()};
}

ShaderEffectSurface::ShaderEffectSurface(EffectGPU& gpu, EffectClock& clock, Recipe recipe, Timing timing)
    : gpu_(gpu), clock_(&clock), recipe_(std::move(recipe)), timing_(std::move(timing)),
      gl_(std::make_unique<Private>())
{
}

// The constructor only stores its arguments; what can fail happens in setUp. On failure the shared
// pointer goes out of scope here and the destructor runs on the half-made surface. A recipe
// without a pipeline or a draw step is turned down before any GL work.
std::shared_ptr<ShaderEffectSurface> ShaderEffectSurface::make(
    EffectGPU& gpu, const EffectScreen& screen, EffectClock& clock, Recipe recipe, Timing timing)
{
    if (!recipe.pipeline || !recipe.draw)
        return nullptr;
    std::shared_ptr<ShaderEffectSurface> surface(
        new ShaderEffectSurface(gpu, clock, std::move(recipe), std::move(timing)));
    if (!surface->setUp(screen))
        return nullptr;
    return surface;
}

bool ShaderEffectSurface::setUp(const EffectScreen& screen)
{
    const double points[2] = {std::max(1.0, screen.place.width), std::max(1.0, screen.place.height)};
    // Rounds to whole screen pixels first, then applies the render scale, and never goes below 1.
    // A 1366 point width at scale 1.25 gives 1707.5, so 1708 pixels, and a render scale of 0.5
    // makes that 854; pixelsPerPoint_ is then 854 / 1366, about 0.63.
    auto drawable = [&](double p) {
        return std::max(1, int(std::lround(double(std::lround(p * screen.scale)) * recipe_.quality.renderScale)));
    };
    size_ = QSize(drawable(points[0]), drawable(points[1]));
    pixelsPerPoint_ = size_.width() / std::max(1.0, screen.place.width);
    headroom_ = screenHeadroom(screen.displayID);

    const char* name = recipe_.name.c_str();
    auto fail = [&] {
        qCWarning(Log::effects(), "%s couldn't set up its Metal 4 frames", name);
        releaseGL();
        return false;
    };
    Private& g = *gl_;
    g.context = std::make_unique<QOpenGLContext>();
    g.context->setFormat(EffectGPU::surfaceFormat());
    // Sharing lets this context use programs and textures made in the GPU's own context. Vertex
    // arrays and framebuffers are not shared between contexts, so each surface makes its own.
    g.context->setShareContext(gpu_.context());
    // The window does not exist yet, so setup runs against the offscreen surface.
    if (!g.context->create() || !g.context->makeCurrent(gpu_.offscreenSurface()))
        return fail();
    g.gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(g.context.get());
    if (!g.gl)
        return fail();
    frames_ = gpu_.makeFrames(recipe_.name);
    if (!frames_) {
        releaseGL();
        return false;
    }

    QOpenGLFunctions_3_3_Core& gl = *g.gl;
    // Stays empty, but a core profile refuses to draw without a bound vertex array, even when the
    // vertex shader reads no attributes.
    gl.glGenVertexArrays(1, &g.vertexArray);
    auto makeTexture = [&](EffectPixelFormat format) {
        const TextureFormat f = textureFormat(format);
        GLuint texture = 0;
        gl.glGenTextures(1, &texture);
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        // An integer texture with linear filtering counts as incomplete and cannot be sampled. The
        // minifying filter must be set in either case, because the default expects mipmaps and
        // there are none.
        const GLint filter = format == EffectPixelFormat::r32Uint ? GL_NEAREST : GL_LINEAR;
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), size_.width(), size_.height(), 0, f.format, f.type,
            nullptr);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        // Widened before multiplying so that large sizes don't overflow an int. At 1440 x 900,
        // rgba8 adds 5,184,000 bytes, and an r32Uint scratch as much again.
        g.textureBytes += std::int64_t(size_.width()) * size_.height() * f.bytesPerPixel;
        return texture;
    };
    g.colour = makeTexture(recipe_.pipeline->format);
    if (recipe_.scratch)
        g.scratch = makeTexture(recipe_.scratch->format);
    auto makeFramebuffer = [&](GLuint texture) {
        GLuint framebuffer = 0;
        gl.glGenFramebuffers(1, &framebuffer);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return std::pair {framebuffer, complete};
    };
    bool complete = false;
    std::tie(g.framebuffer, complete) = makeFramebuffer(g.colour);
    if (complete && g.scratch)
        std::tie(g.scratchFramebuffer, complete) = makeFramebuffer(g.scratch);
    // Reported before the completeness check, because releaseGL takes the same number off again on
    // the failure path.
    gpu_.noteAllocated(g.textureBytes);
    if (!complete)
        return fail();

    auto* window = new ShaderWindow;
    window->onUpdate = [this] { renderFrame(); };
    window->resize(int(std::lround(points[0])), int(std::lround(points[1])));
    g.window = window;
    // The container takes ownership of the window, so the surface keeps a plain pointer to it and
    // deletes only the view.
    QWidget* view = QWidget::createWindowContainer(window);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    view->resize(window->size());
    view_ = view;
    return true;
}

ShaderEffectSurface::~ShaderEffectSurface()
{
    // The link goes first, so no callback can ask for another update while the rest is taken down.
    link_.reset();
    if (gl_->window)
        gl_->window->onUpdate = nullptr;
    releaseGL();
    // Until a window takes the view it is ours.
    if (view_ && !view_->parent())
        delete view_.data();
}

void ShaderEffectSurface::releaseGL()
{
    Private& g = *gl_;
    if (!g.context)
        return;
    // GL deletes act on the current context, and the frames are dropped inside the same stretch,
    // before the context itself goes.
    if (g.context->makeCurrent(gpu_.offscreenSurface())) {
        frames_.reset();
        if (g.gl) {
            g.gl->glDeleteFramebuffers(1, &g.framebuffer);
            g.gl->glDeleteFramebuffers(1, &g.scratchFramebuffer);
            g.gl->glDeleteTextures(1, &g.colour);
            g.gl->glDeleteTextures(1, &g.scratch);
            g.gl->glDeleteVertexArrays(1, &g.vertexArray);
        }
        gpu_.noteAllocated(-g.textureBytes);
        g.context->doneCurrent();
    }
    // Zeroes the ids and the byte count and destroys the context, so a second call returns early.
    // The window pointer is kept, as the window belongs to the view.
    g = Private {nullptr, g.window};
}

QWindow* ShaderEffectSurface::window() const { return gl_->window; }

double ShaderEffectSurface::screenHeadroom(std::uint32_t) { return 1; }

void ShaderEffectSurface::start()
{
    // A tick draws nothing itself: it requests an update, and the window's event then calls
    // renderFrame. While the window is not exposed, ticks are dropped.
    link_ = std::make_unique<FrameLink>(timing_.schedule, timing_.clock, [this] {
        if (gl_->window && gl_->window->isExposed())
            gl_->window->requestUpdate();
    });
    link_->setRange(FrameRateRange::forFps(recipe_.quality.fps));
    lastCallback_.reset();
    pacer_ = EffectPacer::make(recipe_.name, recipe_.quality.fps);
    // Each run reports its own figures: a gap between runs is no frame time.
    drawn_ = 0;
    firstFrameAt_.reset();
    lateCallbacks_ = 0;
    worstGap_ = {0, 0};
    worstEncodeMS_ = 0;
    link_->start();
}

// The share of a frame's time the GPU spends: 4 ms recent at 60 fps is 4 / 1000 * 60 = 0.24. Fewer
// than 60 measured frames are too few to judge by and read as idle.
FrameLoad ShaderEffectSurface::currentLoad() const
{
    const EffectFrameStats stats = frames_->stats()->read();
    if (stats.frames < 60)
        return FrameLoad::idle();
    const double fps = pacer_ ? pacer_->current : recipe_.quality.fps;
    return {stats.recent / 1000 * fps, frames_->recentlySkipped()};
}

void ShaderEffectSurface::renderFrame()
{
    // An update asked for just before stop() still arrives: it draws nothing.
    if (!frames_ || !clock_ || !link_)
        return;
    const FocusClock& host = *timing_.clock;
    const Duration now = host.now();
    // A call is late when it comes more than one and a half frame times after the last: at 60 fps,
    // beyond 25 ms. This is checked before the pacer updates, so the wait is measured against the
    // rate that applied during it.
    if (lastCallback_ && pacer_ && pacer_->current >= 1
        && (now - *lastCallback_).toSeconds() > 1.5 / pacer_->current) {
        lateCallbacks_ += 1;
        const double gap = (now - *lastCallback_).toSeconds() * 1000;
        if (gap > worstGap_.first)
            worstGap_ = {gap, host.date().secondsSince(clock_->start())};
    }
    // Set before any of the early returns below, so a frame the GPU had no room for doesn't make
    // the next call look late.
    lastCallback_ = now;
    if (pacer_ && link_)
        pacer_->update(*link_, *clock_, host.date());

    Private& g = *gl_;
    const bool onWindow = g.window && g.window->isExposed();
    // Without an exposed window the frame is still drawn into the texture, where readDrawable can
    // fetch it; it is just not shown.
    if (!g.context->makeCurrent(onWindow ? static_cast<QSurface*>(g.window) : gpu_.offscreenSurface()))
        return;
    auto begun = frames_->beginFrame();
    if (!begun)
        return;

    const WallDate date = host.date();
    ShaderFrame frame;
    // A clock whose start lies ahead of now gives a negative difference, which is held at 0.
    frame.time = std::max(0.0, date.secondsSince(clock_->start()));
    if (const auto& leaving = clock_->leaving()) {
        frame.leaving = std::max(0.0, date.secondsSince(leaving->start));
        frame.leavingDuration = leaving->duration;
    }
    frame.size = size_;
    frame.pixelsPerPoint = pixelsPerPoint_;
    frame.headroom = headroom_;
    frame.drawable = g.framebuffer;
    frame.load = currentLoad();
    lastFrame_ = frame;

    // A frame given up is still committed, to close what beginFrame opened, but it is neither
    // swapped nor counted in drawn_.
    if (!encodePasses(frame, *begun)) {
        frames_->commit(begun->number);
        return;
    }
    frames_->commit(begun->number);
    if (onWindow)
        g.context->swapBuffers(g.window);
    drawn_ += 1;
    const Duration done = host.now();
    // Counts from the top of the call to after the swap, so time spent waiting in swapBuffers is
    // included.
    worstEncodeMS_ = std::max(worstEncodeMS_, (done - now).toSeconds() * 1000);
    if (!firstFrameAt_) {
        firstFrameAt_ = done;
        qCInfo(Log::effects(), "%s first frame %ld ms after it was asked for", recipe_.name.c_str(),
            long(date.secondsSince(clock_->requested()) * 1000));
        gpu_.logMemory("at its first frame", recipe_.name);
        Log::markFirstFrame(recipe_.name);
    }
}

// Runs the recipe's steps in a fixed order: own passes, draw (which fills the table), scratch,
// under, triangle, over, then the copy to the window. Returns false when tryPasses gives up or the
// framebuffer is incomplete, before anything reaches the window.
bool ShaderEffectSurface::encodePasses(const ShaderFrame& frame, EffectFrame& begun)
{
    Private& g = *gl_;
    QOpenGLFunctions_3_3_Core& gl = *g.gl;
    EffectArgumentTable& table = frames_->table();
    if (recipe_.passes)
        recipe_.passes(frame, begun, table);
    if (recipe_.tryPasses && !recipe_.tryPasses(frame, begun, table)) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    recipe_.draw(frame, begun, table);

    gl.glViewport(0, 0, size_.width(), size_.height());
    // The scissor test would also cut the clears and the final blit, not just the triangle.
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glBindVertexArray(g.vertexArray);
    if (recipe_.scratch) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, g.scratchFramebuffer);
        // Clears obey the colour mask, so a mask left by an earlier pass would leave channels
        // uncleared.
        gl.glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const double v = recipe_.scratch->startsAs;
        // An unsigned integer target must be cleared with the uiv call; the float one gives
        // undefined results. A negative startsAs becomes 0.
        if (recipe_.scratch->format == EffectPixelFormat::r32Uint) {
            const GLuint value = GLuint(std::max(0.0, v));
            const GLuint clear[4] = {value, value, value, value};
            gl.glClearBufferuiv(GL_COLOR, 0, clear);
        } else {
            const GLfloat clear[4] = {GLfloat(v), GLfloat(v), GLfloat(v), GLfloat(v)};
            gl.glClearBufferfv(GL_COLOR, 0, clear);
        }
        // Not bound while it is drawn into: that would be a feedback loop.
        const int unit = recipe_.scratch->textureIndex;
        table.setTexture(0, unit);
        if (recipe_.scratch->draw) {
            table.apply(gl);
            gl.glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            gl.glBindTexture(GL_TEXTURE_2D, 0);
            gl.glActiveTexture(GL_TEXTURE0);
            recipe_.scratch->draw(frame, begun, table);
        }
        // Back in the table now that drawing into it is over, so the next apply binds it for the
        // main pass to read.
        table.setTexture(g.scratch, recipe_.scratch->textureIndex);
    }

    gl.glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glBindVertexArray(0);
        return false;
    }
    gl.glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (recipe_.under) {
        const GLfloat clear[4] = {0, 0, 0, 0};
        gl.glClearBufferfv(GL_COLOR, 0, clear);
    }
    table.apply(gl);
    if (recipe_.under)
        recipe_.under(frame, begun, table);
    // Applied a second time because `under` is handed the table and may have changed it or the
    // bindings.
    table.apply(gl);
    recipe_.pipeline->use(gl);
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    recipe_.pipeline->program->release();
    // Keeps any blending the main pipeline turned on from carrying over into `over`.
    gl.glDisablei(GL_BLEND, 0);
    if (recipe_.over)
        recipe_.over(frame, begun, table);
    gl.glBindVertexArray(0);

    // Scaled up to the window, as a layer would.
    if (g.window && QOpenGLContext::currentContext()->surface() == g.window) {
        const QSize target = g.window->size() * g.window->devicePixelRatio();
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, g.framebuffer);
        gl.glReadBuffer(GL_COLOR_ATTACHMENT0);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.context->defaultFramebufferObject());
        // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the scaling, as
        // with a render scale below 1.
        gl.glBlitFramebuffer(0, 0, size_.width(), size_.height(), 0, 0, target.width(), target.height(),
            GL_COLOR_BUFFER_BIT, target == size_ ? GL_NEAREST : GL_LINEAR);
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void ShaderEffectSurface::stop()
{
    link_.reset();
    // A rate needs at least one interval between frames, so runs of fewer than two frames log
    // nothing.
    if (!firstFrameAt_ || drawn_ < 2)
        return;
    const double elapsed = std::max(0.001, (timing_.clock->now() - *firstFrameAt_).toSeconds());
    // Frames after the first, over the time since it: 121 frames in 2 s are 120 / 2 = 60 fps. The
    // floor on elapsed avoids dividing by zero.
    const long fps = std::lround((drawn_ - 1) / elapsed);
    // Collects GPU timings that are ready before the figures are read, which needs the context
    // current.
    if (gl_->context && gl_->context->makeCurrent(gpu_.offscreenSurface()))
        frames_->poll();
    const EffectFrameStats stats = frames_->stats()->read();
    const double mean = stats.frames < 1 ? 0 : stats.total / stats.frames;
    if (recipe_.logStats) {
        recipe_.logStats(long(drawn_), fps, mean, stats.worst, long(frames_->skipped()));
        return;
    }
    qCInfo(Log::effects(),
        "%s drew %ld frames, %ld fps, GPU %.*f ms a frame (slowest %.*f ms), %ld skipped; main thread: %ld late "
        "calls (the longest wait %ld ms, %ld s in), slowest frame to record %.*f ms",
        recipe_.name.c_str(), long(drawn_), fps, 2, mean, 2, stats.worst, long(frames_->skipped()),
        long(lateCallbacks_), long(std::lround(worstGap_.first)), long(std::lround(worstGap_.second)), 2,
        worstEncodeMS_);
}

QImage ShaderEffectSurface::readDrawable()
{
    Private& g = *gl_;
    if (!g.context || !g.context->makeCurrent(gpu_.offscreenSurface()))
        return {};
    QImage image(size_, QImage::Format_RGBA8888_Premultiplied);
    g.gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, g.framebuffer);
    g.gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Matches QImage, whose rows start on 4-byte boundaries.
    g.gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    g.gl->glReadPixels(0, 0, size_.width(), size_.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    g.gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL returns the bottom row first and QImage stores the top row first, so the picture is
    // flipped.
    return image.mirrored();
}

} // namespace quillet
