/*
 * Draws a fragment function into an offscreen framebuffer and reads it back as a QImage. render()
 * makes the GPU's context current for its scope, picks a program and a target from the kept ones,
 * lets the caller's set-up bind its data through Pass, then draws one triangle. Targets and
 * textures sit in short lists ordered by use that clear() empties, while programs stay until the
 * object goes. The GL names belong to the GPU's context, so creating and deleting them needs that
 * context current.
 */
#include "previews/preview_gl.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <cmath>

#include "effects/effect_gpu.h"
#include "effects/effect_pipeline.h"
#include "platform/log.h"

namespace quillet {

namespace {

// Lets dropKept() reach the shared instance without creating one; it stays null until shared() has
// succeeded.
PreviewGL* madeShared = nullptr;

QOpenGLFunctions_3_3_Core* functionsOf(QOpenGLContext* context)
{
    return context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
}

// Errors stay queued in the context, so older ones would be blamed on the next draw. The limit of
// 16 ends the loop even if glGetError keeps reporting.
void drainErrors(QOpenGLFunctions_3_3_Core& gl)
{
    for (int i = 0; i < 16 && gl.glGetError() != GL_NO_ERROR; ++i) {
    }
}

// The GPU's context current for one scope; whatever was current before
// comes back after it.
class Current {
public:
    explicit Current(EffectGPU& gpu)
        : gpu_(gpu), before_(QOpenGLContext::currentContext()), surface_(before_ ? before_->surface() : nullptr)
    {
        // Context and surface must both match for the switch to be skipped; the destructor then
        // has nothing to restore. This makes nested scopes cheap.
        ours_ = before_ == gpu.context() && surface_ == static_cast<QSurface*>(gpu.offscreenSurface());
        made_ = ours_ || gpu.makeCurrent();
    }
    ~Current()
    {
        // With nothing current before, the GPU's context simply stays current.
        if (!ours_ && before_ && surface_)
            before_->makeCurrent(surface_);
    }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

    bool made() const { return made_; }
    QOpenGLFunctions_3_3_Core* gl() const { return made_ ? functionsOf(gpu_.context()) : nullptr; }

private:
    EffectGPU& gpu_;
    QOpenGLContext* before_;
    QSurface* surface_;
    bool ours_ = false;
    bool made_ = false;
};

} // namespace

void PreviewGL::Pass::record(const void* bytes, std::size_t count) { owner_.bindRecord(bytes, count); }

bool PreviewGL::Pass::texture(const QString& key, const std::function<QImage()>& make)
{
    return owner_.bindTexture(key, make);
}

std::optional<QSize> PreviewGL::pixelsOf(QSizeF picture, qreal dpr)
{
    const double w = picture.width() * dpr;
    const double h = picture.height() * dpr;
    // The range test precedes the cast, since converting an out-of-range double to int is
    // undefined. A side of 100.2 points at ratio 1.5 is 150.3, which becomes 151 pixels.
    if (!std::isfinite(w) || !std::isfinite(h) || !(w >= 1) || !(h >= 1) || w > kLargest || h > kLargest)
        return std::nullopt;
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

PreviewGL* PreviewGL::shared()
{
    // Never released, like the GPU it draws on.
    static PreviewGL* const instance = [] {
        // A static's initialiser runs once, so a failed make() is logged once and null remains the
        // answer for the run.
        auto gl = make(EffectGPU::shared());
        if (!gl)
            qCInfo(Log::effects(), "Settings previews: no GPU; the ripple and fog pictures show the desktop only");
        madeShared = gl.get();
        return gl.release();
    }();
    return instance;
}

void PreviewGL::dropKept()
{
    if (madeShared)
        madeShared->clear();
}

std::unique_ptr<PreviewGL> PreviewGL::make(EffectGPU* gpu)
{
    if (!gpu)
        return nullptr;
    Current current(*gpu);
    QOpenGLFunctions_3_3_Core* gl = current.gl();
    if (!gl)
        return nullptr;
    std::unique_ptr<PreviewGL> out(new PreviewGL(*gpu));
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &out->maxSize_);
    gl->glGenVertexArrays(1, &out->vertexArray_);
    gl->glGenBuffers(1, &out->recordBuffer_);
    // On this return the destructor of `out` deletes whatever was made. `out` is destroyed before
    // `current`, so the context is still there for it, and GL ignores names that are 0.
    if (out->vertexArray_ == 0 || out->recordBuffer_ == 0 || out->maxSize_ < 1)
        return nullptr;
    return out;
}

PreviewGL::PreviewGL(EffectGPU& gpu) : gpu_(gpu) {}

PreviewGL::~PreviewGL()
{
    if (madeShared == this)
        madeShared = nullptr;
    Current current(gpu_);
    QOpenGLFunctions_3_3_Core* gl = current.gl();
    if (!gl)
        return;
    release();
    gl->glDeleteVertexArrays(1, &vertexArray_);
    gl->glDeleteBuffers(1, &recordBuffer_);
    // Emptied here because the members' own destruction comes after `current` has handed the
    // context back.
    pipelines_.clear();
}

void PreviewGL::clear()
{
    // With nothing kept, the context switch is spared.
    if (targets_.empty() && textures_.empty())
        return;
    Current current(gpu_);
    if (current.made())
        release();
}

// Framebuffers free themselves with their unique_ptr, but texture names are plain integers and
// need an explicit delete.
void PreviewGL::release()
{
    targets_.clear();
    if (QOpenGLFunctions_3_3_Core* gl = functionsOf(gpu_.context()))
        for (const Texture& t : textures_)
            gl->glDeleteTextures(1, &t.name);
    textures_.clear();
}

const EffectPipeline* PreviewGL::pipeline(std::string_view fragment)
{
    // The map's std::less<> compares a string_view directly, so a std::string is built just for an
    // insert.
    auto found = pipelines_.find(fragment);
    if (found == pipelines_.end()) {
        // A failed build is kept as none: it is logged once and not tried again.
        auto built = gpu_.makeRenderPipeline("effectVertex", fragment, EffectPixelFormat::rgba8, EffectBlend::none);
        found = pipelines_.emplace(std::string(fragment), std::move(built)).first;
    }
    return found->second.get();
}

QOpenGLFramebufferObject* PreviewGL::target(QSize pixels)
{
    for (auto it = targets_.begin(); it != targets_.end(); ++it) {
        // The size must match exactly, because render() reads the whole target back as the
        // picture.
        if ((*it)->size() == pixels) {
            targets_.splice(targets_.begin(), targets_, it);
            return targets_.front().get();
        }
    }
    auto made = std::make_unique<QOpenGLFramebufferObject>(
        pixels, QOpenGLFramebufferObject::NoAttachment, GL_TEXTURE_2D, GL_RGBA8);
    if (!made->isValid())
        return nullptr;
    targets_.push_front(std::move(made));
    // The new target is at the front, so trimming the tail to kKeptSizes cannot drop the one
    // returned below.
    while (targets_.size() > kKeptSizes)
        targets_.pop_back();
    return targets_.front().get();
}

void PreviewGL::bindRecord(const void* bytes, std::size_t count)
{
    QOpenGLFunctions_3_3_Core* gl = functionsOf(gpu_.context());
    if (!gl)
        return;
    gl->glBindBuffer(GL_UNIFORM_BUFFER, recordBuffer_);
    // A record as long as the last one reuses the buffer's storage; a different length reallocates
    // it. The length starts at 0, so the first non-empty record allocates.
    if (count == recordLength_) {
        gl->glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(count), bytes);
    } else {
        gl->glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(count), bytes, GL_DYNAMIC_DRAW);
        recordLength_ = count;
    }
    gl->glBindBuffer(GL_UNIFORM_BUFFER, 0);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, recordBuffer_);
}

