/*
 * Draws the glyph bitmaps on a pool thread, or on the caller's when a surface can't wait, then
 * turns them into two array textures and four pipelines on the shared GPU context. Both routes end
 * in finish, which builds once, marks the kit built and runs the waiting callbacks. The kit counts
 * as built even when the GPU refused something, so users must check for a texture name of 0 or a
 * null pipeline.
 */
#include "effects/coderain/code_rain_kit.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QThreadPool>

#include <cmath>
#include <mutex>
#include <set>
#include <string>

#include "core/code_rain.h"
#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

CodeRainKit& CodeRainKit::shared()
{
    // Never released: surfaces drawing at exit still hold its texture.
    static CodeRainKit* const kit = new CodeRainKit(EffectGPU::shared(), CodeRainFonts::standard());
    return *kit;
}

CodeRainKit::CodeRainKit(EffectGPU* gpu, CodeRainFonts fonts) : gpu_(gpu), fonts_(std::move(fonts)) {}

CodeRainKit::~CodeRainKit()
{
    *alive_ = false;
    // Deleting needs the textures' own context current. glDeleteTextures ignores the name 0, so
    // one call also serves when just one texture was made.
    if ((texture_ || nearTexture_) && gpu_ && gpu_->makeCurrent()) {
        auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(gpu_->context());
        const GLuint names[2] = {texture_, nearTexture_};
        gl->glDeleteTextures(2, names);
    }
}

void CodeRainKit::logMissing(const std::vector<std::string>& characters)
{
    static std::mutex lock;
    static std::set<std::string> logged;
    for (const std::string& c : characters) {
        {
            std::lock_guard<std::mutex> hold(lock);
            // insert reports false for a character that this or an earlier call has logged. The
            // lock covers the set alone, not the logging.
            if (!logged.insert(c).second)
                continue;
        }
        qCWarning(Log::effects(), "Code rain: no font draws %s", c.c_str());
    }
}

void CodeRainKit::prepare(std::function<void()> ready)
{
    if (built_) {
        if (ready)
            ready();
        return;
    }
    if (ready)
        waiting_.push_back(std::move(ready));
    // The callback is queued by now, so the drawing under way will serve it too when it finishes.
    if (drawing_)
        return;
    drawing_ = true;
    // The kit may be gone before the worker ends. The weak pointer expires with it, and it is
    // tested on the main thread, where the kit is also destroyed, so the kit can't vanish between
    // the test and the call.
    std::weak_ptr<bool> alive = alive_;
    CodeRainKit* self = this;
    // The worker draws from its own copy and never reads the kit's members.
    const CodeRainFonts fonts = fonts_;
    QThreadPool::globalInstance()->start([alive, self, fonts] {
        auto bitmaps = std::make_shared<CodeRainGlyphBitmaps>(CodeRainGlyphBitmaps::build(fonts));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, self, bitmaps] {
                if (alive.lock())
                    self->finish(std::move(*bitmaps));
            },
            Qt::QueuedConnection);
    });
}

void CodeRainKit::buildNow()
{
    if (built_)
        return;
    // A preparation still drawing finishes into a kit that is already built.
    finish(CodeRainGlyphBitmaps::build(fonts_));
}

void CodeRainKit::finish(CodeRainGlyphBitmaps bitmaps)
{
    drawing_ = false;
    // When buildNow overtook a worker, the worker's bitmaps are dropped here, so texture names
    // already handed out stay valid.
    if (!built_) {
        logMissing(bitmaps.missing);
        bitmaps_ = std::move(bitmaps);
        makeGPUObjects();
        built_ = true;
    }
    // The list is emptied before anything runs: a callback may call prepare again, which finds
    // built_ set and runs its argument at once.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& ready : waiting)
        ready();
}

namespace {

// Mipmapped, each level's nearest, linear within it; repeating, as the
// streaks sample at their cells' positions.
void setGlyphSampling(QOpenGLFunctions_3_3_Core& gl)
{
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BASE_LEVEL, 0);
    // The levels stop at 8 pixels rather than 1. Without this limit GL would expect the rest of
    // the chain and treat the texture as incomplete.
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, CodeRainGlyph::levelCount - 1);
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

} // namespace

