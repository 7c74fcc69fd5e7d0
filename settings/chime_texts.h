// The words shown for a chime choice, in the Sound pane and the chime page.
// Sound names and summaries are shown as the catalog has them.
#pragma once

#include <QString>

#include <optional>

#include "core/chime_sound.h"

namespace quillet {

struct ChimeTexts {
    // The sound a choice plays: none for random.
    static std::optional<ChimeSound> sound(const ChimeSelection& selection);
    // The sound's name, or "Random".
    static QString name(const ChimeSelection& selection);
    // "<group> · <length>", or "All 30 sounds".
    static QString detail(const ChimeSelection& selection);
    // The sound's summary, or "A different sound each time, from all 30."
    static QString summary(const ChimeSelection& selection);
    // "<group> · <length>" of one sound.
    static QString groupAndLength(const ChimeSound& sound);
    // A localised text whose "%lld" is the number of sounds.
    static QString counted(const char* key);
    // The user's choice now.
    static ChimeSelection chosen(const std::optional<std::string>& chosenChime);
};

} // namespace quillet
