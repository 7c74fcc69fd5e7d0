/*
 * Picks the symbol and font for a timer display from its pause flag, look and phase.
 */
#include "timer/phase_glyph.h"

#include "timer/timer_display.h"

namespace quillet {

PhaseGlyph PhaseGlyph::of(const TimerDisplay& display)
{
    // Tested before the look, so a paused break shows the pause symbol, not the cup.
    if (display.isPaused)
        return {"pause.fill", Font::footnoteBold};
    switch (display.look) {
    case TimerDisplay::Look::running:
        return isBreak(display.phase) ? PhaseGlyph {"cup.and.heat.waves", Font::body}
                                      : PhaseGlyph {"briefcase", Font::body};
    case TimerDisplay::Look::focusDone:
        return {"checkmark", Font::bodySemibold};
    case TimerDisplay::Look::ready:
        return {"timer", Font::body};
    }
    // Reached only if `look` holds a value outside the enumerators above.
    return {"timer", Font::body};
}

} // namespace quillet