// Mixes each glyph's sharp and blurred bitmaps on the CPU, once per near plane. Glyph n of the
// k-th near plane, both from 0, lands in slice k * 53 + n, so glyph 5 of the second plane is slice
// 58. Needs bitmaps_ filled and the GPU context current.
void CodeRainKit::makeNearTexture(QOpenGLFunctions_3_3_Core& gl)
{
    std::vector<double> softness;
    // Just the band and softness are read, so a 1 by 1 screen will do.
    for (const auto& plane : CodeRain::planes(1, 1))
        if (plane.band == CodeRain::Plane::Band::near)
            softness.push_back(plane.softness);
    const int glyphs = CodeRainGlyph::count;
    const int slices = glyphs * int(softness.size());
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::int64_t bytes = 0;
    CodeRainGlyph::InkBox ink;
    for (int level = 0; level < CodeRainGlyph::levelCount; ++level) {
        const std::size_t area = std::size_t(CodeRainGlyph::sizeOf(level) * CodeRainGlyph::sizeOf(level));
        std::vector<std::uint8_t> layers;
        layers.reserve(area * std::size_t(slices));
        for (const double soft : softness)
            for (int n = 0; n < glyphs; ++n) {
                const auto& sharp = bitmaps_->slices[std::size_t(n)][std::size_t(level)];
                const auto& blurred = bitmaps_->slices[std::size_t(n + glyphs)][std::size_t(level)];
                // A softness of 0.25 with sharp 200 and blurred 100 gives 150 + 25 = 175.
                for (std::size_t i = 0; i < area; ++i)
                    layers.push_back(std::uint8_t(std::lround((1 - soft) * sharp[i] + soft * blurred[i])));
            }
        const int s = CodeRainGlyph::sizeOf(level);
        // A streak may sample any level, so the box must cover the ink of them all, not just the
        // sharpest.
        ink = ink.united(CodeRainGlyph::inkBox(layers, s, slices));
        gl.glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_R8, s, s, slices, 0, GL_RED, GL_UNSIGNED_BYTE, layers.data());
        bytes += std::int64_t(layers.size());
    }
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    setGlyphSampling(gl);
    if (gl.glGetError() != GL_NO_ERROR) {
        gl.glDeleteTextures(1, &texture);
        texture = 0;
        qCWarning(Log::effects(), "Couldn't build %s: %s", "Code rain near letters", "the array texture was refused");
    } else {
        gpu_->noteAllocated(bytes);
    }
    nearTexture_ = texture;
    nearInk_ = ink;
}

void CodeRainKit::makeGPUObjects()
{
    if (!gpu_ || !bitmaps_)
        return;
    // The caller may be in the middle of its own GL work, so its context and surface are
    // remembered and made current again at the end.
    QOpenGLContext* before = QOpenGLContext::currentContext();
    QSurface* surface = before ? before->surface() : nullptr;
    if (!gpu_->makeCurrent())
        return;
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(gpu_->context());
    // Clears errors left by earlier calls, which the check after the upload would otherwise blame
    // on this texture.
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::int64_t bytes = 0;
    for (int level = 0; level < CodeRainGlyph::levelCount; ++level) {
        const int s = CodeRainGlyph::sizeOf(level);
        std::vector<std::uint8_t> layers;
        layers.reserve(std::size_t(s * s * CodeRainGlyph::sliceCount));
        // The bitmaps are stored by slice, then level, while GL takes one level of all slices at a
        // time.
        for (const auto& slice : bitmaps_->slices)
            layers.insert(layers.end(), slice[std::size_t(level)].begin(), slice[std::size_t(level)].end());
        gl->glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_R8, s, s, CodeRainGlyph::sliceCount, 0, GL_RED,
            GL_UNSIGNED_BYTE, layers.data());
        // Over the four levels, 106 slices come to 106 * (4096 + 1024 + 256 + 64) = 576,640 bytes.
        bytes += std::int64_t(layers.size());
    }
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    setGlyphSampling(*gl);
    if (gl->glGetError() != GL_NO_ERROR) {
        gl->glDeleteTextures(1, &texture);
        texture = 0;
        qCWarning(Log::effects(), "Couldn't build %s: %s", "Code rain letters", "the array texture was refused");
    } else {
        gpu_->noteAllocated(bytes);
    }
    texture_ = texture;
    makeNearTexture(*gl);
    // Drawn beneath what the target already holds; the surface sets the fade through the blend
    // colour before drawing.
    main_ = gpu_->makeRenderPipeline("effectVertex", "codeRainFragment", EffectPixelFormat::rgba16Float,
        EffectBlend::underFaded);
    far_ = gpu_->makeRenderPipeline("effectVertex", "codeRainFarFragment", EffectPixelFormat::rgba8,
        EffectBlend::none);
    streak_ = gpu_->makeRenderPipeline("codeRainStreakVertex", "codeRainStreakFragment", EffectPixelFormat::rgba8,
        EffectBlend::over);
    blur_ = gpu_->makeRenderPipeline("effectVertex", "codeRainBlurFragment", EffectPixelFormat::rgba8,
        EffectBlend::none);
    if (before && surface)
        before->makeCurrent(surface);
}

} // namespace quillet
