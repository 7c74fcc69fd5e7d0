/*
 * Uploads the flame pages and draws each frame's cards through a chain of off-screen passes.
 * `make` allocates the textures and measures on the CPU which part of each cell has cover, so
 * `draw` has nothing to allocate but its framebuffer and vertex array. `draw` renders the cards at
 * a quarter of the size, takes the bright part, blurs it twice into one summed glow, then renders
 * the same cards again into the gathered target. `bind` hands on what the last `draw` left, so it
 * belongs after it. The texture names are owned here and can be deleted only while a context is
 * current.
 */
#include "effects/wildfire/wildfire_flame_parts.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "effects/clamped_texture.h"
#include "effects/effect_gpu.h"

namespace quillet {

namespace {

// Given no pixels, the storage starts with undefined contents. `draw` therefore clears the card
// targets and writes the others before any pass reads them.
unsigned makeTarget(QOpenGLFunctions_3_3_Core& gl, GLenum internal, Wildfire::Size size)
{
    GLuint name = newClampedTexture(gl);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), size.width, size.height, 0, GL_RGBA, GL_FLOAT, nullptr);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// Integer division rounds down, and the floor of 1 keeps a tiny screen from asking for an empty
// texture: 1366 x 768 by 8 gives 170 x 96, while a width of 5 gives 1.
Wildfire::Size divided(Wildfire::Size pixels, int by)
{
    return {std::max(1, pixels.width / by), std::max(1, pixels.height / by)};
}

// The blur's record, as `effectBlur` reads it.
struct BlurRecord {
    // Four 4-byte scalars fill exactly 16 bytes, so the order and types of these fields must stay
    // in step with the shader's block.
    float sigma = 0;
    std::int32_t radius = 0;
    std::int32_t level = 0;
    std::int32_t axis = 0;
};

// The two unused floats pad the record to 16 bytes, the size std140 rounds a uniform block up to.
struct CardScreen {
    float width = 0, height = 0, unused0 = 0, unused1 = 0;
};

// Where each cell of each page has cover, as left, bottom, right, top inside
// its cell (0...1, y up), widened by the reach of filtering; right below left
// for a cell with none, the whole cell when the pages do not split into
// whole cells. Outside it every card pixel is thrown away, so the cards'
// quads need not reach there.
std::vector<std::array<float, 4>> coveredCells(const std::vector<QImage>& pages)
{
    // Needs at least one page, and all pages of this same size; `make` checks both before calling.
    const QSize size = pages.front().size();
    // A page is a sheet of 11 columns by 6 rows, 66 cells. The result runs page by page and,
    // inside a page, row by row from the top.
    const std::size_t count = pages.size() * 66;
    if (size.width() % 11 != 0 || size.height() % 6 != 0)
        return std::vector<std::array<float, 4>>(count, {0, 0, 1, 1});
    const int cellWidth = size.width() / 11, cellHeight = size.height() / 6;
    struct Texels {
        int left, right, top, bottom; // inside the cell, rows from the top
    };
    // Each box starts inside out, so the first covered texel sets all four sides. A `right` still
    // at -1 afterwards marks a cell without cover.
    std::vector<Texels> texels(count, {cellWidth, -1, cellHeight, -1});
    for (std::size_t layer = 0; layer < pages.size(); ++layer)
        for (int y = 0; y < size.height(); ++y) {
            // Rows are fetched one at a time because a QImage may pad the end of its scan lines.
            const auto* row = reinterpret_cast<const std::uint8_t*>(pages[layer].constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                // The second byte of a pixel is its cover; a texel with heat but no cover does not
                // widen the box.
                if (row[2 * x + 1] == 0)
                    continue;
                // The division by the cell height comes first and drops the remainder before the
                // factor 11. With cells of 100 x 80, the texel at x 250, y 170 falls in cell 2 *
                // 11 + 2 = 24, at 50, 10 inside it.
                Texels& t = texels[layer * 66 + std::size_t(y / cellHeight * 11 + x / cellWidth)];
                const int cx = x % cellWidth, cy = y % cellHeight;
                t.left = std::min(t.left, cx);
                t.right = std::max(t.right, cx);
                t.top = std::min(t.top, cy);
                t.bottom = std::max(t.bottom, cy);
            }
        }
    // A filtered read at p takes in the texels whose centres lie within one
    // texel of it; a texel more of margin keeps rounding off the edge.
    auto across = [](double at, int cell) { return float(std::clamp(at / cell, 0.0, 1.0)); };
    // Texel i has its centre at i + 0.5, so one texel of reach and one of margin make `left - 1.5`
    // and `right + 2.5`. In a cell 100 wide, cover in texels 10 to 19 gives 0.085 to 0.215.
    // Heights are also flipped to y up: in a cell 80 high, rows 10 to 29 give 0.60625 to 0.89375.
    // The clamp keeps the margin from reaching into a neighbouring cell.
    std::vector<std::array<float, 4>> cells;
    cells.reserve(count);
    for (const Texels& t : texels)
        cells.push_back(t.right < 0 ? std::array<float, 4> {1, 1, 0, 0}
                                    : std::array<float, 4> {across(t.left - 1.5, cellWidth),
                                        across(cellHeight - (t.bottom + 2.5), cellHeight),
                                        across(t.right + 2.5, cellWidth), across(cellHeight - (t.top - 1.5), cellHeight)});
    return cells;
}

// The smallest box around all cells that have cover: {0.1, 0.2, 0.5, 0.6} and {0.3, 0.1, 0.9, 0.4}
// give {0.1, 0.1, 0.9, 0.6}. When no cell has any, the result is an empty box at the origin
// instead of the inside-out one, so left never lies beyond right.
std::array<float, 4> unionOf(const std::vector<std::array<float, 4>>& cells)
{
    std::array<float, 4> all {1, 1, 0, 0};
    for (const auto& c : cells) {
        if (c[2] < c[0])
            continue;
        all = {std::min(all[0], c[0]), std::min(all[1], c[1]), std::max(all[2], c[2]), std::max(all[3], c[3])};
    }
    return all[2] < all[0] ? std::array<float, 4> {0, 0, 0, 0} : all;
}

} // namespace

