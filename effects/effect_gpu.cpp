/*
 * Owns an OpenGL 3.3 core context on an offscreen surface and builds the shader programs,
 * pipelines and upload buffers the effects draw with. make sets up the context, checks it and
 * builds the blur, and gives nothing if a step fails. Programs go from the shader library through
 * compile, link and argument binding; those asked for through program() are cached by name. GL
 * calls go to whichever context is current on the calling thread, so one of the sharing group has
 * to be current.
 */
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

// Looked up anew on each call, since the functions belong to the context current at that moment;
// null without one.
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
    // The whole rest of the name has to be digits: "texture3" gives 3, while "texture",
    // "texture3x" and the array name "texture3[0]" give -1.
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

// Guards glUniform1i in bindArguments: a plain uniform that happens to be called textureN keeps
// its value, as only the sampler types listed here get a unit.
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
    // glUniform1i writes to the program in use, so it has to be bound for the loop;
    // glUniformBlockBinding above takes the program's id instead.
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

// Names the program in GL debuggers and driver logs where the context can
// (KHR_debug; not part of 3.3).
void labelProgram(GLuint id, std::string_view label)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !context->hasExtension(QByteArrayLiteral("GL_KHR_debug")))
        return;
    using ObjectLabel = void(QOPENGLF_APIENTRYP)(GLenum, GLuint, GLsizei, const GLchar*);
    static constexpr GLenum kProgram = 0x82E2; // GL_PROGRAM
    if (auto label_ = reinterpret_cast<ObjectLabel>(context->getProcAddress("glObjectLabel")))
        label_(kProgram, id, GLsizei(label.size()), label.data());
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
        // Empties errors left by earlier calls, so that the check below speaks for this buffer
        // alone. The bound ends the loop on a context that keeps reporting an error.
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

    // The length has to be the one makeBuffer was given, or the memory count drifts: 65536 added
    // there is taken off here as 65536.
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

// Built once, on the first call; a failure is kept as null and not tried again for the life of the
// process.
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

