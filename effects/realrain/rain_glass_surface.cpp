/*
 * Turns one screen's photo into a wet window through four drawing callbacks that make hands to a
 * ShaderEffectSurface. prepareFrame works out the frame: it packs drops and trails into rows,
 * settles whether the still parts come from a picture, and uploads the rows. It leaves its results
 * in last_, picture_ and lists_, which bindMain, copyStillParts and drawRain only read, so it has
 * to run before them. drawRain changes just slot 1 of the argument table and counts on bindMain
 * for the rest. stop and the destructor both end in release.
 */
#include "effects/realrain/rain_glass_surface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <array>
#include <cstdint>

#include "core/look_table.h"
#include "core/rain_glass_rows.h"
#include "core/rain_glass_stage.h"
#include "core/rain_on_glass.h"
#include "effects/cover_melt.h"
#include "effects/effect_gpu.h"
#include "effects/realrain/rain_glass_gpu.h"
#include "effects/realrain/rain_glass_textures.h"
#include "platform/log.h"

namespace quillet {

namespace {

constexpr unsigned kTextureBuffer = GL_TEXTURE_BUFFER;

QOpenGLFunctions_3_3_Core& currentGL()
{
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
}

// Where the lists start in the rows, as the programs' second block reads them.
struct ListsRecord {
    std::int32_t drops = 0;
    std::int32_t trails = 0;
    std::int32_t cellEndsAt = 0;
    std::int32_t entriesAt = 0;
    std::int32_t cellsAt = 0;
    std::int32_t cells = 0;
    // Fills the bytes from 24 up to 32, so that `target` starts on a multiple of 16, as std140
    // asks of a vec4.
    std::int32_t unused[2] {};
    float target[4] {};
};

// One buffer of rows and its two readings: rows of four floats, and words.
// Its store only ever grows: a new store means new texture views, which a
// software GPU answers by building its shader afresh.
struct RowsBuffer {
    GLuint buffer = 0;
    GLuint floats = 0;
    GLuint words = 0;
    std::size_t capacity = 0; // rows

    void upload(QOpenGLFunctions_3_3_Core& gl, const RainGlassRows& rows)
    {
        // Asks for at least one row, so a frame without rain still gets a buffer and both views to
        // bind.
        const std::size_t needed = std::max<std::size_t>(rows.rows.size(), 1);
        if (!buffer) {
            gl.glGenBuffers(1, &buffer);
            gl.glGenTextures(1, &floats);
            gl.glGenTextures(1, &words);
        }
        gl.glBindBuffer(GL_TEXTURE_BUFFER, buffer);
        if (needed > capacity) {
            // Twice the need, so a slowly growing rain seldom reallocates: 300 rows get the least
            // store of 1024, 1500 rows get 3000, at 16 bytes a row.
            capacity = std::max<std::size_t>(needed * 2, 1024);
            gl.glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(capacity * 16), nullptr, GL_DYNAMIC_DRAW);
            gl.glBindTexture(GL_TEXTURE_BUFFER, floats);
            gl.glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer);
            gl.glBindTexture(GL_TEXTURE_BUFFER, words);
            gl.glTexBuffer(GL_TEXTURE_BUFFER, GL_R32UI, buffer);
            gl.glBindTexture(GL_TEXTURE_BUFFER, 0);
        }
        if (!rows.rows.empty())
            gl.glBufferSubData(GL_TEXTURE_BUFFER, 0, GLsizeiptr(rows.rows.size() * 16), rows.rows.data());
        gl.glBindBuffer(GL_TEXTURE_BUFFER, 0);
    }
    // Needs the GPU's context current. Clearing the struct also sets `capacity` to 0, so a later
    // upload starts afresh, and a second release deletes only name 0, which OpenGL ignores.
    void release(QOpenGLFunctions_3_3_Core& gl)
    {
        gl.glDeleteTextures(1, &floats);
        gl.glDeleteTextures(1, &words);
        gl.glDeleteBuffers(1, &buffer);
        *this = {};
    }
};

