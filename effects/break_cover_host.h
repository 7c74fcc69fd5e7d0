// What the effect director asks of the full-screen break cover.
#pragma once

#include <cstdint>
#include <optional>

#include "core/screen_effect.h"
#include "effects/effect_due.h"

namespace quillet {

class BreakCoverHost {
public:
    virtual ~BreakCoverHost() = default;

    // Puts the cover up for the break with the due's effect (or none), taking
    // over the stage's running show when the stage can hand it over.
    virtual void show(const EffectDue& due) = 0;
    // Fades the cover out, or hides it at once.
    virtual void end(bool atOnce) = 0;
    // Plays the effect on the cover's try-out preview when it can (no cover
    // showing, no intro open); whether it did. `displayID`: none for every screen.
    virtual bool tryOut(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler) = 0;
    // Ends the try-out preview.
    virtual void endPreview() = 0;

    virtual bool isShowing() const = 0;
    virtual bool isLeaving() const = 0;
    virtual bool previewShowing() const = 0;
};

} // namespace quillet
