/*
 * Builds a preview's light, which is snapped to whole percents even when not still, has no glide
 * and has its flow switched on.
 */
#include "core/notch_preview.h"

#include "core/notch_light.h"

namespace quillet {

static_assert(toString(NotchPreview::Effect::line) == "line");

std::optional<NotchLight> NotchPreview::light() const
{
    if (effect == NotchPreview::Effect::none)
        return std::nullopt;
    NotchLight out;
    out.look = look;
    out.step = wholePercent(progress);
    out.progress = out.step / 100.0;
    out.tone = tone;
    out.still = still;
    out.flows = true;
    return out;
}

} // namespace quillet