ListsRecord listsOf(const RainGlassRows& rows, QSize target)
{
    return {rows.drops, rows.trails, std::int32_t(rows.cellEndsAt), std::int32_t(rows.entriesAt),
        std::int32_t(rows.cellsAt), rows.cells, {}, {float(target.width()), float(target.height()), 0, 0}};
}

} // namespace

// What prepareFrame leaves for the draws of the same frame. `mainRecord` and `quarters` describe
// the rows in `main`, so the three must change together.
struct RainGlassSurface::Lists {
    RowsBuffer main;
    ListsRecord mainRecord;
    std::array<int, 3> quarters {}; // trails alone, drops alone, both
};

RainGlassSurface::RainGlassSurface(RainGlassGPU& gpu, EffectClock& clock, bool still)
    : gpu_(gpu), clock_(clock), still_(still), lists_(std::make_unique<Lists>())
{
}

std::shared_ptr<RainGlassSurface> RainGlassSurface::make(RainGlassGPU& gpu, const EffectScreen& screen,
    EffectClock& clock, const QImage& photo, bool still, bool builtIn, ShaderEffectSurface::Timing timing)
{
    if (photo.isNull())
        return nullptr;
    const double scale = screen.scale > 0 ? screen.scale : 1;
    auto textures = RainGlassTextures::make(
        gpu.base(), photo, scale, LookTable::standard().value(LookKnob::rainGlassFogBlur));
    if (!textures)
        return nullptr;

    std::shared_ptr<RainGlassSurface> surface(new RainGlassSurface(gpu, clock, still));
    surface->textures_ = std::move(textures);
    surface->backdrop_ = std::make_unique<RainGlassBackdrop>(gpu.base());
    surface->width_ = std::max(1.0, screen.place.width);
    surface->height_ = std::max(1.0, screen.place.height);
    surface->scale_ = scale;
    const std::int64_t seed = RainOnGlass::screenSeed(screen.displayID, builtIn);
    surface->items_ = RainGlassItems::makeGlassItems(
        RainOnGlass::makeDrops(seed, surface->width_, surface->height_), still, surface->height_);

    // A plain pointer, since a shared one inside callbacks that shader_ holds would keep the
    // surface alive for good. The destructor lets go of shader_ before anything the callbacks use.
    RainGlassSurface* self = surface.get();
    ShaderEffectSurface::Recipe recipe;
    recipe.name = kName;
    recipe.pipeline = gpu.pipeline();
    recipe.quality = {1, kFps};
    recipe.passes = [self](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        self->prepareFrame(frame, begun, table);
    };
    recipe.draw = [self](const ShaderFrame&, EffectFrame& begun, EffectArgumentTable& table) {
        self->bindMain(begun, table);
    };
    recipe.under = [self](const ShaderFrame& frame, EffectFrame&, EffectArgumentTable&) { self->copyStillParts(frame); };
    recipe.over = [self](const ShaderFrame&, EffectFrame& begun, EffectArgumentTable& table) {
        self->drawRain(begun, table);
    };
    recipe.logStats = [](long frames, long fps, double mean, double worst, long skipped) {
        qCInfo(Log::effects(), "Rain on real glass drew %ld frames, %ld fps, GPU %.*f ms a frame (slowest %.*f ms), %ld skipped",
            frames, fps, 2, mean, 2, worst, skipped);
    };
    surface->shader_ = ShaderEffectSurface::make(gpu.base(), screen, clock, std::move(recipe), std::move(timing));
    if (!surface->shader_) {
        surface->release();
        return nullptr;
    }
    return surface;
}

RainGlassSurface::~RainGlassSurface()
{
    // The callbacks in shader_ use the textures and lists, so it goes before release takes those
    // away.
    shader_.reset();
    release();
}

