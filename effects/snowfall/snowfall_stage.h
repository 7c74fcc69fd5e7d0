// One screen's snowfall: the flakes on the shared shader surface, drawn in
// two GL passes each frame (marks of the cells near a flake into an
// unsigned-integer target, then the snow over the screen reading them),
// with the frost veil in the same frame under the flakes. Under strain the
// share of new flakes is thinned and the change logged. Main thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "core/power_conditions.h"
#include "core/snowfall_thinning.h"
#include "core/snowfall_uniforms.h"
#include "effects/effect_surface.h"
#include "effects/shader_effect_surface.h"
#include "effects/snowfall/snowfall_veil.h"

namespace quillet {

class EffectClock;
class EffectGPU;

class SnowfallStage final : public EffectSurface {
public:
    // What the scene hands every screen of a show.
    struct Context {
        bool still = false;
        bool showsVeil = true; // false under Reduce Transparency
        double strength = 1;
        double pace = 1;
        double headStart = 0; // seconds
    };

    // The state the frame steps share.
    struct Steps {
        Context context;
        bool thins = false;
        std::optional<SnowfallUniforms> lastUniforms;
        MacStrain ownStrain = MacStrain::none;
        SnowfallThinning thinning;
        std::unique_ptr<SnowfallVeil> veil; // always set on a made stage
        std::shared_ptr<const EffectPipeline> marks;
        QPointer<EffectClock> clock;
        // Which layers the marks pass draws; every one when empty (tests
        // and previews pick some).
        std::function<bool(int layer)> drawsLayer;

        // The draw step: the frame record at buffer 0, the turns at buffer 2,
        // the thinning's update (logged when it changed), the veil's part.
        void writeUniforms(const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table);
        void drawMarks(const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table);
    };

    // None when the GPU side cannot be built: no pipelines (logged once),
    // no frames, no scratch, no veil textures.
    static std::shared_ptr<SnowfallStage> make(EffectGPU& gpu, const EffectScreen& screen, EffectClock& clock,
        Context context, SnowfallVeil::Backdrop backdrop,
        ShaderEffectSurface::Timing timing = ShaderEffectSurface::Timing::standard());
    ~SnowfallStage() override;

    static std::string nameFor(bool still) { return still ? "Snowfall (still)" : "Snowfall"; }
    // Render scale 0.6 at 30 fps: the row for every GPU that is not an
    // Apple 9, which a Linux machine never is (software renderers included).
    static ShaderEffectSurface::Quality quality();

    QWidget* view() override { return view_; }
    void start() override;
    void leavingChanged() override;
    void stop() override;

    ShaderEffectSurface& shader() { return *shader_; }
    Steps& steps() { return *steps_; }
    const SnowfallVeil* veil() const { return steps_->veil.get(); }

private:
    SnowfallStage() = default;
    // Seconds since the show's start and the exit, from the clock now.
    void refresh();

    std::shared_ptr<Steps> steps_;
    std::shared_ptr<ShaderEffectSurface> shader_;
    QPointer<EffectClock> clock_;
    FocusClockPtr host_;
    QPointer<QWidget> view_;
};

} // namespace quillet
