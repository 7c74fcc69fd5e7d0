/*
 * Draws one screen's fog in three steps: a march into a small grid, a resolve that blends it with
 * the previous frame's history, and a composite that the surface draws itself. make allocates the
 * textures and, given a photo, makePhoto fills its blur pyramid. In each frame passes must run
 * before bindComposite, which reads the uniforms and the drawn_ count that passes leaves behind.
 * The textures last as long as the renderer, while framebuffers are made for whichever context is
 * drawing.
 */
#include "effects/cloudyfog/cloudy_fog_renderer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>

#include "effects/cloudyfog/cloudy_fog_gpu.h"
#include "effects/cloudyfog/cloudy_fog_noise.h"
#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

namespace {

// Indexes into textures_. The order matters: the history targets are reached as historyA + 0 or 1,
// and makePhoto deletes the photo and the pyramid as two neighbours.
enum Texture { marchTexture, depthTexture, historyA, historyB, photoTexture, pyramidTexture, layerTexture };

QOpenGLFunctions_3_3_Core& currentGL()
{
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
}

void clearErrors(QOpenGLFunctions_3_3_Core& gl)
{
    while (gl.glGetError() != GL_NO_ERROR) {
    }
}

// A 2D texture with linear filtering clamped at its edges.
GLuint makeTexture(QOpenGLFunctions_3_3_Core& gl, GLenum internal, int width, int height, GLenum format, GLenum type,
    const void* pixels = nullptr, int levels = 1)
{
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit a texture with fewer levels than a full chain would count as incomplete
    // when sampled with mipmaps.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // Only level 0 takes the pixels; the rest are allocated empty for the caller to draw into.
    // Sides halve but stop at 1, so 8 x 2 goes on as 4 x 1 and 2 x 1.
    for (int level = 0; level < levels; ++level) {
        gl.glTexImage2D(GL_TEXTURE_2D, level, GLint(internal), std::max(1, width >> level),
            std::max(1, height >> level), 0, format, type, level == 0 ? pixels : nullptr);
    }
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

QImage asBGRA(const QImage& photo)
{
    // Both formats already hold 32 bits a pixel in the order the upload names, so the image is
    // handed back without converting its pixels.
    if (photo.format() == QImage::Format_RGB32 || photo.format() == QImage::Format_ARGB32)
        return photo;
    return photo.convertToFormat(QImage::Format_RGB32);
}

} // namespace

std::unique_ptr<CloudyFogRenderer> CloudyFogRenderer::make(CloudyFogGPU& gpu, std::shared_ptr<CloudyFogNoise> noise,
    const QImage& photo, bool still, QSize pixels)
{
    if (!noise || pixels.isEmpty() || !gpu.base().makeCurrent())
        return nullptr;
    std::unique_ptr<CloudyFogRenderer> r(new CloudyFogRenderer(gpu));
    r->noise_ = std::move(noise);
    // A copy of the pipeline, because bindComposite swaps its program each frame and the one in
    // gpu is shared by the other renderers.
    r->composite_ = std::make_shared<EffectPipeline>(*gpu.composite);
    r->still_ = still;
    r->pixels_ = pixels;
    r->march_ = CloudyFog::marchSize(pixels.width(), pixels.height(), gpu.quality().scale);
    r->steps_ = gpu.quality().steps;
    r->fps_ = gpu.quality().fps;

    auto& gl = currentGL();
    clearErrors(gl);
    const int w = r->march_.width, h = r->march_.height;
    r->textures_[marchTexture] = makeTexture(gl, GL_RGBA16F, w, h, GL_RGBA, GL_HALF_FLOAT);
    r->textures_[depthTexture] = makeTexture(gl, GL_R16F, w, h, GL_RED, GL_HALF_FLOAT);
    r->textures_[historyA] = makeTexture(gl, GL_RGBA16F, w, h, GL_RGBA, GL_HALF_FLOAT);
    r->textures_[historyB] = makeTexture(gl, GL_RGBA16F, w, h, GL_RGBA, GL_HALF_FLOAT);
    r->textures_[layerTexture] = makeTexture(gl, GL_RGBA16F, w, h, GL_RGBA, GL_HALF_FLOAT);
    // Four RGBA16F targets of 8 bytes a texel and one R16F of 2 make 34 bytes: a grid of 480 x 270
    // takes 4406400.
    r->bytes_ = std::int64_t(w) * h * (8 * 4 + 2);
    if (gl.glGetError() != GL_NO_ERROR)
        return nullptr;
    if (!photo.isNull() && r->makePhoto(photo)) {
        r->hasPhoto_ = true;
    } else {
        // makePhoto leaves both of its slots at 0 when it fails, so a photo that can't be uploaded
        // ends here like a null one. Single transparent texels stand in, which gives the later
        // passes real textures to bind.
        const GLuint clear = 0;
        r->textures_[photoTexture] = makeTexture(gl, GL_SRGB8_ALPHA8, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &clear);
        const GLushort none[4] = {0, 0, 0, 0};
        r->textures_[pyramidTexture] = makeTexture(gl, GL_RGBA16F, 1, 1, GL_RGBA, GL_HALF_FLOAT, none);
        r->pyramidLevels_ = 1;
        if (gl.glGetError() != GL_NO_ERROR)
            return nullptr;
    }
    gpu.base().noteAllocated(r->bytes_);
    return r;
}

bool CloudyFogRenderer::makePhoto(const QImage& original)
{
    auto& gl = currentGL();
    const QImage photo = asBGRA(original);
    clearErrors(gl);
    // The image's own rows, padding and all.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length counts pixels, not bytes: a photo 100 wide whose rows take 416 bytes gives 104,
    // and the 4 extra pixels are skipped.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(photo.bytesPerLine() / 4));
    textures_[photoTexture] = makeTexture(
        gl, GL_SRGB8_ALPHA8, photo.width(), photo.height(), GL_BGRA, GL_UNSIGNED_BYTE, photo.constBits());
    // Back to packed rows, or later uploads would step through their data with this photo's
    // stride.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (gl.glGetError() != GL_NO_ERROR) {
        qCWarning(Log::effects(), "Cloudy fog couldn't turn the photo into a texture");
        gl.glDeleteTextures(1, &textures_[photoTexture]);
        textures_[photoTexture] = 0;
        return false;
    }
    photoSize_ = photo.size();
    pyramidSize_ = CloudyFog::pyramidSize(photo.width(), photo.height());
    pyramidLevels_ = CloudyFog::pyramidLevels(photo.width(), photo.height());
    const int pw = pyramidSize_.width, ph = pyramidSize_.height;
    textures_[pyramidTexture] = makeTexture(gl, GL_RGBA16F, pw, ph, GL_RGBA, GL_HALF_FLOAT, nullptr, pyramidLevels_);
    // The photo takes 4 bytes a texel and the pyramid 8, with a third more for its smaller levels.
    bytes_ += std::int64_t(photo.width()) * photo.height() * 4 + std::int64_t(pw) * ph * 8 * 4 / 3;

