// One screen's wildfire on the GPU: its grids, light and pictures, its
// simulation counters, and the work of one frame: fixed simulation steps,
// the march at a fraction of the drawable, the history it is blended into,
// and the bindings of the final composite. Main thread, with a context of
// the effects current.
#pragma once

#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/wildfire.h"
#include "core/wildfire_uniforms.h"
#include "effects/effect_argument_table.h"
#include "effects/effect_frames.h"

class QOpenGLFunctions_3_3_Core;

namespace quillet {

class WildfireFlameParts;
class WildfireGPU;

class WildfireRenderer {
public:
    struct Settings {
        std::int64_t seed = 1;
        bool still = false;
        Wildfire::Size pixels;
        double headroom = 1;
        double smokeCeiling = 4;
        std::vector<QImage> flames; // the ready-made pages; none: it draws its own
        QImage backdrop; // a still of the screen drawn under the fire; null: clear
    };

    // None when a texture cannot be made.
    static std::unique_ptr<WildfireRenderer> make(WildfireGPU& gpu, const Settings& settings);
    ~WildfireRenderer();
    WildfireRenderer(const WildfireRenderer&) = delete;
    WildfireRenderer& operator=(const WildfireRenderer&) = delete;

    // The simulation, lighting and march of one frame at `t` seconds into
    // the show (or the still picture's time); false gives the frame up.
    bool encode(QOpenGLFunctions_3_3_Core& gl, EffectFrame& frame, double t, const Wildfire::Envelope& envelope);
    // The final composite's uniforms and picture.
    void bindComposite(EffectFrame& frame, EffectArgumentTable& table) const;
    // Into the cleared drawable under the composite: the backdrop, if any,
    // then the embers (none for the still picture).
    void drawUnder(QOpenGLFunctions_3_3_Core& gl, EffectFrame& frame) const;
    bool hasBackdrop() const { return backdrop_ != 0; }
    static constexpr int emberCount = 384;
    static constexpr int emberBytes = 48;
    // Counts what the next step's ember pass writes (a query that waits).
    void countNextEmbers() { countEmbers_ = true; }
    std::optional<int> embersWritten() const { return embersWritten_; }

    const Wildfire::Box& box() const { return box_; }
    // Read back, RGBA per cell of the light grid, x fastest: the light as it
    // was spread, or its source this frame. For tests.
    std::vector<float> readLight(bool source) const;
    Wildfire::Size marchSize() const { return march_; }
    Wildfire::Grid lightGrid() const { return lightGrid_; }
    static constexpr int lightSpreads = 8;
    int iterations() const { return iterations_; }
    float fps() const { return fps_; }
    bool still() const { return settings_.still; }
    int drawn() const { return drawn_; }
    std::uint64_t steps() const { return steps_; }
    double simTime() const { return simTime_; }
    int stillFrames() const { return stillFrames_; }
    std::optional<double> readyAt() const { return readyAt_; }
    bool readyMadeFlames() const { return flames_ != nullptr; }
    const WildfireFlameParts* flameParts() const { return flames_.get(); }
    // Called with a pass's name once it is recorded (the bench times the
    // passes with it); empty: nothing is called.
    void watchPasses(std::function<void(const char*)> watcher);
    // "48×26×19, march 384×216".
    std::string gridText() const;
    // The envelope's time: the show's for the live fire; for the still
    // picture the time since it was ready, −1 before.
    double envelopeTime(double since) const;

private:
    WildfireRenderer(WildfireGPU& gpu, const Settings& settings, std::unique_ptr<WildfireFlameParts> flames);
    bool makeTextures();
    void stepEmbers(QOpenGLFunctions_3_3_Core& gl);
    void releaseTextures();
    WildfireUniforms uniforms(double historyWeight) const;

    WildfireGPU& gpu_;
    Settings settings_;
    std::unique_ptr<WildfireFlameParts> flames_;
    Wildfire::Box box_;
    Wildfire::Size march_;
    Wildfire::Grid lightGrid_;
    int iterations_ = 0;
    float fps_ = 30;
    std::array<Wildfire::Spot, Wildfire::spotCount> spots_ {};
    std::vector<std::array<float, 4>> fireLine_;

    unsigned velocity_[2] = {0, 0};
    unsigned state_[2] = {0, 0};
    unsigned pressure_[2] = {0, 0};
    unsigned divergence_ = 0;
    unsigned noise_ = 0;
    unsigned lightSource_ = 0;
    unsigned light_[2] = {0, 0};
    unsigned history_[2] = {0, 0};
    unsigned blackbody_ = 0;
    unsigned backdrop_ = 0;
    unsigned embers_[2] = {0, 0}; // buffers
    int e_ = 0;
    bool countEmbers_ = false;
    std::optional<int> embersWritten_;

    int drawn_ = 0;
    std::optional<double> readyAt_;
    double simTime_ = 0;
    std::uint64_t steps_ = 0;
    int v_ = 0, s_ = 0, p_ = 0, l_ = 0, h_ = 0;
    int stillFrames_ = 0;
    Wildfire::Envelope envelope_;
    std::function<void(const char*)> watcher_;
    void passDone(const char* name) const
    {
        if (watcher_)
            watcher_(name);
    }
};

} // namespace quillet
