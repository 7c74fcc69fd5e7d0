// The red alert on one screen: a deep red veil over the screen and a red glow
// about the island that pulses once every 1.1 s, painted with QPainter on the
// overlay by our own frame link at 30 fps. Both pictures are ready before the
// first frame (the glow stretched once to the screen's pixels), so a frame is
// one fill and one image drawn at an opacity. The still variant holds its
// glow at a fixed opacity and stops painting once its fade is over, until the
// exit. Time runs on the monotonic clock from when the surface was made, so a
// change of the system's date does not make it jump. Main thread only.
#pragma once

#include <QImage>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

#include "core/focus_clock.h"
#include "core/look_table.h"
#include "core/task.h"
#include "effects/effect_clock.h"
#include "effects/effect_pacer.h"
#include "effects/effect_screen.h"
#include "effects/effect_surface.h"
#include "effects/frame_link.h"

class QPainter;
class QWidget;

namespace quillet {

class RedAlertSurface final : public EffectSurface {
public:
    struct Timing {
        Schedule schedule;
        FocusClockPtr clock; // monotonic instants and the system's date
        static Timing standard();
    };
    static constexpr float fps = 30;

    // Always gives a surface; without a glow picture the veil still shows.
    static std::shared_ptr<RedAlertSurface> make(const EffectScreen& screen, EffectClock& clock, bool still,
        Timing timing = Timing::standard(), const LookTable& look = LookTable::standard());
    ~RedAlertSurface() override;

    QWidget* view() override;
    void start() override;
    void leavingChanged() override;
    void stop() override;

    // The whole picture's opacity, for a wrapper that breathes it; repaints.
    void setOpacity(double opacity);

    const std::string& name() const { return name_; }
    bool still() const { return still_; }
    // The veil's and the gate's opacity, and the glow's inside the gate, now.
    double gate();
    double glowOpacity();
    // Its frame link runs.
    bool isAnimating() const { return link_ && link_->isRunning(); }
    int drawn() const { return drawn_; }
    const QImage& glowPicture() const { return picture_; }

    // One frame at the present, over the view's rectangle.
    void paint(QPainter& painter);
    // One link callback: pacing, a repaint asked for, and the link stopped
    // once nothing is left to animate.
    void frame();

    struct Private;

private:
    RedAlertSurface(const EffectScreen& screen, EffectClock& clock, bool still, Timing timing, const LookTable& look);
    // Seconds into the show on the monotonic clock.
    double showTime() const;
    // When the exit began, in the same seconds; none while not leaving.
    std::optional<double> leftAt();
    bool settledNow();
    void startLink();

    std::string name_;
    QPointer<EffectClock> clock_;
    bool still_;
    Timing timing_;
    Duration anchorNow_;
    WallDate anchorDate_;
    std::optional<EffectLeaving> seenLeaving_;
    double leftAt_ = 0;
    double veilAlpha_;
    LookRgb veil_;
    double stillGlow_;
    double opacity_ = 1;
    QImage picture_;
    std::unique_ptr<Private> view_;
    std::unique_ptr<FrameLink> link_;
    std::optional<EffectPacer> pacer_;
    bool started_ = false;
    int drawn_ = 0;
    std::optional<Duration> firstFrameAt_;
};

} // namespace quillet
