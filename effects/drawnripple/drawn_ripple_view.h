// The drawn ripple on one screen: a see-through view that draws the rings
// with the `drawnRipple` fragment function on the shader surface at half
// resolution and 30 fps. It runs itself: it draws while it is shown and the
// show's clock is not finished, so the hosted surface around it needs no
// start or stop. The still form stops asking for frames once its rings stand
// (faded in, or faded out at the end of the exit) until the clock changes.
// Main thread only.
#pragma once

#include <QPointer>

#include <memory>

#include "effects/effect_clock.h"
#include "effects/effect_screen.h"
#include "effects/paint_view.h"
#include "effects/shader_effect_surface.h"

namespace quillet {

class EffectGPU;
struct EffectPipeline;

class DrawnRippleView final : public PaintView {
public:
    static constexpr const char* fragment = "drawnRipple";
    static constexpr ShaderEffectSurface::Quality quality {0.5, 30};

    // The program's: a hosted surface around the view, on the shared GPU with
    // the pipeline built once per run; none when the GPU side cannot be built.
    static std::shared_ptr<EffectSurface> makeSurface(const EffectScreen& screen, EffectClock& clock, bool still);

    // None when the shader surface cannot be set up.
    static std::unique_ptr<DrawnRippleView> make(EffectGPU& gpu, std::shared_ptr<const EffectPipeline> pipeline,
        const EffectScreen& screen, EffectClock& clock, bool still,
        ShaderEffectSurface::Timing timing = ShaderEffectSurface::Timing::standard());
    static std::shared_ptr<const EffectPipeline> makePipeline(EffectGPU& gpu);
    ~DrawnRippleView() override;

    ShaderEffectSurface& surface() { return *surface_; }
    // Its frame link runs.
    bool isDrawing() const { return drawing_; }
    // Its picture stands: no frames are asked for until the clock changes.
    bool isStanding() const;

    struct Standing;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DrawnRippleView(std::shared_ptr<ShaderEffectSurface> surface, std::shared_ptr<Standing> standing,
        EffectClock& clock);
    // Draws exactly while shown and the clock is not finished.
    void follow();

    std::shared_ptr<ShaderEffectSurface> surface_;
    std::shared_ptr<Standing> standing_;
    QPointer<EffectClock> clock_;
    bool drawing_ = false;
};

} // namespace quillet
