// The phase symbol of the island's left ear, drawn in the display's tone
// colour. `symbol` names the picture ("pause.fill", "briefcase", ...); the
// view maps the name to the icon it draws.
#pragma once

#include <string_view>

namespace quillet {

struct TimerDisplay;

struct PhaseGlyph {
    enum class Font { footnoteBold, body, bodySemibold };

    std::string_view symbol;
    Font font = Font::body;

    // The first that holds: paused; a running break; running otherwise;
    // a finished focus; ready.
    static PhaseGlyph of(const TimerDisplay& display);

    bool operator==(const PhaseGlyph&) const = default;
};

} // namespace quillet
