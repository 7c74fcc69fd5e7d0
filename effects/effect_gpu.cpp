#include "effects/effect_gpu.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShader>
#include <QOpenGLVersionFunctionsFactory>
#include <QRegularExpression>

#include <bit>

#include "effects/gl_frame_queue.h"
#include "platform/log.h"

namespace quillet {

namespace {

QOpenGLFunctions_3_3_Core* coreFunctions()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
}

std::string firstLine(const QString& log)
{
    const QString trimmed = log.trimmed();
    return trimmed.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
}

// "Buffer3" -> 3, "texture11" -> 11; -1 for any other name.
int indexAfter(const QByteArray& name, const char* prefix, int limit)
{
    static const QRegularExpression digits(QStringLiteral("^(\\d+)$"));
    const QByteArray head(prefix);
    if (!name.startsWith(head))
        return -1;
    const auto match = digits.match(QString::fromLatin1(name.mid(head.size())));
    if (!match.hasMatch())
        return -1;
    const int index = match.captured(1).toInt();
    return index < limit ? index : -1;
}

bool isSampler(GLenum type)
{
    switch (type) {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_BUFFER:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_BUFFER:
    case GL_INT_SAMPLER_BUFFER:
        return true;
    default:
        return false;
    }
}

// Binds blocks "BufferN" to binding point N and samplers "textureN" to unit N,
// the argument table's layout (GL 3.3 has no binding qualifiers).
void bindArguments(QOpenGLShaderProgram& program, QOpenGLFunctions_3_3_Core& gl)
{
    const GLuint id = program.programId();
    GLint blocks = 0;
    gl.glGetProgramiv(id, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    for (GLint i = 0; i < blocks; ++i) {
        char name[64] = {};
        gl.glGetActiveUniformBlockName(id, GLuint(i), sizeof name, nullptr, name);
        const int point = indexAfter(name, "Buffer", 8);
        if (point >= 0)
            gl.glUniformBlockBinding(id, GLuint(i), GLuint(point));
    }
    GLint uniforms = 0;
    gl.glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &uniforms);
    program.bind();
    for (GLint i = 0; i < uniforms; ++i) {
        char name[64] = {};
        GLint size = 0;
        GLenum type = 0;
        gl.glGetActiveUniform(id, GLuint(i), sizeof name, nullptr, &size, &type, name);
        const int unit = isSampler(type) ? indexAfter(name, "texture", 12) : -1;
        if (unit >= 0)
            gl.glUniform1i(gl.glGetUniformLocation(id, name), unit);
    }
    program.release();
}

// Upload buffers as uniform buffers of the shared context group.
class GLUploadDevice final : public EffectUploads::Device {
public:
    explicit GLUploadDevice(EffectGPU& gpu) : gpu_(gpu) {}

    std::optional<unsigned> makeBuffer(std::size_t length) override
    {
        auto* gl = coreFunctions();
        if (!gl)
            return std::nullopt;
        for (int i = 0; i < 16 && gl->glGetError() != GL_NO_ERROR; ++i) {
        }
        GLuint buffer = 0;
        gl->glGenBuffers(1, &buffer);
        gl->glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        gl->glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(length), nullptr, GL_DYNAMIC_DRAW);
        gl->glBindBuffer(GL_UNIFORM_BUFFER, 0);
        if (buffer == 0 || gl->glGetError() != GL_NO_ERROR) {
            gl->glDeleteBuffers(1, &buffer);
            return std::nullopt;
        }
        gpu_.noteAllocated(std::int64_t(length));
        return buffer;
    }

    void write(unsigned buffer, std::size_t offset, const void* bytes, std::size_t count) override
    {
        if (auto* gl = coreFunctions()) {
            gl->glBindBuffer(GL_UNIFORM_BUFFER, buffer);
            gl->glBufferSubData(GL_UNIFORM_BUFFER, GLintptr(offset), GLsizeiptr(count), bytes);
            gl->glBindBuffer(GL_UNIFORM_BUFFER, 0);
        }
    }

    void release(unsigned buffer, std::size_t length) override
    {
        if (auto* gl = coreFunctions()) {
            GLuint name = buffer;
            gl->glDeleteBuffers(1, &name);
            gpu_.noteAllocated(-std::int64_t(length));
        }
    }

private:
    EffectGPU& gpu_;
};

} // namespace

EffectGPU* EffectGPU::shared()
{
    // Never released: the contexts of surfaces still drawing share with it.
    static EffectGPU* const instance = make(ShaderLibrary::standard()).release();
    return instance;
}

QSurfaceFormat EffectGPU::surfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(0);
    return format;
}

