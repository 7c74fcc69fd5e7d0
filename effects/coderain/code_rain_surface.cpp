#include "effects/coderain/code_rain_surface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QPointer>

#include <array>
#include <cmath>

#include "core/code_rain_records.h"
#include "effects/clamped_texture.h"
#include "effects/coderain/code_rain_kit.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"

namespace quillet {

namespace {

QOpenGLFunctions_3_3_Core* currentGL()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
}

struct BlurRecord {
    float sigma = 0;
    std::int32_t radius = 1;
    std::int32_t sourceLevel = 0;
    std::int32_t axis = 0;
};

struct TextureBuffer {
    unsigned buffer = 0;
    unsigned texture = 0;

    void make(QOpenGLFunctions_3_3_Core& gl, GLenum format)
    {
        gl.glGenBuffers(1, &buffer);
        gl.glBindBuffer(GL_TEXTURE_BUFFER, buffer);
        gl.glBufferData(GL_TEXTURE_BUFFER, 16, nullptr, GL_STREAM_DRAW);
        gl.glBindBuffer(GL_TEXTURE_BUFFER, 0);
        gl.glGenTextures(1, &texture);
        gl.glBindTexture(GL_TEXTURE_BUFFER, texture);
        gl.glTexBuffer(GL_TEXTURE_BUFFER, format, buffer);
        gl.glBindTexture(GL_TEXTURE_BUFFER, 0);
    }
    // A fresh store each frame: frames still on the GPU keep the old one.
    // Never empty, so the texture always has a store.
    void fill(QOpenGLFunctions_3_3_Core& gl, const void* data, std::size_t bytes)
    {
        gl.glBindBuffer(GL_TEXTURE_BUFFER, buffer);
        gl.glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(std::max<std::size_t>(bytes, 16)), nullptr, GL_STREAM_DRAW);
        if (bytes > 0)
            gl.glBufferSubData(GL_TEXTURE_BUFFER, 0, GLsizeiptr(bytes), data);
        gl.glBindBuffer(GL_TEXTURE_BUFFER, 0);
    }
    void release(QOpenGLFunctions_3_3_Core& gl)
    {
        gl.glDeleteTextures(1, &texture);
        gl.glDeleteBuffers(1, &buffer);
        *this = {};
    }
};

struct Picture {
    unsigned texture = 0;
    unsigned rows = 0; // the first axis's blur
    CodeRainRecords::Range planes;
    double blur = 0; // points
};

} // namespace

struct CodeRainSurface::State {
    EffectGPU* gpu = nullptr;
    CodeRainKit* kit = nullptr;
    bool still = false;
    std::int64_t seed = 0;
    double screenWidth = 1;
    std::vector<CodeRain::Plane> planes;
    std::vector<CodeRain::Rain> rains;
    std::vector<int> firstSlots;
    std::vector<CodeRainPlaneGPU> planeList;
    std::vector<float> slotData;
    CodeRainRecords::Range main;
    QSize drawable;
    QSize picture;

    Picture far;
    Picture middle;
    // Both pictures are drawn and blurred together: drawn into two
    // attachments, blurred along x into their rows, then along y into one
    // picture of the middle planes composed over the far ones, which the
    // main pass reads once a pixel.
    unsigned picturesTarget = 0;
    unsigned rowsTarget = 0;
    unsigned composed = 0;
    unsigned composedTarget = 0;
    // The still rain's whole frame at full intensity, drawn once: later
    // frames only fade it.
    unsigned stillFrame = 0;
    unsigned stillTarget = 0;
    // What the streak slots light, worked out each frame into two texture
    // buffers: the level of every cell of the far and middle planes, and a
    // list of the near planes' lit cells.
    CodeRainRecords::CellLevels levels;
    std::vector<float> nearCells;
    TextureBuffer levelBuffer;
    TextureBuffer cellBuffer;
    unsigned vertexArray = 0;
    std::int64_t allocated = 0;
    // Framebuffers and vertex arrays belong to the context that drew first.
    QPointer<QOpenGLContext> targetsContext;

