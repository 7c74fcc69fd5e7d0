/*
 * Holds one show's times and flags and emits changed() when listeners should read them again.
 * Values that can be compared go through update(), which stays silent when nothing differs.
 */
#include "effects/effect_clock.h"

namespace quillet {

EffectClock::EffectClock(WallDate now, QObject* parent) : QObject(parent), requested_(now), start_(now) {}

void EffectClock::setStart(WallDate value) { update(start_, value); }
void EffectClock::setLeaving(const std::optional<Leaving>& value) { update(leaving_, value); }
void EffectClock::setFinished(bool value) { update(isFinished_, value); }
void EffectClock::setLong(bool value) { update(isLong_, value); }
void EffectClock::setSettles(bool value) { update(settles_, value); }

// Two std::function objects cannot be compared, so each call counts as a change.
void EffectClock::setConditions(Conditions value)
{
    conditions_ = std::move(value);
    emit changed();
}

void EffectClock::setStrain(Strain value)
{
    strain_ = std::move(value);
    emit changed();
}

} // namespace quillet
