// What the cover's words show and how opaque each part is, from the words'
// settings and the timeline's levels.
#pragma once

#include "core/break_cover_timeline.h"
#include "core/break_cover_tone.h"
#include "core/display_options.h"
#include "core/look_table.h"

namespace quillet {

struct BreakCoverWordsState {
    // A quote (with its divider) or the rounds stand under the timer.
    bool lineBelow = false;
    bool divider = false;
    bool quote = false;
    bool rounds = false;

    double patchOpacity = 0; // the patch's strength x the timer level
    double timerOpacity = 0;
    double lowerOpacity = 0; // divider, quote block and rounds line: the quote level
    double escapeLevel = 0;  // times the Esc row's own shown fade
    double roundsTrackOpacity = 0;

    // The pomodoro mode shows the day's rounds, never a quote; the break
    // reminder shows a quote when quotes are on.
    static bool showsQuoteFor(bool pomodoro, bool quoteSetting);

    // `hasRounds`: the words hold a timer display for the rounds.
    static BreakCoverWordsState make(bool showsQuote, bool hasRounds, const BreakCoverTimeline::Levels& levels,
        const BreakCoverTone& tone, const DisplayOptions& options, const LookTable& look = LookTable::standard());

    // The Esc row's opacity for its shown fade (1 shown, 0 hidden, animated).
    double escapeRowOpacity(double shownFade) const { return shownFade * escapeLevel; }

    bool operator==(const BreakCoverWordsState&) const = default;
};

} // namespace quillet