    bool cellsFilled = false;
    bool stillDrawn = false;
    double intensity = 0; // the frame's
    int pictureDraws = 0;
    std::optional<EffectUploads::Address> mainRecord;
    std::optional<EffectUploads::Address> planeRecord;
    // Where the streaks' quads lie in their cells: the glyphs' ink and the
    // cursor's block.
    std::array<float, 4> inkBox {0, 0, 1, 1};

    CodeRainRecords::Frame recordFrame(const ShaderFrame& frame) const
    {
        CodeRainRecords::Frame f;
        f.width = frame.size.width();
        f.height = frame.size.height();
        f.headroom = frame.headroom;
        f.time = frame.time;
        f.leaving = frame.leaving;
        f.leavingDuration = frame.leavingDuration;
        f.still = still;
        f.pictureWidth = picture.width();
        f.pictureHeight = picture.height();
        return f;
    }

    bool makeTextures(QOpenGLFunctions_3_3_Core& gl)
    {
        auto texture = [&](QSize size) {
            GLuint name = newClampedTexture(gl);
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                nullptr);
            gl.glBindTexture(GL_TEXTURE_2D, 0);
            return name;
        };
        while (gl.glGetError() != GL_NO_ERROR) {
        }
        for (Picture* p : {&far, &middle}) {
            p->texture = texture(picture);
            p->rows = texture(picture);
        }
        composed = texture(picture);
        if (still)
            stillFrame = texture(drawable);
        // The largest list: every near cell lit by all of its column's slots.
        std::int64_t nearMost = 0;
        for (int p = main.first; p < main.end; ++p)
            nearMost += std::int64_t(planes[std::size_t(p)].columns) * planes[std::size_t(p)].rows;
        nearMost *= CodeRain::slotsPerColumn;
        GLint limit = 0;
        gl.glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &limit);
        if (std::int64_t(levels.texels.size()) > limit || nearMost > limit)
            return false;
        levelBuffer.make(gl, GL_R16);
        cellBuffer.make(gl, GL_RGBA32F);
        const std::int64_t bytes = std::int64_t(picture.width()) * picture.height() * 4 * 5
            + std::int64_t(levels.texels.size() * sizeof(std::uint16_t))
            + (still ? std::int64_t(drawable.width()) * drawable.height() * 4 : 0);
        gpu->noteAllocated(bytes);
        allocated = bytes;
        return gl.glGetError() == GL_NO_ERROR;
    }

    void releaseTextures()
    {
        if (!gpu || !gpu->makeCurrent())
            return;
        auto* gl = currentGL();
        const GLuint textures[] = {far.texture, far.rows, middle.texture, middle.rows, composed, stillFrame};
        gl->glDeleteTextures(6, textures);
        levelBuffer.release(*gl);
        cellBuffer.release(*gl);
        gpu->noteAllocated(-allocated);
        allocated = 0;
    }

    bool ensureTargets(QOpenGLFunctions_3_3_Core& gl)
    {
        QOpenGLContext* current = QOpenGLContext::currentContext();
        if (targetsContext == current && vertexArray)
            return true;
        // A new context (or the first): the old one took its objects with it.
        targetsContext = current;
        // One attachment, or two when `second` is a texture.
        auto target = [&](unsigned first, unsigned second) {
            GLuint name = 0;
            gl.glGenFramebuffers(1, &name);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, name);
            gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, first, 0);
            if (second) {
                gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, second, 0);
                const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
                gl.glDrawBuffers(2, both);
            }
            const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return complete ? name : 0u;
        };
        picturesTarget = target(far.texture, middle.texture);
        rowsTarget = target(far.rows, middle.rows);
        composedTarget = target(composed, 0);
        stillTarget = still ? target(stillFrame, 0) : 0;
        stillDrawn = false;
        GLuint array = 0;
        gl.glGenVertexArrays(1, &array);
        vertexArray = array;
        return picturesTarget && rowsTarget && composedTarget && (!still || stillTarget);
    }

    void uploadCells(QOpenGLFunctions_3_3_Core& gl, double time)
    {
        CodeRain::fillSlots(rains, firstSlots, time, slotData);
        CodeRainRecords::fillCellLevels(levels, planes, firstSlots, slotData);
        levelBuffer.fill(gl, levels.texels.data(), levels.texels.size() * sizeof(std::uint16_t));
        CodeRainRecords::nearCells(planes, main, firstSlots, slotData, float(time), nearCells);
        cellBuffer.fill(gl, nearCells.data(), nearCells.size() * sizeof(float));
    }

    // The frame's passes in an order that keeps the rasteriser busy: the
    // pictures first, then, while they are drawn, the near streaks into the
    // cleared drawable (their many small quads take the main thread a
    // while), then the blurs. The main pass goes under the streaks.
    void renderPictures(const ShaderFrame& frame, EffectFrame& begun)
    {
        mainRecord.reset();
        planeRecord.reset();
        intensity = 0;
        auto* glp = currentGL();
        if (!glp || !kit->farPipeline() || !kit->blurPipeline())
            return;
        QOpenGLFunctions_3_3_Core& gl = *glp;
        if (!ensureTargets(gl))
            return;
        const CodeRainRecords::Frame f = recordFrame(frame);
        const double rainTime = CodeRainRecords::rainTime(f);
        if (!still || !cellsFilled) {
            uploadCells(gl, rainTime);
            cellsFilled = true;
        }
        intensity = CodeRainRecords::intensity(f);
        const CodeRainUniforms uniforms = CodeRainRecords::uniforms(f, main.first, main.end);
        planeRecord = begun.uploads->upload(std::span<const CodeRainPlaneGPU>(planeList));
        if (!planeRecord)
            return;
        gl.glBindVertexArray(vertexArray);
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (still) {
            // The still rain stands at one moment: its whole frame is drawn
            // once, and then only faded.
            if (!stillDrawn) {
                drawPictures(gl, frame, begun);
                blurPictures(gl, frame, begun);
                drawStillFrame(gl, begun, uniforms);
            }
            clearDrawable(gl, frame);
            if (stillDrawn)
                mainRecord = begun.uploads->uploadOne(stillUniforms(uniforms));
        } else {
            mainRecord = begun.uploads->uploadOne(uniforms);
            drawPictures(gl, frame, begun);
            clearDrawable(gl, frame);
            if (mainRecord)
                drawStreaks(gl, begun, *mainRecord);
            blurPictures(gl, frame, begun);
        }
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glBindVertexArray(0);
    }

    // The drawable starts clear: the main pass goes under what it holds.
    void clearDrawable(QOpenGLFunctions_3_3_Core& gl, const ShaderFrame& frame)
    {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, frame.drawable);
        gl.glViewport(0, 0, drawable.width(), drawable.height());
        const GLfloat clear[4] = {0, 0, 0, 0};
        gl.glClearBufferfv(GL_COLOR, 0, clear);
    }

    // One pass draws both pictures; its shader walks the model's fixed bands
    // (far planes 0 to 3, middle 4 and 5) itself.
    void drawPictures(QOpenGLFunctions_3_3_Core& gl, const ShaderFrame& frame, EffectFrame& begun)
    {
        const auto farRecord = begun.uploads->uploadOne(
            CodeRainRecords::uniforms(recordFrame(frame), far.planes.first, far.planes.end));
        if (!farRecord)
            return;
        EffectArgumentTable table;
        table.setAddress(*farRecord, 0);
        table.setAddress(*planeRecord, 2);
        table.setTexture(kit->glyphTexture(), 0, GL_TEXTURE_2D_ARRAY);
        table.setTexture(levelBuffer.texture, 4, GL_TEXTURE_BUFFER);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, picturesTarget);
        gl.glViewport(0, 0, picture.width(), picture.height());
        table.apply(gl);
        kit->farPipeline()->use(gl);
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        ++pictureDraws;
    }

    // Along x into the rows, then along y into the composed picture.
    void blurPictures(QOpenGLFunctions_3_3_Core& gl, const ShaderFrame& frame, EffectFrame& begun)
    {
        auto blurOf = [&](const Picture& p, std::int32_t axis) {
            const float sigma = float(p.blur * frame.pixelsPerPoint * 0.5);
            const std::int32_t radius = std::max(1, int(std::ceil(3 * double(sigma))));
            return begun.uploads->uploadOne(BlurRecord {sigma, radius, 0, axis});
        };
        const unsigned into[2] = {rowsTarget, composedTarget};
        gl.glViewport(0, 0, picture.width(), picture.height());
        for (std::int32_t axis = 0; axis < 2; ++axis) {
            const auto farBlur = blurOf(far, axis);
            const auto middleBlur = blurOf(middle, axis);
            if (!farBlur || !middleBlur)
                break;
            EffectArgumentTable pass;
            pass.setAddress(*farBlur, 0);
            pass.setAddress(*middleBlur, 1);
            pass.setTexture(axis == 0 ? far.texture : far.rows, 0);
            pass.setTexture(axis == 0 ? middle.texture : middle.rows, 1);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, into[axis]);
            pass.apply(gl);
            kit->blurPipeline()->use(gl);
            gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }

    // The main pass then fades the still frame, which holds the veil already.
    static CodeRainUniforms stillUniforms(CodeRainUniforms uniforms)
    {
        uniforms.rows[2][3] = 0;
        return uniforms;
    }

    // The streaks, and the main pass at full intensity under them, into the
    // still frame.
    void drawStillFrame(QOpenGLFunctions_3_3_Core& gl, EffectFrame& begun, CodeRainUniforms uniforms)
    {
        uniforms.rows[0][3] = 1;
        const auto whole = begun.uploads->uploadOne(uniforms);
        if (!whole)
            return;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, stillTarget);
        gl.glViewport(0, 0, drawable.width(), drawable.height());
        const GLfloat clear[4] = {0, 0, 0, 0};
        gl.glClearBufferfv(GL_COLOR, 0, clear);
        drawStreaks(gl, begun, *whole);
        EffectArgumentTable table;
        table.setAddress(*whole, 0);
        table.setTexture(composed, 1);
        table.apply(gl);
        kit->mainPipeline()->use(gl);
        gl.glBlendColor(0, 0, 0, 1);
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        kit->mainPipeline()->program->release();
        gl.glDisablei(GL_BLEND, 0);
        gl.glBlendColor(0, 0, 0, 0);
        stillDrawn = true;
    }

    // One quad a lit cell, composed over each other unfaded.
    void drawStreaks(QOpenGLFunctions_3_3_Core& gl, EffectFrame& begun, const EffectUploads::Address& record)
    {
        const auto& pipeline = kit->streakPipeline();
        const auto cells = GLsizei(nearCells.size() / 4);
        if (!pipeline || !planeRecord || cells == 0)
            return;
        const auto inkRecord = begun.uploads->uploadOne(inkBox);
        if (!inkRecord)
            return;
        EffectArgumentTable table;
        table.setAddress(record, 0);
        table.setAddress(*planeRecord, 2);
        table.setAddress(*inkRecord, 3);
        table.setTexture(kit->nearGlyphTexture(), 1, GL_TEXTURE_2D_ARRAY);
        table.setTexture(cellBuffer.texture, 5, GL_TEXTURE_BUFFER);
        table.apply(gl);
        pipeline->use(gl);
        gl.glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, cells);
        pipeline->program->release();
        gl.glDisablei(GL_BLEND, 0);
    }

    void bind(EffectArgumentTable& table) const
    {
        if (mainRecord)
            table.setAddress(*mainRecord, 0);
        if (planeRecord)
            table.setAddress(*planeRecord, 2);
        table.setTexture(still && stillDrawn ? stillFrame : composed, 1);
        // The main pass goes under the streaks, which it fades.
        currentGL()->glBlendColor(0, 0, 0, GLfloat(intensity));
    }
};

