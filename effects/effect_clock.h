// One show's clock, shared by every surface of the show and carried over with
// them when the break cover takes the show. Main thread only.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "core/effect_clock_rules.h"
#include "core/effect_pace.h"
#include "core/power_conditions.h"
#include "core/wall_date.h"

namespace quillet {

class EffectClock : public QObject {
    Q_OBJECT

public:
    using Leaving = EffectLeaving;
    using Conditions = std::function<PowerConditions()>;
    using Strain = std::function<MacStrain()>;

    // `now`: when the show was asked for; also its first start.
    explicit EffectClock(WallDate now, QObject* parent = nullptr);

    WallDate requested() const { return requested_; }
    WallDate start() const { return start_; }
    const std::optional<Leaving>& leaving() const { return leaving_; }
    bool isFinished() const { return isFinished_; }
    bool isLong() const { return isLong_; }
    bool settles() const { return settles_; }
    // Read at the moment they are asked.
    PowerConditions conditions() const { return conditions_ ? conditions_() : PowerConditions::standard(); }
    MacStrain strain() const { return strain_ ? strain_() : MacStrain::none; }

    // Setters notify only on a difference, except the two readers, which
    // always notify.
    void setStart(WallDate value);
    void setLeaving(const std::optional<Leaving>& value);
    void setFinished(bool value);
    void setLong(bool value);
    void setSettles(bool value);
    void setConditions(Conditions value);
    void setStrain(Strain value);

    void beginLeaving(WallDate start, double duration) { setLeaving(Leaving {start, duration}); }
    // 1 down to 0 over the exit.
    double presence(WallDate date) const { return EffectClockRules::presence(leaving_, date); }
    // The frame rate to draw at now; the strain plays no part in it.
    EffectPace currentPace(int baseFps, WallDate date) const
    {
        return EffectClockRules::pace(baseFps, isLong_, settles_, start_, conditions(), date);
    }

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void update(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    WallDate requested_;
    WallDate start_;
    std::optional<Leaving> leaving_;
    bool isFinished_ = false;
    Conditions conditions_;
    Strain strain_;
    bool isLong_ = false;
    bool settles_ = false;
};

} // namespace quillet