// Needs the context of `gl` current. Pages must share one size and be 16-bit grey, because the
// upload below reads their memory directly as two bytes per texel.
std::unique_ptr<WildfireFlameParts> WildfireFlameParts::make(
    QOpenGLFunctions_3_3_Core& gl, const std::vector<QImage>& pages, Wildfire::Size pixels, double gatherScale)
{
    if (pages.empty())
        return nullptr;
    const QSize size = pages.front().size();
    for (const QImage& page : pages)
        if (page.size() != size || page.format() != QImage::Format_Grayscale16)
            return nullptr;
    std::unique_ptr<WildfireFlameParts> parts(new WildfireFlameParts());
    // GL keeps an error until it is read. Old ones are drained here so that the checks below
    // answer for this function's calls alone.
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    parts->pixels_ = pixels;
    parts->pagesSize_ = {size.width(), size.height()};
    parts->layers_ = int(pages.size());
    gl.glGenTextures(1, &parts->pages_);
    gl.glBindTexture(GL_TEXTURE_2D_ARRAY, parts->pages_);
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
    // Storage for all layers is made first and then filled layer by layer, since each page lies in
    // its own block of memory.
    gl.glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RG8, size.width(), size.height(), parts->layers_, 0, GL_RG,
        GL_UNSIGNED_BYTE, nullptr);
    // A 16-bit grey pixel is heat then cover in memory: the two channels as they are.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int layer = 0; layer < parts->layers_; ++layer) {
        const QImage& page = pages[std::size_t(layer)];
        // The row length counts texels of two bytes and so includes the padding of a scan line: a
        // page 101 wide has 202 bytes of pixels in lines of 204, hence a row length of 102.
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(page.bytesPerLine() / 2));
        gl.glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, size.width(), size.height(), 1, GL_RG,
            GL_UNSIGNED_BYTE, page.constBits());
    }
    // Unpack state belongs to the context; left set, it would skew the rows of later uploads.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glBindTexture(GL_TEXTURE_2D_ARRAY, 0);

    // This format has no alpha channel. Blending the cards in still works, because it reads the
    // alpha of the source and not of the target.
    parts->small_ = {makeTarget(gl, GL_R11F_G11F_B10F, divided(pixels, 4)), divided(pixels, 4)};
    // These three share one size, as the blur passes go from one to another texel for texel.
    for (Target* t : {&parts->bright_, &parts->near_, &parts->scratch_})
        *t = {makeTarget(gl, GL_R11F_G11F_B10F, divided(pixels, 8)), divided(pixels, 8)};
    const Wildfire::Size gathered {std::max(1, int(std::lround(pixels.width * gatherScale))),
        std::max(1, int(std::lround(pixels.height * gatherScale)))};
    parts->gathered_ = {makeTarget(gl, GL_RGBA16F, gathered), gathered};
    // Running out of texture memory shows up as a GL error, so it is looked for before the layout
    // and the cell scan are worked out.
    if (gl.glGetError() != GL_NO_ERROR) {
        parts->release(gl);
        return nullptr;
    }
    parts->aspect_ = double(std::max(1, pixels.width)) / double(std::max(1, pixels.height));
    parts->copies_ = WildfireFlameLayout::layout(parts->layers_, parts->aspect_);
    const auto cells = coveredCells(pages);
    parts->covered_ = unionOf(cells);
    // One texel per cell, the cell across and the page down. Filtering stays at nearest because
    // each texel is a rectangle of its own; a mix of two neighbours would fit neither.
    gl.glGenTextures(1, &parts->cells_);
    gl.glBindTexture(GL_TEXTURE_2D, parts->cells_);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 66, parts->layers_, 0, GL_RGBA, GL_FLOAT, cells.data());
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    if (gl.glGetError() != GL_NO_ERROR) {
        parts->release(gl);
        return nullptr;
    }
    return parts;
}

