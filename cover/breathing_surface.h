// The still red alert as it stands on the break cover: its picture breathes,
// the whole of it rising from the lower to the higher breath level and back
// once every `redAlertBreathSeconds`, eased in and out each way. The breath
// runs from the making on, before `start`, on the monotonic clock, so every
// screen breathes in step. With the still bit the picture shows without
// breathing. An inner surface that cannot be made leaves an empty view whose
// operations do nothing. Main thread only.
#pragma once

#include <QPointer>

#include <memory>

#include "core/focus_clock.h"
#include "core/look_table.h"
#include "core/task.h"
#include "effects/effect_clock.h"
#include "effects/effect_screen.h"
#include "effects/effect_surface.h"
#include "effects/screen_effect_scene.h"

class QGraphicsOpacityEffect;
class QWidget;

namespace quillet {

class RedAlertSurface;

class BreathingSurface final : public EffectSurface {
public:
    struct Timing {
        Schedule schedule;
        FocusClockPtr clock; // monotonic
        static Timing standard();
    };
    // About thirty steps a second.
    static constexpr Duration kStep = Duration::milliseconds(33);

    static std::shared_ptr<BreathingSurface> make(const ScreenEffectScene::MakeSurface& inner,
        const EffectScreen& screen, EffectClock& clock, bool still, Timing timing = Timing::standard(),
        const LookTable& look = LookTable::standard());
    ~BreathingSurface() override;

    // The picture's opacity `seconds` into the breathing: the lower level at
    // 0, the higher one half a breath later.
    static double level(double seconds, const LookTable& look = LookTable::standard());

    QWidget* view() override;
    void start() override;
    void leavingChanged() override;
    void stop() override;

    EffectSurface* inner() const { return inner_.get(); }
    bool breathes() const { return breathes_; }
    // The opacity last handed to the inner picture.
    double opacity() const { return opacity_; }

private:
    BreathingSurface(std::shared_ptr<EffectSurface> inner, bool breathes, Timing timing, const LookTable& look);
    void step();
    void apply(double opacity);

    std::shared_ptr<EffectSurface> inner_;
    QPointer<QWidget> view_;
    QPointer<QGraphicsOpacityEffect> fader_;
    RedAlertSurface* picture_ = nullptr;
    bool breathes_;
    Timing timing_;
    LookTable look_;
    Duration madeAt_;
    double opacity_ = 1;
    Task next_;
};

} // namespace quillet