    // Our own 2 x 2 passes level by level: a generated mipmap of a big sRGB
    // texture is a slow path on software GL.
    GLuint framebuffer = 0, vertexArray = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    // A core profile refuses to draw without a vertex array bound, even though no attributes are
    // set up here.
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glBindVertexArray(vertexArray);
    gl.glDisable(GL_SCISSOR_TEST);
    gpu_.pyramid->use(gl);
    gl.glActiveTexture(GL_TEXTURE0);
    bool complete = true;
    // Each level is drawn from the one before it: level 0 from the photo, level 1 from level 0,
    // level 2 from level 1. An incomplete framebuffer ends the loop before anything is drawn into
    // it.
    for (int level = 0; level < pyramidLevels_ && complete; ++level) {
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[pyramidTexture], level);
        complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (level == 0) {
            gl.glBindTexture(GL_TEXTURE_2D, textures_[photoTexture]);
        } else {
            // Only the level above can be read while this one is drawn.
            gl.glBindTexture(GL_TEXTURE_2D, textures_[pyramidTexture]);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level - 1);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        }
        gl.glViewport(0, 0, std::max(1, pw >> level), std::max(1, ph >> level));
        if (complete)
            gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    gl.glBindTexture(GL_TEXTURE_2D, textures_[pyramidTexture]);
    // The loop left the texture narrowed to a single level; the full range has to return before
    // the resolve and the composite sample it.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, pyramidLevels_ - 1);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gpu_.pyramid->program->release();
    gl.glBindVertexArray(0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteVertexArrays(1, &vertexArray);
    gl.glDeleteFramebuffers(1, &framebuffer);
    if (!complete || gl.glGetError() != GL_NO_ERROR) {
        // Takes the photo and the pyramid together. Zeroing the slots keeps the destructor from
        // deleting names that GL may have given out again.
        gl.glDeleteTextures(2, &textures_[photoTexture]);
        textures_[photoTexture] = textures_[pyramidTexture] = 0;
        pyramidLevels_ = 1;
        return false;
    }
    return true;
}

CloudyFogRenderer::~CloudyFogRenderer()
{
    if (!gpu_.base().makeCurrent())
        return;
    auto& gl = currentGL();
    // GL ignores zeros here, so a renderer that make abandoned halfway can be destroyed too.
    gl.glDeleteTextures(7, textures_);
    gpu_.base().noteAllocated(-bytes_);
}

