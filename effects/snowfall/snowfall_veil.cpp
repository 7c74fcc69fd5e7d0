/*
 * Prepares the textures behind the flakes and keeps the frost mask in step with the show. Building
 * uploads the photo, shrinks and blurs it once; after that only the mask changes. refresh() sets
 * the look at once when the show starts or its exit changes, and frame() moves it on between those
 * moments. Both paint on the CPU into one canvas and mark it dirty, and the upload waits for
 * frame(), which runs with the GL context current.
 */
#include "effects/snowfall/snowfall_veil.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <cmath>

#include "effects/blur_passes.h"
#include "effects/clamped_texture.h"
#include "effects/effect_gpu.h"
#include "effects/snowfall/snowfall_mask_paint.h"
#include "platform/log.h"

namespace quillet {

namespace {

QOpenGLFunctions_3_3_Core* currentGL()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
}

// rowPixels is the length of a source row in pixels, with 0 for rows packed without gaps. Null
// pixels reserve storage and leave its contents undefined. The unpack settings go back to GL's
// defaults, since they are context state that later uploads would inherit.
GLuint makeTexture(QOpenGLFunctions_3_3_Core& gl, GLint internal, int width, int height, GLenum format,
    const void* pixels, int rowPixels = 0)
{
    GLuint texture = newClampedTexture(gl);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}



} // namespace

SnowfallVeil::SnowfallVeil(EffectGPU& gpu, bool shows, bool still) : gpu_(gpu), shows_(shows), still_(still) {}

std::unique_ptr<SnowfallVeil> SnowfallVeil::make(EffectGPU& gpu, bool shows, bool still, Backdrop backdrop)
{
    std::unique_ptr<SnowfallVeil> veil(new SnowfallVeil(gpu, shows, still));
    if (!veil->build(backdrop))
        return nullptr;
    return veil;
}

bool SnowfallVeil::build(const Backdrop& backdrop)
{
    if (!gpu_.makeCurrent())
        return false;
    auto* gl = currentGL();
    if (!gl)
        return false;
    const std::uint32_t black = 0;
    // One texel of four zero bytes, bound wherever a real texture is absent so that each sampler
    // has something to read.
    blank_ = makeTexture(*gl, GL_RGBA8, 1, 1, GL_RGBA, &black);
    if (shows_) {
        canvas_ = SnowfallMaskPaint::makeCanvas();
        mask_ = makeTexture(*gl, GL_R8, SnowfallMaskPaint::side, SnowfallMaskPaint::side, GL_RED, nullptr);
    }

    // The photo's own size and format, whatever the screen said.
    QImage photo;
    if (backdrop.photo && !backdrop.photo->isNull() && backdrop.photo->width() > 0 && backdrop.photo->height() > 0)
        photo = backdrop.photo->convertToFormat(QImage::Format_RGBA8888);
    if (!photo.isNull()) {
        // QImage may pad its rows, so the row length comes from bytesPerLine, at four bytes a
        // pixel.
        const GLuint full = makeTexture(*gl, GL_RGBA8, photo.width(), photo.height(), GL_RGBA, photo.constBits(),
            int(photo.bytesPerLine() / 4));
        // Our own 2 x 2 box passes down to a quarter (a blur tap of no
        // radius halfway between four texels), then the blur there.
        BlurPasses passes(*gl, gpu_.blur());
        QSize size = photo.size();
        GLuint current = full;
        for (int i = 0; i < 2 && current; ++i) {
            size = halved(size);
            const GLuint next = passes.pass(current, size, 1, 0, 0);
            // The full-size texture is spared here because it may be kept as photo_ below; the
            // smaller steps are freed as soon as the next one exists.
            if (current != full)
                gl->glDeleteTextures(1, &current);
            current = next;
        }
        const double scale = double(size.width()) / photo.width();
        // The blur is scaled to the shrunken picture: at a quarter of the width, sigma is a
        // quarter of blurSigma but at least 1. A sigma of 1 gives a radius of 3, and 6 gives 15.
        const float sigma = float(std::max(1.0, blurSigma * scale));
        const int radius = int(std::ceil(2.5 * sigma));
        GLuint rows = current ? passes.pass(current, size, sigma, radius, 0) : 0;
        blurred_ = rows ? passes.pass(rows, size, sigma, radius, 1) : 0;
        // GL ignores texture 0 in a delete, so a pass that failed needs no check of its own here.
        gl->glDeleteTextures(1, &rows);
        gl->glDeleteTextures(1, &current);
        blurredSize_ = blurred_ ? size : QSize();
        if (backdrop.opaque && blurred_)
            photo_ = full;
        else
            gl->glDeleteTextures(1, &full);
        if (!blurred_)
            qCWarning(Log::effects(), "Snowfall couldn't blur the photo of the screen; a dark frost instead");
    }
    // A missing or unblurred photo does not fail the build, as the frost can do without it; only
    // the blank texture and, when the veil shows, the mask are required.
    return blank_ != 0 && (!shows_ || mask_ != 0);
}