// Each step needs the one before: the surface is created only once the context is accepted, and
// the context is current before any GL call.
std::unique_ptr<EffectGPU> EffectGPU::make(ShaderLibrary library)
{
    std::unique_ptr<EffectGPU> gpu(new EffectGPU);
    gpu->library_ = std::move(library);
    gpu->context_ = std::make_unique<QOpenGLContext>();
    gpu->context_->setFormat(surfaceFormat());
    gpu->surface_ = std::make_unique<QOffscreenSurface>();
    gpu->surface_->setFormat(surfaceFormat());
    // A created context reports the format it really got, which can differ from the one asked for,
    // so version and profile are read back.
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
    // GL takes uniform buffer offsets only in multiples of the driver's value. The larger of that
    // and the uploads' own alignment is used; a query that fails leaves 0 and so the uploads' own.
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

// Compiles and links without cache or log, and returns the reason for the first failure. The
// caller has the target context current. A program without a fragment function is accepted only
// with varyings, as it then has captured vertices to deliver.
Expected<std::shared_ptr<QOpenGLShaderProgram>, ShaderBuildError> EffectGPU::buildProgram(std::string_view vertex,
    std::string_view fragment, std::string_view geometry, const std::vector<std::string>& varyings,
    const ShaderLibrary& library)
{
    using Kind = ShaderBuildError::Kind;
    const std::string_view label = fragment.empty() ? vertex : fragment;
    auto* gl = coreFunctions();
    if (!gl)
        return unexpected(ShaderBuildError {Kind::noContext, std::string(label), {}});
    if (fragment.empty() && varyings.empty())
        return unexpected(ShaderBuildError {Kind::missingFunction, std::string(fragment), {}});

    struct Part {
        std::string_view name;
        ShaderLibrary::Stage stage;
        QOpenGLShader::ShaderType type;
    };
    std::vector<Part> parts {{vertex, ShaderLibrary::Stage::vertex, QOpenGLShader::Vertex}};
    if (!geometry.empty())
        parts.push_back({geometry, ShaderLibrary::Stage::geometry, QOpenGLShader::Geometry});
    if (!fragment.empty())
        parts.push_back({fragment, ShaderLibrary::Stage::fragment, QOpenGLShader::Fragment});
    for (const Part& part : parts) {
        const auto* function = library.find(part.name);
        if (!function)
            return unexpected(ShaderBuildError {Kind::missingFunction, std::string(part.name), {}});
        if (function->stage != part.stage)
            return unexpected(ShaderBuildError {Kind::wrongStage, std::string(part.name), {}});
    }

    auto program = std::make_shared<QOpenGLShaderProgram>();
    for (const Part& part : parts) {
        auto source = library.compiledSource(part.name);
        if (!source)
            return unexpected(ShaderBuildError {Kind::missingSnippet, std::string(part.name), source.error()});
        if (!program->addShaderFromSourceCode(part.type, *source))
            return unexpected(
                ShaderBuildError {Kind::compileFailed, std::string(part.name), firstLine(program->log())});
    }
    // Varyings take effect at the next link, so they are named before it. They are written to one
    // buffer, interleaved in the order given; the pointers stay good because the caller's strings
    // outlive the link.
    if (!varyings.empty()) {
        std::vector<const char*> names;
        for (const std::string& name : varyings)
            names.push_back(name.c_str());
        gl->glTransformFeedbackVaryings(
            program->programId(), GLsizei(names.size()), names.data(), GL_INTERLEAVED_ATTRIBS);
    }
    if (!program->link())
        return unexpected(ShaderBuildError {Kind::linkFailed, std::string(label), firstLine(program->log())});
    program->setObjectName(QString::fromUtf8(label.data(), qsizetype(label.size())));
    labelProgram(program->programId(), label);
    // Comes after the link, which settles the active uniforms and resets samplers and block
    // bindings. It leaves no program in use.
    bindArguments(*program, *gl);
    return program;
}

Expected<EffectPipeline, ShaderBuildError> EffectGPU::build(std::string_view vertex, std::string_view fragment,
    const ShaderLibrary& library, EffectPixelFormat format, EffectBlend blend)
{
    auto program = buildProgram(vertex, fragment, {}, {}, library);
    if (!program)
        return unexpected(program.error());
    return EffectPipeline {std::string(fragment), std::move(program).value(), format, blend};
}

std::shared_ptr<QOpenGLShaderProgram> EffectGPU::program(std::string_view vertex, std::string_view fragment,
    std::string_view geometry, const std::vector<std::string>& varyings)
{
    // Function and varying names make the key: "v", "f" and no geometry give "v|f|", and capturing
    // "pos" from "v" alone gives "v|||pos".
    std::string key = std::string(vertex) + '|' + std::string(fragment) + '|' + std::string(geometry);
    for (const std::string& name : varyings)
        key += '|' + name;
    if (const auto it = programs_.find(key); it != programs_.end())
        return it->second;
    // A program made in a sharing context is usable across the group, so a surface in the middle
    // of drawing keeps its own context. Otherwise this object's context is made current and stays
    // so.
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!current || !QOpenGLContext::areSharing(current, context_.get()))
        makeCurrent();
    auto built = buildProgram(vertex, fragment, geometry, varyings, library_);
    std::shared_ptr<QOpenGLShaderProgram> program;
    if (built) {
        program = std::move(built).value();
    } else {
        const std::string_view label = fragment.empty() ? vertex : fragment;
        qCWarning(Log::effects(), "Couldn't build %s: %s", std::string(label).c_str(),
            built.error().describe().c_str());
    }
    // A failed build is stored as null too, so it is logged once and not compiled again on the
    // next ask.
    programs_.emplace(std::move(key), program);
    return program;
}

// The kernel is a fragment function drawn with effectVertex into an rgba16Float target without
// blending, as GL 3.3 core has no compute shaders. It bypasses the program cache, so each call
// compiles afresh.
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

// Pipelines of the same functions share one cached program, whatever their format and blend, so a
// uniform set through one is seen by the others. On null, the failed build has already been
// logged.
std::shared_ptr<EffectPipeline> EffectGPU::makeRenderPipeline(std::string_view vertex, std::string_view fragment,
    EffectPixelFormat format, EffectBlend blend, std::string_view geometry)
{
    auto built = program(vertex, fragment, geometry);
    if (!built)
        return nullptr;
    return std::make_shared<EffectPipeline>(EffectPipeline {std::string(fragment), std::move(built), format, blend});
}

// Counts the levels down to a largest side of 1: for 1920 by 1080 by 1 the bit width of 1920 is
// 11, so 1920, 960 and so on to 1. The early return also keeps zero and negative sizes away from
// the unsigned cast.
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

// Null when the frame queue can't be made. The driver's offset alignment goes along so that
// uploads can be bound as uniform blocks at their offsets.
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
