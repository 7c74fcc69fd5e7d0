// The surface of effects drawn entirely by shaders: one GL window per screen,
// hosted in the overlay window, that draws one full-screen triangle of the
// effect's program every frame of its paced frame link, at most three frames
// ahead of the GPU. The effect supplies its program and what it writes per
// frame; the surface owns the link, the pacing, the frames and their
// statistics. Main thread only.
#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/effect_pace.h"
#include "core/focus_clock.h"
#include "core/task.h"
#include "effects/effect_argument_table.h"
#include "effects/effect_frames.h"
#include "effects/effect_pacer.h"
#include "effects/effect_pipeline.h"
#include "effects/effect_screen.h"
#include "effects/effect_surface.h"
#include "effects/frame_link.h"

class QOpenGLContext;
class QWindow;

namespace quillet {

class EffectClock;
class EffectGPU;

// What the effect's steps see of one frame.
struct ShaderFrame {
    double time = 0; // seconds since the show's start, at least 0
    std::optional<double> leaving; // seconds since the exit began; none while not leaving
    double leavingDuration = 0; // seconds; 0 while not leaving
    QSize size; // drawable pixels
    double pixelsPerPoint = 1;
    double headroom = 1;
    FrameLoad load;
    unsigned drawable = 0; // the framebuffer the main pass draws into
};

// A target of the drawable's size that lives only for the frame: cleared to
// `startsAs` in every channel and drawn by `draw` in a pass of its own just
// before the main one, which reads it as texture `textureIndex` (GL 3.3
// cannot read an attachment of the pass that draws into it). Never read back.
struct ShaderScratch {
    using Draw = std::function<void(const ShaderFrame&, EffectFrame&, EffectArgumentTable&)>;
    EffectPixelFormat format = EffectPixelFormat::r32Uint;
    double startsAs = 0;
    Draw draw;
    int textureIndex = 0;
};

class ShaderEffectSurface final : public EffectSurface {
public:
    struct Quality {
        double renderScale = 1; // drawable pixels per screen pixel
        float fps = 60; // the effect's base rate
        bool operator==(const Quality&) const = default;
    };

    // Runs with the surface's context current and the frame's uploads at hand.
    using Step = std::function<void(const ShaderFrame&, EffectFrame&, EffectArgumentTable&)>;

    struct Recipe {
        std::string name; // the effect, in logs and signposts
        std::shared_ptr<const EffectPipeline> pipeline; // the main pass; its format is the drawable's
        Quality quality;
        // Binds the main pass's data (buffer 0 first) and textures; encodes nothing.
        Step draw;
        // Passes of the effect's own, before the main one.
        Step passes;
        // The same for passes that can fail: false gives the frame up, so it
        // is neither shown nor counted. Runs after `passes`.
        std::function<bool(const ShaderFrame&, EffectFrame&, EffectArgumentTable&)> tryPasses;
        std::optional<ShaderScratch> scratch;
        // Draws into the main pass before the triangle; the drawable is then
        // cleared to clear black first.
        Step under;
        // Draws into the main pass after the triangle.
        Step over;
        // The effect's own wording of the line stop() logs after two frames
        // or more; the shared line when empty.
        std::function<void(long frames, long fps, double meanMS, double worstMS, long skipped)> logStats;
    };

    // The frame link's time: the program's are the main thread's schedule
    // and FrameLink::hostClock(); tests hand in manual ones.
    struct Timing {
        Schedule schedule;
        FocusClockPtr clock;
        static Timing standard();
    };

    // None (logged) when the GPU cannot set the surface up.
    static std::shared_ptr<ShaderEffectSurface> make(
        EffectGPU& gpu, const EffectScreen& screen, EffectClock& clock, Recipe recipe, Timing timing = Timing::standard());
    ~ShaderEffectSurface() override;

    QWidget* view() override { return view_; }
    void start() override;
    void leavingChanged() override {}
    void stop() override;

    // No extended range on X11: every screen draws standard range.
    static double screenHeadroom(std::uint32_t displayID);

    // The window the frames are drawn into (inside view()).
    QWindow* window() const;
    const std::string& name() const { return recipe_.name; }
    QSize size() const { return size_; }
    double pixelsPerPoint() const { return pixelsPerPoint_; }
    EffectFrames& frames() { return *frames_; }
    const FrameLink* link() const { return link_.get(); }
    const std::optional<EffectPacer>& pacer() const { return pacer_; }
    int drawn() const { return drawn_; }
    int lateCallbacks() const { return lateCallbacks_; }
    std::pair<double, double> worstGap() const { return worstGap_; }
    double worstEncodeMS() const { return worstEncodeMS_; }
    // The last frame handed to the effect's steps.
    const std::optional<ShaderFrame>& lastFrame() const { return lastFrame_; }

    // One callback of the frame link: pacing, late-call count and, when the
    // GPU takes another frame, one frame drawn and shown.
    void renderFrame();

    // Reads back the drawable of the last frame (premultiplied RGBA), for
    // tests and previews.
    QImage readDrawable();

    struct Private;

private:
    ShaderEffectSurface(EffectGPU& gpu, EffectClock& clock, Recipe recipe, Timing timing);
    bool setUp(const EffectScreen& screen);
    bool encodePasses(const ShaderFrame& frame, EffectFrame& begun);
    FrameLoad currentLoad() const;
    void releaseGL();

    EffectGPU& gpu_;
    QPointer<EffectClock> clock_;
    Recipe recipe_;
    Timing timing_;
    std::unique_ptr<Private> gl_;
    std::unique_ptr<EffectFrames> frames_;
    QPointer<QWidget> view_;
    QSize size_;
    double pixelsPerPoint_ = 1;
    double headroom_ = 1;
    std::unique_ptr<FrameLink> link_;
    std::optional<EffectPacer> pacer_;
    int drawn_ = 0;
    std::optional<Duration> firstFrameAt_; // host time
    std::optional<Duration> lastCallback_; // host time
    int lateCallbacks_ = 0;
    std::pair<double, double> worstGap_ {0, 0}; // ms, seconds into the show
    double worstEncodeMS_ = 0;
    std::optional<ShaderFrame> lastFrame_;
};

} // namespace quillet
