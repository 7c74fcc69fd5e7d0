// The frost behind the snowfall's flakes, drawn in the flakes' own frame:
// a blurred photo of the screen, or a dark frost where no photo is at hand,
// let through by a mask that grows in from the screen's edges over the
// first three minutes and fades out with the show's exit. On a screen
// without a compositor the photo itself stands behind the frost, as a
// still of the screen would. The photo is taken once: the frost does not
// follow later changes of the desktop.
//
// Its textures live in the effects' shared GL context group; the mask is
// repainted at most ten times a second, and only while the look changes.
// Main thread only.
#pragma once

#include <QImage>

#include <array>
#include <memory>
#include <optional>

#include "core/snowfall_veil_look.h"
#include "effects/effect_argument_table.h"
#include "effects/effect_frames.h"

namespace quillet {

class EffectGPU;

class SnowfallVeil {
public:
    struct Backdrop {
        // A photo of the screen, any size and pixel format.
        std::optional<QImage> photo;
        // No compositor: the photo is drawn under everything.
        bool opaque = false;
    };

    // The veil's record for the snow pass (std140, 32 bytes).
    struct Record {
        std::array<float, 4> mode {}; // photo?, opaque?, shown?, 0
        std::array<float, 4> frost {};
    };

    static constexpr double stepSeconds = 0.1;
    // Standard deviation of the frost's blur, in screen pixels.
    static constexpr double blurSigma = 30;

    // `shows`: false under Reduce Transparency: no mask, no repaints; a
    // photo is still drawn under an opaque show. Builds its textures in the
    // shared context; none when they cannot be made.
    static std::unique_ptr<SnowfallVeil> make(EffectGPU& gpu, bool shows, bool still, Backdrop backdrop);
    ~SnowfallVeil();
    SnowfallVeil(const SnowfallVeil&) = delete;
    SnowfallVeil& operator=(const SnowfallVeil&) = delete;

    // Applies the look for now and keeps repainting until it settles.
    void refresh(double seconds, std::optional<double> leaving, double leavingDuration);
    // Once per frame, with a context of the effects current: a repaint when
    // one is due, the mask's upload, and the bindings of the snow pass
    // (textures 1-3, the record at buffer 4).
    void frame(double seconds, std::optional<double> leaving, double leavingDuration, EffectFrame& begun,
        EffectArgumentTable& table);

    bool shows() const { return shows_; }
    bool hasPhoto() const { return blurred_ != 0; }
    bool isOpaque() const { return photo_ != 0; }
    // Whether the mask is drawn at all.
    bool isVisible() const { return shows_ && !hidden_; }
    bool isStepping() const { return stepping_; }
    const std::optional<SnowfallVeilLook>& shown() const { return shown_; }
    int paints() const { return paints_; }
    QSize blurredSize() const { return blurredSize_; }
    Record record() const;

private:
    SnowfallVeil(EffectGPU& gpu, bool shows, bool still);
    bool build(const Backdrop& backdrop);
    void applyLook(const SnowfallVeilLook& look);
    void step(double seconds, std::optional<double> leaving, double leavingDuration);

    EffectGPU& gpu_;
    bool shows_;
    bool still_;
    QImage canvas_;
    std::optional<SnowfallVeilLook> shown_;
    bool hidden_ = true;
    bool maskDirty_ = false;
    bool stepping_ = false;
    std::optional<double> lastStep_;
    int paints_ = 0;
    unsigned mask_ = 0; // R8, 256 x 256
    unsigned blurred_ = 0; // RGBA8, a quarter of the photo
    unsigned photo_ = 0; // RGBA8, the photo, only when opaque
    unsigned blank_ = 0; // 1 x 1 black, for what is not there
    QSize blurredSize_;
};

} // namespace quillet
