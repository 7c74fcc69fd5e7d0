/*
 * Uploads one screen's photo as a GL texture and gives a shader surface a recipe that redraws the
 * screen from it. make() takes the pipeline cached for the GPU, fills the texture, then builds the
 * recipe, whose draw step reads this object's photo, blurred copy and look anew for each frame.
 * That step reaches back through a plain pointer, so the shader surface has to go before the
 * textures do. The photo's bytes are added to the GPU's tally on upload and taken off on release.
 */
#include "effects/realripple/real_ripple_surface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QPointer>

#include <map>
#include <string>

#include "effects/clamped_texture.h"
#include "effects/cover_melt.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "platform/log.h"

namespace quillet {

namespace {

constexpr const char* kVertex = "realRippleVertex";
constexpr const char* kFragment = "realRippleFragment";

// Only when the first attempt gives no pipeline is it built again through EffectGPU::build, whose
// error carries the text for the log. That second result is not used otherwise: the caller still
// gets null.
std::shared_ptr<EffectPipeline> buildPipeline(EffectGPU& gpu)
{
    if (!gpu.library().find(kVertex) || !gpu.library().find(kFragment)) {
        qCWarning(Log::effects(), "Real ripple couldn't load its shader");
        return nullptr;
    }
    auto pipeline = gpu.makeRenderPipeline(kVertex, kFragment, EffectPixelFormat::rgba8, EffectBlend::none);
    if (!pipeline) {
        auto built = EffectGPU::build(kVertex, kFragment, gpu.library(), EffectPixelFormat::rgba8, EffectBlend::none);
        const std::string why = built ? std::string("it did not link") : built.error().describe();
        qCWarning(Log::effects(), "Real ripple couldn't build its pipeline: %s", why.c_str());
    }
    return pipeline;
}

// Built once per GPU, also when it failed, so every screen after the first
// takes the verdict without a line of its own. A GPU is known by its context,
// which goes with it: a later GPU at the same address builds afresh.
std::shared_ptr<EffectPipeline> pipelineOf(EffectGPU& gpu)
{
    struct Built {
        QPointer<QOpenGLContext> context;
        std::shared_ptr<EffectPipeline> pipeline;
    };
    static std::map<const EffectGPU*, Built> built;
    auto found = built.find(&gpu);
    // A null context means the GPU has gone, a different one that its address was taken over.
    // Either entry is stale, and insert_or_assign overwrites it where a plain insert would keep
    // it.
    if (found == built.end() || !found->second.context || found->second.context != gpu.context())
        found = built.insert_or_assign(&gpu, Built {gpu.context(), buildPipeline(gpu)}).first;
    return found->second.pipeline;
}

// 32-bit BGRA bytes (RGB32 on little-endian), whatever the grab gave.
QImage asBGRA(const QImage& photo)
{
    if (photo.format() == QImage::Format_RGB32 || photo.format() == QImage::Format_ARGB32)
        return photo;
    return photo.convertToFormat(QImage::Format_RGB32);
}

} // namespace

std::shared_ptr<RealRippleSurface> RealRippleSurface::make(EffectGPU& gpu, const EffectScreen& screen,
    EffectClock& clock, const QImage& photo, RealRippleTuning tuning, ShaderEffectSurface::Timing timing)
{
    if (photo.isNull() || !gpu.makeCurrent())
        return nullptr;
    auto pipeline = pipelineOf(gpu);
    if (!pipeline)
        return nullptr;

    std::shared_ptr<RealRippleSurface> surface(new RealRippleSurface(gpu));
    const QImage bytes = asBGRA(photo);
    auto& gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    // Errors left by earlier GL calls are drained first, or the check after the upload would blame
    // this texture for them.
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    GLuint texture = newClampedTexture(gl);
    // The image's own rows, padding and all: never the screen's idea of its size.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts the row length in pixels: a 100 pixel wide image with 448-byte rows gives 112, and
    // the last 12 of each row are skipped. It goes back to 0 below because later uploads in this
    // context would inherit it.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(bytes.bytesPerLine() / 4));
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bytes.width(), bytes.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
        bytes.constBits());
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    const GLenum error = gl.glGetError();
    if (error != GL_NO_ERROR) {
        gl.glDeleteTextures(1, &texture);
        qCWarning(Log::effects(), "Real ripple couldn't turn the photo into a texture (CVReturn %d)", int(error));
        return nullptr;
    }
    // Handed over only after the check, so on the failure path above the destructor finds photo_
    // still 0 and subtracts nothing.
    surface->photo_ = texture;
    surface->photoSize_ = bytes.size();
    surface->scale_ = screen.scale;
    gpu.noteAllocated(std::int64_t(bytes.width()) * bytes.height() * 4);

    // A plain pointer is enough, as the surface owns the shader surface; a shared one would have
    // the two keep each other alive.
    RealRippleSurface* self = surface.get();
    const OverlayPlace place = screen.place;
    ShaderEffectSurface::Recipe recipe;
    recipe.name = kName;
    recipe.pipeline = std::move(pipeline);
    recipe.quality = {1, kFps};
    recipe.draw = [self, place, tuning](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        const bool melted = self->melt_.texture() != 0;
        const CoverMeltLook& look = self->melt_.look;
        self->last_ = RealRippleUniforms::make(place.width, place.height, place.notchX, place.notchY, frame.time,
            frame.leaving, tuning,
            melted ? std::optional(RealRippleMelt {float(look.blur), float(look.tint), look.colour}) : std::nullopt);
        if (auto address = begun.uploads->uploadOne(self->last_))
            table.setAddress(*address, 0);
        table.setTexture(self->photo_, 0);
        // Without a melt the photo itself fills the second slot, so the shader has a texture in
        // both.
        table.setTexture(melted ? self->melt_.texture() : self->photo_, 1);
    };
    recipe.logStats = [](long frames, long fps, double mean, double worst, long) {
        qCInfo(Log::effects(), "Real ripple drew %ld frames, %ld fps, GPU %.*f ms a frame (slowest %.*f ms)", frames,
            fps, 2, mean, 2, worst);
    };
    surface->shader_ = ShaderEffectSurface::make(gpu, screen, clock, std::move(recipe), std::move(timing));
    if (!surface->shader_) {
        surface->releasePhoto();
        return nullptr;
    }
    return surface;
}

RealRippleSurface::~RealRippleSurface()
{
    // The draw step uses both textures, so the shader surface is let go before either is deleted.
    shader_.reset();
    melt_.release(gpu_);
    releasePhoto();
}

void RealRippleSurface::stop()
{
    ShaderBackedSurface::stop();
    melt_.stopTrying();
    melt_.release(gpu_);
}

void RealRippleSurface::startMelt()
{
    if (photo_)
        melt_.make(gpu_, photo_, photoSize_, scale_, kName);
}

void RealRippleSurface::releasePhoto()
{
    // photo_ is 0 after a release, so when a failed make() has already let the photo go, the
    // destructor's call does not take its bytes off twice.
    if (!photo_ || !gpu_.makeCurrent())
        return;
    auto& gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    gl.glDeleteTextures(1, &photo_);
    gpu_.noteAllocated(-std::int64_t(photoSize_.width()) * photoSize_.height() * 4);
    photo_ = 0;
}

} // namespace quillet