SnowfallVeil::~SnowfallVeil()
{
    if (!gpu_.makeCurrent())
        return;
    if (auto* gl = currentGL()) {
        const GLuint textures[] = {mask_, blurred_, photo_, blank_};
        gl->glDeleteTextures(4, textures);
    }
}

// Looks that worthApplying turns down cost neither a paint nor an upload. If painting fails, the
// veil counts as hidden, so an outdated mask is not presented as the new look.
void SnowfallVeil::applyLook(const SnowfallVeilLook& look)
{
    if (!SnowfallVeilLook::worthApplying(look, shown_))
        return;
    shown_ = look;
    if (!shows_)
        return;
    const auto image = SnowfallMaskPaint::paint(look, canvas_);
    paints_ += 1;
    maskDirty_ = image.has_value();
    hidden_ = look.isHidden() || !image;
}

// Skips the repaint interval that step() keeps, so a start or an exit shows without delay. It also
// decides whether later frames need to step at all.
void SnowfallVeil::refresh(double seconds, std::optional<double> leaving, double leavingDuration)
{
    if (!shows_)
        return;
    applyLook(SnowfallVeilLook::at(seconds, still_, leaving, leavingDuration));
    lastStep_ = seconds;
    stepping_ = !SnowfallVeilLook::isSettled(seconds, still_, leaving, leavingDuration);
}

void SnowfallVeil::step(double seconds, std::optional<double> leaving, double leavingDuration)
{
    if (!stepping_)
        return;
    // At most ten repaints a second of the show.
    if (lastStep_ && std::abs(seconds - *lastStep_) < stepSeconds)
        return;
    lastStep_ = seconds;
    applyLook(SnowfallVeilLook::at(seconds, still_, leaving, leavingDuration));
    // Checked after the look is applied, so the settled look gets its turn before stepping ends.
    if (SnowfallVeilLook::isSettled(seconds, still_, leaving, leavingDuration))
        stepping_ = false;
}

SnowfallVeil::Record SnowfallVeil::record() const
{
    Record r;
    r.mode = {blurred_ ? 1.f : 0.f, photo_ ? 1.f : 0.f, isVisible() ? 1.f : 0.f, 0.f};
    r.frost = {0.03f, 0.04f, 0.06f, 0.f};
    return r;
}

void SnowfallVeil::frame(double seconds, std::optional<double> leaving, double leavingDuration, EffectFrame& begun,
    EffectArgumentTable& table)
{
    // Stepping comes first so that a mask repainted now is uploaded and drawn in this same frame.
    step(seconds, leaving, leavingDuration);
    auto* gl = currentGL();
    if (maskDirty_ && gl && mask_) {
        gl->glBindTexture(GL_TEXTURE_2D, mask_);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The canvas has one byte a pixel, so its bytes per line serve directly as the row length
        // in pixels.
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, int(canvas_.bytesPerLine()));
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SnowfallMaskPaint::side, SnowfallMaskPaint::side, GL_RED,
            GL_UNSIGNED_BYTE, canvas_.constBits());
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        // Cleared only after an upload; without a context or a mask texture the flag stays set and
        // the next frame tries again.
        maskDirty_ = false;
    }
    table.setTexture(blurred_ ? blurred_ : blank_, 1);
    table.setTexture(mask_ ? mask_ : blank_, 2);
    table.setTexture(photo_ ? photo_ : blank_, 3);
    const Record r = record();
    if (const auto address = begun.uploads->uploadOne(r))
        table.setAddress(*address, 4);
}

} // namespace quillet