void RainGlassSurface::prepareFrame(const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table)
{
    // Cleared first, so that a frame given up on below copies no picture from the frame before.
    picture_ = 0;
    verdict_ = RainGlassBackdrop::Verdict::doWithout;
    if (!textures_)
        return;
    const RainGlassStage stage = RainGlassStage::at(frame.time, frame.leaving, still_);
    RainGlassItems::Frame items;
    if (stage.rain > 0.001)
        items = RainGlassItems::glassFrame(items_, frame.time, width_, height_);
    for (RainGlassItems::GlassDrop& drop : items.drops)
        if (drop.pad == 0)
            drop.pad = RainGlassItems::reach(drop, scale_);
    const RainGlassRows rows = RainGlassRows::pack(items.drops, items.trails, width_, height_, gpu_.maxRows());
    if (rows.trimmed && !saidTrimmed_) {
        saidTrimmed_ = true;
        qCWarning(Log::effects(), "Rain on real glass left out drops or trails that the GPU's lists cannot hold");
    }
    lastDrops_ = rows.drops;
    lastTrails_ = rows.trails;

    std::optional<RainGlassUniforms::Melt> melt;
    if (melt_.texture())
        melt = RainGlassUniforms::Melt {melt_.look.blur, melt_.look.tint, melt_.look.colour};
    const RainGlassUniforms record = RainGlassUniforms::make(
        stage, width_, height_, rows.gridColumns, rows.gridRows, scale_, melt);
    // Stored before the backdrop is asked, because drawStillParts starts its own record from
    // last_.
    last_ = record;

    RainGlassBackdrop::Answer answer;
    if (backdrop_)
        answer = backdrop_->picture(record, frame.size);
    if (answer.verdict == RainGlassBackdrop::Verdict::drawNow) {
        if (drawStillParts(frame, begun, table, answer.picture)) {
            ++stillPasses_;
        } else {
            // The picture holds nothing usable after a failed draw, so the backdrop must not offer
            // it to later frames.
            backdrop_->forget();
            answer = {};
        }
    }
    verdict_ = answer.verdict;
    picture_ = answer.verdict == RainGlassBackdrop::Verdict::doWithout ? 0 : answer.picture;
    // Set once the verdict is final; bindMain uploads last_ later, so the main pass gets this lane
    // and picture_ in agreement.
    last_.backdrop = picture_ ? 1 : 0;

    lists_->main.upload(currentGL(), rows);
    lists_->mainRecord = listsOf(rows, frame.size);
    lists_->quarters = {rows.trailQuarters, rows.dropQuarters, rows.bothQuarters};
}

