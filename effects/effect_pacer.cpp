/*
 * Follows the clock's pace for one surface and touches the link only when the rate differs from
 * the one last applied, so repeated calls at a steady pace change and log nothing.
 */
#include "effects/effect_pacer.h"

#include <cmath>

#include "effects/effect_clock.h"
#include "effects/frame_link.h"
#include "platform/log.h"

namespace quillet {

EffectPacer EffectPacer::make(std::string name, float fps)
{
    const int rate = int(std::lround(fps));
    // A first pace equal to the base rate therefore leaves the link's range as its owner set it.
    return {std::move(name), rate, rate};
}

void EffectPacer::update(FrameLink& link, const EffectClock& clock, WallDate now)
{
    const int fps = clock.currentPace(base, now).fps;
    if (fps == current)
        return;
    current = fps;
    link.setRange(FrameRateRange::forFps(fps));
    const long after = long(now.secondsSince(clock.start()));
    qCInfo(Log::effects(), "%s paced to %ld fps after %ld s (%s)", name.c_str(), long(fps), after,
        clock.conditions().description().c_str());
    Log::Signposter& marks = Log::signposter();
    marks.event("Effect paced", marks.makeId(), name + ": " + std::to_string(fps) + " fps");
}

} // namespace quillet