bool PreviewGL::bindTexture(const QString& key, const std::function<QImage()>& make)
{
    QOpenGLFunctions_3_3_Core* gl = functionsOf(gpu_.context());
    if (!gl)
        return false;
    // The key alone decides a hit and `make` is then not called, so changed contents need a new
    // key.
    auto found = std::find_if(textures_.begin(), textures_.end(), [&](const Texture& t) { return t.key == key; });
    if (found != textures_.end()) {
        textures_.splice(textures_.begin(), textures_, found);
    } else {
        // This format stores bytes in R, G, B, A order on any endianness, which is what GL_RGBA
        // with GL_UNSIGNED_BYTE reads.
        const QImage image = make ? make().convertToFormat(QImage::Format_RGBA8888_Premultiplied) : QImage();
        if (image.isNull() || image.width() > maxSize_ || image.height() > maxSize_)
            return false;
        GLuint name = 0;
        gl->glGenTextures(1, &name);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, name);
        // GL's default minifying filter expects mipmaps; with none uploaded, the texture would be
        // incomplete without this line.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // GL counts the row length in pixels, hence the division by 4 bytes. It is context state,
        // so it goes back to 0 after the upload, or later uploads would inherit it.
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, int(image.bytesPerLine() / 4));
        // Rows go up as the image's go down: texture row 0 is the picture's top.
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
            image.constBits());
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        if (gl->glGetError() != GL_NO_ERROR) {
            gl->glBindTexture(GL_TEXTURE_2D, 0);
            gl->glDeleteTextures(1, &name);
            return false;
        }
        ++uploads_;
        textures_.push_front({key, name});
        while (textures_.size() > kKeptTextures) {
            gl->glDeleteTextures(1, &textures_.back().name);
            textures_.pop_back();
        }
    }
    // Found or freshly uploaded, the wanted texture is now at the front of the list.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, textures_.front().name);
    return true;
}

QImage PreviewGL::render(std::string_view fragment, QSize pixels, const SetUp& setUp)
{
    // An empty target is incomplete: no GL call at all for one.
    if (pixels.width() < 1 || pixels.height() < 1)
        return {};
    Current current(gpu_);
    QOpenGLFunctions_3_3_Core* gl = current.gl();
    if (!gl || pixels.width() > maxSize_ || pixels.height() > maxSize_)
        return {};
    const EffectPipeline* pipe = pipeline(fragment);
    if (!pipe)
        return {};
    drainErrors(*gl);
    QOpenGLFramebufferObject* fbo = target(pixels);
    if (!fbo || !fbo->bind())
        return {};
    gl->glViewport(0, 0, pixels.width(), pixels.height());
    pipe->use(*gl);
    Pass pass(*gl, *pipe->program, *this);
    // No set-up counts as ready. One that returns false skips the draw, but the unbinding below
    // still runs.
    const bool ready = !setUp || setUp(pass);
    if (ready) {
        // A core profile refuses to draw without a bound vertex array, even though no attributes
        // are set up on this one.
        gl->glBindVertexArray(vertexArray_);
        gl->glDrawArrays(GL_TRIANGLES, 0, 3);
        gl->glBindVertexArray(0);
        ++renders_;
    }
    pipe->program->release();
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    const bool drawn = ready && gl->glGetError() == GL_NO_ERROR;
    // The argument flips the rows, as GL reads from the bottom up and a QImage starts at the top.
    QImage out = drawn ? fbo->toImage(true) : QImage();
    QOpenGLFramebufferObject::bindDefault();
    if (out.isNull())
        return {};
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace quillet