// Framebuffers and vertex arrays are not shared between contexts, even within a share group. They
// are therefore made for the context that is current now and reused until a different one draws.
bool CloudyFogRenderer::makeContextObjects()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == context_ && marchTarget_)
        return true;
    context_ = context;
    auto& gl = currentGL();
    gl.glGenVertexArrays(1, &vertexArray_);
    gl.glGenFramebuffers(1, &marchTarget_);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, marchTarget_);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[marchTexture], 0);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, textures_[depthTexture], 0);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // A framebuffer writes only its first attachment by default, and this setting belongs to each
    // framebuffer, so the history targets below need it as well.
    gl.glDrawBuffers(2, both);
    bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.glGenFramebuffers(2, historyTargets_);
    for (int i = 0; i < 2; ++i) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, historyTargets_[i]);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[historyA + i], 0);
        // Both history targets write the same layer texture. It is redrawn by each resolve and
        // never read as history, so it needs no second copy.
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, textures_[layerTexture], 0);
        gl.glDrawBuffers(2, both);
        complete = complete && gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        marchTarget_ = 0;
    return complete;
}

// Fills the uniforms for this frame, uploads them, then runs the march and the resolve. The march
// must come first because the resolve samples its two outputs.
void CloudyFogRenderer::passes(const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table)
{
    // A still fog holds its clouds at one fixed moment, but the stage below goes by frame.time, so
    // it can still follow the show.
    const double t = still_ ? CloudyFog::kStillTime : frame.time;
    FogUniforms::Inputs in;
    in.t = t;
    in.lastCloudTime = lastCloudTime_;
    in.stage = CloudyFog::stage(frame.time, frame.leaving, still_);
    in.steps = steps_;
    in.frameNumber = begun.number;
    in.drawn = drawn_;
    in.still = still_;
    in.march = march_;
    in.pixelWidth = pixels_.width();
    in.pixelHeight = pixels_.height();
    in.hasPhoto = hasPhoto_;
    in.headroom = frame.headroom;
    in.pyramidLevels = pyramidLevels_;
    in.cover = cover_;
    last_ = FogUniforms::make(in);
    lastCloudTime_ = t;
    auto address = begun.uploads->uploadOne(last_);
    // Leaving here skips the count in drawn_, so the next frame reads the same history texture
    // again.
    if (!address || !makeContextObjects())
        return;
    table.setAddress(*address, 0);

    auto& gl = currentGL();
    // The history textures swap roles: with drawn_ at 0 the resolve reads A and writes B, at 1 it
    // reads B and writes A. Sampling the texture being drawn into would give undefined results.
    const int read = drawn_ % 2, written = (drawn_ + 1) % 2;
    gl.glBindVertexArray(vertexArray_);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glViewport(0, 0, march_.width, march_.height);

    gl.glBindFramebuffer(GL_FRAMEBUFFER, marchTarget_);
    table.setTexture(noise_->base(), 2, GL_TEXTURE_3D);
    table.setTexture(noise_->detail(), 3, GL_TEXTURE_3D);
    table.setTexture(noise_->curl(), 4, GL_TEXTURE_3D);
    table.apply(gl);
    gpu_.march->use(gl);
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);

    gl.glBindFramebuffer(GL_FRAMEBUFFER, historyTargets_[written]);
    // The slots are numbered afresh for the resolve: 2 and 4 held noise volumes during the march
    // and now take 2D textures, and 3 is emptied.
    table.setTexture(textures_[marchTexture], 0);
    table.setTexture(textures_[depthTexture], 1);
    table.setTexture(textures_[historyA + read], 2);
    table.setTexture(0, 3);
    table.setTexture(textures_[pyramidTexture], 4);
    table.apply(gl);
    gpu_.resolve->use(gl);
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    gpu_.resolve->program->release();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glBindVertexArray(0);
    // Counted only after the resolve, which makes drawn_ % 2 the index of the history just
    // written; bindComposite relies on that.
    drawn_ += 1;
}

void CloudyFogRenderer::bindComposite(EffectArgumentTable& table)
{
    const bool melting = last_.rows[16][0] > 0;
    // A missing photo decides first, whatever the cover look says, since the other two programs
    // both draw over a photo.
    const EffectPipeline& chosen
        = !hasPhoto_ ? *gpu_.compositeAlone : melting ? *gpu_.composite : *gpu_.compositeClearCover;
    // The surface holds this same pipeline object through compositePipeline(), so changing its
    // program here is what makes the main pass use it.
    composite_->program = chosen.program;
    // Just written: after `passes` counted the frame. Over a photo the
    // composite needs the fog only as the resolve laid it over the blur.
    table.setTexture(hasPhoto_ ? textures_[layerTexture] : textures_[historyA + drawn_ % 2], 0);
    table.setTexture(textures_[photoTexture], 1);
    table.setTexture(textures_[pyramidTexture], 2);
    table.setTexture(0, 3);
    table.setTexture(0, 4);
}

} // namespace quillet
