/*
 * Combines the words' settings, the timeline's levels and the tone into one plain value, computed
 * afresh on each call.
 */
#include "core/break_cover_words_state.h"

#include "core/break_cover_words_layout.h"

namespace quillet {

bool BreakCoverWordsState::showsQuoteFor(bool pomodoro, bool quoteSetting) { return !pomodoro && quoteSetting; }

BreakCoverWordsState BreakCoverWordsState::make(bool showsQuote, bool hasRounds,
    const BreakCoverTimeline::Levels& levels, const BreakCoverTone& tone, const DisplayOptions& options,
    const LookTable& look)
{
    BreakCoverWordsState s;
    s.quote = showsQuote;
    s.divider = showsQuote;
    // A quote takes precedence, so both never share the space under the timer.
    s.rounds = !showsQuote && hasRounds;
    s.lineBelow = s.quote || s.rounds;
    // The patch fades with the timer it backs: strength 0.2 at level 0.5 gives 0.1.
    s.patchOpacity = tone.patchOpacity(options.increaseContrast, look) * levels.timer;
    s.timerOpacity = levels.timer;
    s.lowerOpacity = levels.quote;
    s.escapeLevel = levels.escape;
    s.roundsTrackOpacity = BreakCoverWordsLayout::roundsTrackOpacity(options.increaseContrast);
    return s;
}

} // namespace quillet