QSize CodeRainSurface::pictureSize(QSize drawable)
{
    return {std::max(1, int(std::lround(0.5 * drawable.width()))), std::max(1, int(std::lround(0.5 * drawable.height())))};
}

std::shared_ptr<CodeRainSurface> CodeRainSurface::make(const EffectScreen& screen, EffectClock& clock,
    std::int64_t seed, bool still)
{
    return make(screen, clock, seed, still, CodeRainKit::shared());
}

std::shared_ptr<CodeRainSurface> CodeRainSurface::make(const EffectScreen& screen, EffectClock& clock,
    std::int64_t seed, bool still, CodeRainKit& kit, ShaderEffectSurface::Timing timing)
{
    EffectGPU* gpu = EffectGPU::shared();
    if (!gpu)
        return nullptr;
    kit.buildNow();
    if (!kit.glyphTexture() || !kit.nearGlyphTexture() || !kit.farPipeline() || !kit.streakPipeline() || !kit.mainPipeline()
        || !kit.blurPipeline())
        return nullptr;

    auto state = std::make_shared<State>();
    State& s = *state;
    s.gpu = gpu;
    s.kit = &kit;
    s.still = still;
    s.seed = seed + std::int64_t(screen.displayID % displayModulus);
    s.screenWidth = screen.place.width;
    s.planes = CodeRain::planes(screen.place.width, screen.place.height);
    for (const auto& plane : s.planes)
        s.rains.emplace_back(plane, s.seed);
    s.firstSlots = CodeRain::firstSlots(s.planes);
    s.slotData.assign(std::size_t(CodeRain::slotCount(s.planes) * CodeRain::floatsPerSlot), 0.f);
    s.main = CodeRainRecords::mainPlanes(s.planes);
    s.far.planes = CodeRainRecords::farPlanes(s.planes);
    s.far.blur = 4.0;
    s.middle.planes = CodeRainRecords::middlePlanes(s.planes);
    s.middle.blur = 1.7;

    ShaderEffectSurface::Recipe recipe;
    recipe.name = nameFor(still);
    recipe.pipeline = kit.mainPipeline();
    recipe.quality = quality();
    State* raw = state.get();
    recipe.passes = [raw](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable&) {
        raw->renderPictures(frame, begun);
    };
    recipe.draw = [raw](const ShaderFrame&, EffectFrame&, EffectArgumentTable& table) { raw->bind(table); };
    recipe.over = [](const ShaderFrame&, EffectFrame&, EffectArgumentTable&) { currentGL()->glBlendColor(0, 0, 0, 0); };
    auto shader = ShaderEffectSurface::make(*gpu, screen, clock, std::move(recipe), std::move(timing));
    if (!shader)
        return nullptr;
    s.drawable = shader->size();
    s.picture = pictureSize(s.drawable);
    s.planeList = CodeRainRecords::planeList(s.planes, s.firstSlots, s.drawable.width(), screen.place.width);
    // The block the streaks' shader draws for a cursor lies in the cell too.
    const CodeRainGlyph::InkBox cursor {0.2f, 0.14f, 0.8f, 0.86f};
    const CodeRainGlyph::InkBox ink = kit.nearInk().united(cursor);
    s.inkBox = {ink.left, ink.top, ink.right, ink.bottom};
    s.levels = CodeRainRecords::cellLevels(s.planes, {s.far.planes.first, s.middle.planes.end});
    CodeRainRecords::noteCellLevels(s.planeList, s.levels);

    std::shared_ptr<CodeRainSurface> surface(new CodeRainSurface);
    surface->state_ = state;
    surface->shader_ = std::move(shader);
    auto* gl = currentGL();
    if (!gl || !s.makeTextures(*gl))
        return nullptr; // the destructor gives back what was made
    return surface;
}

CodeRainSurface::~CodeRainSurface()
{
    // The shader surface goes first, taking its context's framebuffers along.
    shader_.reset();
    if (state_)
        state_->releaseTextures();
}

std::int64_t CodeRainSurface::seed() const { return state_->seed; }
const std::vector<CodeRain::Plane>& CodeRainSurface::planes() const { return state_->planes; }
QSize CodeRainSurface::pictures() const { return state_->picture; }
int CodeRainSurface::pictureDraws() const { return state_->pictureDraws; }

} // namespace quillet