std::unique_ptr<EffectGPU> EffectGPU::make(ShaderLibrary library)
{
    std::unique_ptr<EffectGPU> gpu(new EffectGPU);
    gpu->library_ = std::move(library);
    gpu->context_ = std::make_unique<QOpenGLContext>();
    gpu->context_->setFormat(surfaceFormat());
    gpu->surface_ = std::make_unique<QOffscreenSurface>();
    gpu->surface_->setFormat(surfaceFormat());
    const bool made = gpu->context_->create() && gpu->context_->format().version() >= qMakePair(3, 3)
        && gpu->context_->format().profile() == QSurfaceFormat::CoreProfile;
    if (made)
        gpu->surface_->create();
    if (!made || !gpu->surface_->isValid() || !gpu->makeCurrent() || !coreFunctions()) {
        qCWarning(Log::effects(), "Metal 4 isn't available for the GPU effects");
        return nullptr;
    }
    if (!QOpenGLShader::hasOpenGLShaders(QOpenGLShader::Vertex | QOpenGLShader::Fragment, gpu->context_.get())) {
        qCWarning(Log::effects(), "Metal 4 compiler failed: %s", "this context compiles no glsl");
        return nullptr;
    }
    GLint alignment = 0;
    coreFunctions()->glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    gpu->uniformAlignment_ = std::max<std::size_t>(EffectUploads::alignment, std::size_t(std::max(alignment, 0)));
    gpu->blur_ = makeComputePipeline("effectBlur", gpu->library_);
    if (!gpu->blur_)
        return nullptr;
    return gpu;
}

EffectGPU::~EffectGPU()
{
    // Programs are freed in their context group; ours has to be current.
    if (context_ && surface_ && surface_->isValid())
        makeCurrent();
    blur_.reset();
}

bool EffectGPU::makeCurrent() { return context_->makeCurrent(surface_.get()); }

Expected<EffectPipeline, ShaderBuildError> EffectGPU::build(std::string_view vertex, std::string_view fragment,
    const ShaderLibrary& library, EffectPixelFormat format, EffectBlend blend)
{
    using Kind = ShaderBuildError::Kind;
    auto* gl = coreFunctions();
    if (!gl)
        return unexpected(ShaderBuildError {Kind::noContext, std::string(fragment), {}});
    const auto* v = library.find(vertex);
    const auto* f = library.find(fragment);
    if (!v)
        return unexpected(ShaderBuildError {Kind::missingFunction, std::string(vertex), {}});
    if (!f)
        return unexpected(ShaderBuildError {Kind::missingFunction, std::string(fragment), {}});
    if (v->stage != ShaderLibrary::Stage::vertex)
        return unexpected(ShaderBuildError {Kind::wrongStage, std::string(vertex), {}});
    if (f->stage != ShaderLibrary::Stage::fragment)
        return unexpected(ShaderBuildError {Kind::wrongStage, std::string(fragment), {}});

    auto program = std::make_shared<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, v->source))
        return unexpected(ShaderBuildError {Kind::compileFailed, std::string(vertex), firstLine(program->log())});
    if (!program->addShaderFromSourceCode(QOpenGLShader::Fragment, f->source))
        return unexpected(ShaderBuildError {Kind::compileFailed, std::string(fragment), firstLine(program->log())});
    if (!program->link())
        return unexpected(ShaderBuildError {Kind::linkFailed, std::string(fragment), firstLine(program->log())});
    program->setObjectName(QString::fromUtf8(fragment.data(), qsizetype(fragment.size())));
    bindArguments(*program, *gl);
    return EffectPipeline {std::string(fragment), std::move(program), format, blend};
}

std::shared_ptr<EffectPipeline> EffectGPU::makeComputePipeline(std::string_view kernel, const ShaderLibrary& library)
{
    auto built = build("effectVertex", kernel, library, EffectPixelFormat::rgba16Float, EffectBlend::none);
    if (!built) {
        qCWarning(Log::effects(), "Couldn't build %s: %s", std::string(kernel).c_str(),
            built.error().describe().c_str());
        return nullptr;
    }
    return std::make_shared<EffectPipeline>(std::move(built).value());
}

std::shared_ptr<EffectPipeline> EffectGPU::makeRenderPipeline(
    std::string_view vertex, std::string_view fragment, EffectPixelFormat format, EffectBlend blend)
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!current || !QOpenGLContext::areSharing(current, context_.get()))
        makeCurrent();
    auto built = build(vertex, fragment, library_, format, blend);
    if (!built) {
        qCWarning(Log::effects(), "Couldn't build %s: %s", std::string(fragment).c_str(),
            built.error().describe().c_str());
        return nullptr;
    }
    return std::make_shared<EffectPipeline>(std::move(built).value());
}

int EffectGPU::mipLevelCount(int width, int height, int depth)
{
    const int m = std::max({width, height, depth});
    if (m < 2)
        return 1;
    return int(std::bit_width(unsigned(m)));
}

void EffectGPU::logMemory(std::string_view moment, std::string_view surfaceName) const
{
    qCInfo(Log::effects(), "%s %s: Metal device holds %.*f MB", std::string(surfaceName).c_str(),
        std::string(moment).c_str(), 1, double(allocated_.load()) / 1048576.0);
}

std::shared_ptr<EffectUploads::Device> EffectGPU::uploadDevice()
{
    if (!uploads_)
        uploads_ = std::make_shared<GLUploadDevice>(*this);
    return uploads_;
}

std::unique_ptr<EffectFrames> EffectGPU::makeFrames(std::string name)
{
    auto queue = GLFrameQueue::make();
    if (!queue) {
        qCWarning(Log::effects(), "%s couldn't set up its Metal 4 frames", name.c_str());
        return nullptr;
    }
    return std::make_unique<EffectFrames>(std::move(name), std::move(queue), uploadDevice(),
        uniformAlignment());
}

} // namespace quillet