// Draws into `picture` with the main program and empty lists, through a framebuffer made for this
// one draw. False when an upload fails or the picture cannot serve as a colour target.
bool RainGlassSurface::drawStillParts(
    const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table, unsigned picture)
{
    QOpenGLFunctions_3_3_Core& gl = currentGL();
    // The still parts alone: no drop and no trail touches them.
    const RainGlassRows empty = RainGlassRows::pack({}, {}, width_, height_, gpu_.maxRows());
    RainGlassUniforms record = last_;
    record.backdrop = 0;
    const auto recordAt = begun.uploads->uploadOne(record);
    const auto listsAt = begun.uploads->uploadOne(listsOf(empty, frame.size));
    if (!recordAt || !listsAt)
        return false;

    GLuint framebuffer = 0, vertexArray = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
    const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        table.setAddress(*recordAt, 0);
        table.setAddress(*listsAt, 1);
        const unsigned photo = textures_->photo();
        table.setTexture(photo, 0);
        table.setTexture(textures_->mist(), 1);
        table.setTexture(melt_.texture() ? melt_.texture() : photo, 2);
        // The picture is being drawn into, and OpenGL leaves reading a texture that is also the
        // target undefined, so the photo stands in slot 3.
        table.setTexture(photo, 3);
        // The core profile draws only with a vertex array bound. This one has no attributes, so
        // the vertex program has to place the three corners from their index alone.
        gl.glGenVertexArrays(1, &vertexArray);
        gl.glViewport(0, 0, frame.size.width(), frame.size.height());
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.glBindVertexArray(vertexArray);
        table.apply(gl);
        gpu_.pipeline()->use(gl);
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        gpu_.pipeline()->program->release();
        gl.glBindVertexArray(0);
        gl.glDeleteVertexArrays(1, &vertexArray);
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

void RainGlassSurface::bindMain(EffectFrame& begun, EffectArgumentTable& table)
{
    if (!textures_)
        return;
    if (const auto at = begun.uploads->uploadOne(last_))
        table.setAddress(*at, 0);
    if (const auto at = begun.uploads->uploadOne(lists_->mainRecord))
        table.setAddress(*at, 1);
    const unsigned photo = textures_->photo();
    table.setTexture(photo, 0);
    table.setTexture(textures_->mist(), 1);
    // Without a melt copy the photo fills the slot, so the sampler still has a real texture; slot
    // 3 does the same when there is no picture.
    table.setTexture(melt_.texture() ? melt_.texture() : photo, 2);
    table.setTexture(picture_ ? picture_ : photo, 3);
    table.setTexture(lists_->main.floats, 4, kTextureBuffer);
    table.setTexture(lists_->main.words, 5, kTextureBuffer);
}

// Copies the picture into the framebuffer being drawn, pixel for pixel: both rectangles are w by
// h, so nearest filtering changes nothing. With picture_ at 0 it does nothing.
void RainGlassSurface::copyStillParts(const ShaderFrame& frame)
{
    if (!picture_)
        return;
    QOpenGLFunctions_3_3_Core& gl = currentGL();
    GLint target = 0;
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    GLuint source = 0;
    gl.glGenFramebuffers(1, &source);
    // Only the read side is rebound, so the blit still writes to `target`; the bind after it sets
    // both sides to `target`.
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    gl.glReadBuffer(GL_COLOR_ATTACHMENT0);
    const int w = frame.size.width(), h = frame.size.height();
    gl.glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    gl.glDeleteFramebuffers(1, &source);
}

// Draws the cells in up to three instanced draws, one for each kind of cell, with four corners an
// instance. The quarters lie one group after the other: with cellsAt 1000 and quarters of 40, 25
// and 10, the groups start at 1000, 1040 and 1065. Each group therefore needs a record of its own.
void RainGlassSurface::drawRain(EffectFrame& begun, EffectArgumentTable& table)
{
    if (!textures_ || lists_->mainRecord.cells <= 0)
        return;
    QOpenGLFunctions_3_3_Core& gl = currentGL();
    const std::shared_ptr<EffectPipeline>* programs[3] = {&gpu_.trailCells(), &gpu_.dropCells(), &gpu_.cells()};
    ListsRecord record = lists_->mainRecord;
    for (std::size_t group = 0; group < 3; ++group) {
        const int count = lists_->quarters[group];
        if (count > 0) {
            // Each group's quarters follow the last one's.
            const auto at = begun.uploads->uploadOne(record);
            if (!at)
                return;
            table.setAddress(*at, 1);
            table.apply(gl);
            (*programs[group])->use(gl);
            gl.glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
            (*programs[group])->program->release();
        }
        record.cellsAt += count;
    }
}

void RainGlassSurface::stop()
{
    ShaderBackedSurface::stop();
    melt_.stopTrying();
    release();
}

void RainGlassSurface::startMelt()
{
    if (textures_)
        melt_.make(gpu_.base(), textures_->photo(), textures_->photoSize(), scale_, kName);
}

// Called by stop, by a failed make and by the destructor, so it has to stand being run twice: the
// pointers are empty and the buffer names 0 the second time. When the context cannot be made
// current it leaves before the buffers and the melt copy are touched.
void RainGlassSurface::release()
{
    backdrop_.reset();
    textures_.reset();
    picture_ = 0;
    EffectGPU& gpu = gpu_.base();
    if (!gpu.makeCurrent())
        return;
    QOpenGLFunctions_3_3_Core& gl = currentGL();
    lists_->main.release(gl);
    melt_.release(gpu);
}

} // namespace quillet
