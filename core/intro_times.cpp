/*
 * Picks one pair of minutes by mode; any mode but pomodoro uses the reminder's pair.
 */
#include "core/intro_times.h"

namespace quillet {

IntroTimes IntroTimes::forMode(BreakMode mode, const Sources& s)
{
    if (mode == BreakMode::pomodoro)
        return {s.focusMinutes, s.breakMinutes};
    return {s.reminderWorkMinutes, s.reminderBreakMinutes};
}

} // namespace quillet
