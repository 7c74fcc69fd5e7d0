// Rain on glass drawn with the painter on one screen: drops fall onto the
// glass, cling, slide along wandering paths, leave films that dry and wipe
// paths through a mist that mists over again, over a light fog and a slight
// darkening. Its pictures are painted off the main thread once the surface
// is made; from its start a 30 fps frame timer (15 for the still version,
// whose drops only fade in and out in place) brings the rain to the show's
// time and asks the window to repaint only the pixels that changed. The
// show's time runs on the monotonic clock from the moment it is read at the
// start, so a change of the system's date moves nothing. Main thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/focus_clock.h"
#include "core/look_table.h"
#include "core/task.h"
#include "effects/effect_clock.h"
#include "effects/effect_screen.h"
#include "effects/effect_surface.h"
#include "effects/frame_link.h"
#include "effects/rain/rain_on_glass_layers.h"
#include "platform/screens.h"

namespace quillet {

class RainOnGlassSurface final : public EffectSurface {
public:
    struct Timing {
        Schedule schedule;
        FocusClockPtr clock;
        // Runs the painting of the pictures away from the main thread.
        std::function<void(std::function<void()>)> run;
        static Timing standard();
    };
    using Maker = std::function<std::shared_ptr<EffectSurface>(const EffectScreen&, EffectClock&, bool still)>;

    // None for a screen without pixels or too large to paint.
    static std::shared_ptr<RainOnGlassSurface> make(const EffectScreen& screen, EffectClock& clock, bool still,
        bool builtIn, Timing timing = Timing::standard(), const LookTable& look = LookTable::standard());
    // The scene catalogue's maker; a screen's built-in panel is known by its
    // output's name.
    static Maker maker(std::shared_ptr<const Screens> screens, Timing timing = Timing::standard());
    static bool isBuiltIn(const Screens* screens, std::uint32_t displayID);

    ~RainOnGlassSurface() override;

    QWidget* view() override { return view_; }
    void start() override;
    void leavingChanged() override;
    void stop() override;

    const std::string& name() const { return name_; }
    bool isStill() const { return still_; }
    // The pictures are painted.
    bool isReady() const { return bool(layers_); }
    const RainOnGlassLayers* layers() const { return layers_.get(); }
    const FrameLink* link() const { return link_.get(); }
    int drawn() const { return drawn_; }
    // Seconds into the show now, never below 0.
    double effectTime() const;
    // The whole rain's opacity at `t`: 1 until the exit, then down to 0.
    double presenceAt(double t) const;
    // One tick of the frame timer.
    void renderFrame();

    static constexpr double kFps = 30;
    static constexpr double kStillFps = 15;

    struct Job;

private:
    RainOnGlassSurface(EffectClock& clock, bool still, Timing timing);
    void ready(std::shared_ptr<RainOnGlassLayers> layers);
    void paint(QPainter& painter, const QRegion& region);
    void rebase();
    void noteLeaving();
    void cancelJob();

    QPointer<EffectClock> clock_;
    bool still_;
    Timing timing_;
    std::string name_;
    QPointer<QWidget> view_;
    std::shared_ptr<Job> job_;
    std::unique_ptr<QObject> receiver_;
    std::shared_ptr<RainOnGlassLayers> layers_;
    std::unique_ptr<FrameLink> link_;
    bool started_ = false;
    bool stopped_ = false;

    // The show's time: `t` seconds in at the monotonic instant `at`.
    struct Base {
        Duration at;
        double t = 0;
        WallDate start;
    };
    std::optional<Base> base_;
    std::optional<EffectLeaving> seenLeaving_;
    std::optional<double> leaveAt_; // s into the show
    double shownPresence_ = -1;

    int drawn_ = 0;
    std::optional<Duration> firstTickAt_;
    bool presented_ = false;
};

} // namespace quillet
