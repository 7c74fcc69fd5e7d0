// The light of a focus under way, for the tests of what draws it.
#pragma once

#include "core/notch_light.h"

namespace quillet::testing {

// A moving line in a look, at a fraction of the focus.
inline NotchLight lineAt(OutlineLook look, double progress)
{
    NotchLight light;
    light.look = look;
    light.progress = progress;
    light.step = wholePercent(progress);
    light.tone = NotchLight::Tone::focus;
    light.flows = true;
    return light;
}

} // namespace quillet::testing