// Deletes the names only if a context is current at this moment, so the owner must make one
// current before letting go of the object.
WildfireFlameParts::~WildfireFlameParts()
{
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        if (auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context))
            release(*gl);
}

// Zeroing each name makes a second call harmless: after a failure in `make` this runs once there
// and again from the destructor.
void WildfireFlameParts::release(QOpenGLFunctions_3_3_Core& gl)
{
    for (unsigned* t : {&pages_, &cells_, &small_.name, &bright_.name, &near_.name, &scratch_.name, &gathered_.name}) {
        if (*t)
            gl.glDeleteTextures(1, t);
        *t = 0;
    }
}

// Two bytes per page texel, four for the small and the three eighth-size targets, eight for the
// half-float gathered one. On 1920 x 1080 the small target takes 480 * 270 * 4 = 518,400 bytes and
// the eighth-size ones 240 * 135 * 4 * 3 = 388,800 together.
std::int64_t WildfireFlameParts::bytes() const
{
    auto area = [](const Target& t) { return std::int64_t(t.size.width) * t.size.height; };
    return std::int64_t(pagesSize_.width) * pagesSize_.height * 2 * layers_ + area(small_) * 4
        + area(bright_) * 4 * 3 + area(gathered_) * 8;
}

bool WildfireFlameParts::draw(QOpenGLFunctions_3_3_Core& gl, EffectFrame& frame, const WildfireGPU& gpu,
    const std::vector<WildfireFlameCards::Card>& cards, unsigned blackbody)
{
    if (!gpu.flames)
        return false;
    const WildfireGPU::Flames& flames = *gpu.flames;
    // Cards are laid out on a screen 982 units high whatever its pixels; at an aspect of 1.6 it is
    // 1571.2 wide.
    const CardScreen screen {float(982 * aspect_), 982.0f, 0, 0};
    // All card data is uploaded before any GL state changes, so a failure here can return at once
    // with nothing to undo.
    const auto screenRecord = frame.uploads->uploadOne(screen);
    std::optional<EffectUploads::Address> cardRecords;
    if (!cards.empty())
        cardRecords = frame.uploads->upload(std::span<const WildfireFlameCards::Card>(cards));
    if (!screenRecord || (!cards.empty() && !cardRecords))
        return false;
    cardsDrawn_ = int(cards.size());

    GLuint framebuffer = 0, vertexArray = 0;
    // Framebuffers and vertex arrays are not shared between contexts, so they are made for
    // whichever one is current and deleted at the end.
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glBindVertexArray(vertexArray);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_DEPTH_TEST);
    const GLenum first = GL_COLOR_ATTACHMENT0;
    gl.glDrawBuffers(1, &first);
    bool complete = true;
    // A failed target only clears `complete`. The passes run on, so that the clean-up at the end
    // is reached, and the caller learns of it from the result.
    auto into = [&](const Target& target) {
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.name, 0);
        complete = complete && gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.glViewport(0, 0, target.size.width, target.size.height);
    };
    auto source = [&](unsigned texture) {
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, texture);
    };
    const GLfloat clear[4] = {0, 0, 0, 0};
    // Premultiplied over, colour and alpha alike.
    auto drawCards = [&](QOpenGLShaderProgram& program) {
        // Without cards the target still stays cleared, so the last frame's flames do not linger.
        if (cards.empty())
            return;
        gl.glBindBufferRange(GL_UNIFORM_BUFFER, 1, screenRecord->buffer, GLintptr(screenRecord->offset),
            GLsizeiptr(screenRecord->length));
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D_ARRAY, pages_);
        gl.glActiveTexture(GL_TEXTURE1);
        gl.glBindTexture(GL_TEXTURE_2D, cells_);
        gl.glActiveTexture(GL_TEXTURE2);
        gl.glBindTexture(GL_TEXTURE_2D, blackbody);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindBuffer(GL_ARRAY_BUFFER, cardRecords->buffer);
        // A card is read as three vec4s at offsets 0, 16 and 32. The divisor of 1 advances them
        // once per instance, so the four corners of a quad see the same card.
        for (GLuint i = 0; i < 3; ++i) {
            gl.glEnableVertexAttribArray(i);
            gl.glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, GLsizei(sizeof(WildfireFlameCards::Card)),
                reinterpret_cast<const void*>(cardRecords->offset + 16 * i));
            gl.glVertexAttribDivisor(i, 1);
        }
        gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        gl.glEnablei(GL_BLEND, 0);
        gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        // With a source colour of 0.3 and alpha 0.25 over 0.8 the result is 0.3 + 0.75 * 0.8 =
        // 0.9. This blend depends on order: later cards in the list cover earlier ones.
        gl.glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program.bind();
        gl.glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(cards.size()));
        program.release();
        gl.glDisablei(GL_BLEND, 0);
        for (GLuint i = 0; i < 3; ++i)
            gl.glDisableVertexAttribArray(i);
        gl.glActiveTexture(GL_TEXTURE2);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glActiveTexture(GL_TEXTURE1);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    };

    into(small_);
    gl.glClearBufferfv(GL_COLOR, 0, clear);
    drawCards(*flames.card);
    passDone("flame cards, small");

    into(bright_);
    source(small_.name);
    flames.bright->bind();
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    flames.bright->release();
    passDone("flame bright part");

    // Glow radii in pixels of the eighth-size targets, after the screen's height.
    const double e = float(pixels_.height / 1964.0 * std::min(1.0, aspect_ / WildfireFlameLayout::referenceAspect));
    // The composite weighs the near glow 1.2 and the wide one 0.9.
    constexpr float wideOverNear = 0.9f / 1.2f;
    // The near glow must come first: it overwrites `near_`, and the wide one is then added to it.
    // Both start from `bright_`, which the blurs leave untouched, and share `scratch_` for the
    // step between.
    for (const auto& [wide, radius] : {std::pair {false, 3 * e}, std::pair {true, 14 * e}}) {
        // The kernel reaches three sigmas to each side: a sigma of 1.5 needs 5 taps, one of 7
        // needs 21.
        const auto taps = std::int32_t(std::max(1.0, std::ceil(3 * radius)));
        const Target* from[2] = {&bright_, &scratch_};
        const Target* to[2] = {&scratch_, &near_};
        for (int axis = 0; axis < 2; ++axis) {
            const auto record = frame.uploads->uploadOne(BlurRecord {float(radius), taps, 0, axis});
            if (!record) {
                // The break ends only this glow; the other is still tried, but the frame is
                // reported as failed.
                complete = false;
                break;
            }
            // The wide glow lands on the near one, weighed as the composite
            // would, so that the composite reads one glow instead of two.
            const bool added = wide && axis == 1;
            into(*to[axis]);
            source(from[axis]->name);
            gl.glBindBufferRange(
                GL_UNIFORM_BUFFER, 0, record->buffer, GLintptr(record->offset), GLsizeiptr(record->length));
            gpu.base().blur().use(gl); // sets no blending
            // Blending has to be switched on after the blur pipeline is in use, since that one
            // turns it off.
            if (added) {
                gl.glEnablei(GL_BLEND, 0);
                gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
                // The constant is 0.75, so the target holds near + 0.75 * wide; times the
                // composite's 1.2 that is 1.2 * near + 0.9 * wide.
                gl.glBlendColor(wideOverNear, wideOverNear, wideOverNear, wideOverNear);
                gl.glBlendFuncSeparate(GL_CONSTANT_COLOR, GL_ONE, GL_CONSTANT_COLOR, GL_ONE);
            }
            gl.glDrawArrays(GL_TRIANGLES, 0, 3);
            gpu.base().blur().program->release();
            if (added) {
                gl.glDisablei(GL_BLEND, 0);
                gl.glBlendColor(0, 0, 0, 0);
            }
        }
        passDone(wide ? "flame wide glow" : "flame near glow");
    }
    source(0);

    // The same cards once more with the other program, into a target that keeps alpha for the
    // composite to read.
    into(gathered_);
    gl.glClearBufferfv(GL_COLOR, 0, clear);
    drawCards(*flames.gather);
    passDone("flame cards, gathered");

    // Leaves framebuffer 0 and vertex array 0 bound, not those the caller had; a caller with
    // passes still to draw must bind its own again.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glBindVertexArray(0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteVertexArrays(1, &vertexArray);
    return complete;
}

void WildfireFlameParts::bind(EffectArgumentTable& table) const
{
    table.setTexture(near_.name, 3);
    table.setTexture(gathered_.name, 5);
}

} // namespace quillet
