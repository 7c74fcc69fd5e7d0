// The effects' one GPU for the life of the process: a GL 3.3 core context on
// an offscreen surface that every surface's context shares with, the shader
// library, and the shared blur program. Main thread only.
#pragma once

#include <QSurfaceFormat>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "effects/effect_frames.h"
#include "effects/effect_pipeline.h"
#include "effects/effect_uploads.h"
#include "effects/shader_build_error.h"
#include "effects/shader_library.h"

class QOffscreenSurface;
class QOpenGLContext;

namespace quillet {

class EffectGPU {
public:
    // Made on first use with the program's own library, once; none when it
    // could not be made, and then for the whole run.
    static EffectGPU* shared();
    // None (logged) without a GL 3.3 core context or without the blur.
    static std::unique_ptr<EffectGPU> make(ShaderLibrary library);
    ~EffectGPU();

    // What every context and window of the effects asks for: 3.3 core,
    // 8-bit colour with alpha, and no swap interval: swaps never block the
    // main thread, our own timer paces the frames.
    static QSurfaceFormat surfaceFormat();

    QOpenGLContext* context() const { return context_.get(); }
    // Any context of the effects can be made current on it when no window is at hand.
    QOffscreenSurface* offscreenSurface() const { return surface_.get(); }
    // Makes the shared context current on its offscreen surface.
    bool makeCurrent();
    const ShaderLibrary& library() const { return library_; }
    // `effectBlur`: one axis of a separable blur (see its source for the record).
    const EffectPipeline& blur() const { return *blur_; }

    // A frame set on the GL context current now, with our uploads; none
    // (logged) when its queries cannot be made. Destroy it with the same
    // context current.
    std::unique_ptr<EffectFrames> makeFrames(std::string name);

    // The program of these functions (a geometry function and the varyings
    // a vertex function captures by transform feedback, when given; no
    // fragment function for a capture alone), compiled and linked once for
    // the life of this GPU and shared by every context of the effects. None
    // when a function is missing or does not build: logged "Couldn't build"
    // the first time, and never tried again.
    std::shared_ptr<QOpenGLShaderProgram> program(std::string_view vertex, std::string_view fragment,
        std::string_view geometry = {}, const std::vector<std::string>& varyings = {});
    // In a context that shares with ours (the current one, else ours), over
    // the program above. None (logged "Couldn't build") when a function is
    // missing or does not build.
    std::shared_ptr<EffectPipeline> makeRenderPipeline(std::string_view vertex, std::string_view fragment,
        EffectPixelFormat format, EffectBlend blend, std::string_view geometry = {});
    // A pass over every pixel of its target: `kernel` drawn over the shared
    // full-screen vertex function. Needs no EffectGPU, so that the blur can be
    // built before the instance exists; builds in the current context.
    static std::shared_ptr<EffectPipeline> makeComputePipeline(std::string_view kernel, const ShaderLibrary& library);
    // The build itself, in the current context, without logging or caching.
    static Expected<EffectPipeline, ShaderBuildError> build(std::string_view vertex, std::string_view fragment,
        const ShaderLibrary& library, EffectPixelFormat format, EffectBlend blend);
    static Expected<std::shared_ptr<QOpenGLShaderProgram>, ShaderBuildError> buildProgram(std::string_view vertex,
        std::string_view fragment, std::string_view geometry, const std::vector<std::string>& varyings,
        const ShaderLibrary& library);
    // How many programs were built (or failed) so far.
    std::size_t builtPrograms() const { return programs_.size(); }

    static int mipLevelCount(int width, int height, int depth);
    // "<name> <moment>: Metal device holds <MB> MB": what the effects hold on
    // the GPU through us (GL reports no device total on every driver).
    void logMemory(std::string_view moment, std::string_view surfaceName) const;
    void noteAllocated(std::int64_t bytes) { allocated_ += bytes; }
    std::int64_t allocatedBytes() const { return allocated_; }

    // Upload buffers in the shared context group.
    std::shared_ptr<EffectUploads::Device> uploadDevice();
    std::size_t uniformAlignment() const { return uniformAlignment_; }

private:
    EffectGPU() = default;

    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    ShaderLibrary library_;
    std::shared_ptr<EffectPipeline> blur_;
    // By "vertex|fragment|geometry|varyings"; none for a failed build.
    std::map<std::string, std::shared_ptr<QOpenGLShaderProgram>, std::less<>> programs_;
    std::shared_ptr<EffectUploads::Device> uploads_;
    std::size_t uniformAlignment_ = EffectUploads::alignment;
    std::atomic<std::int64_t> allocated_ = 0;
};

} // namespace quillet
