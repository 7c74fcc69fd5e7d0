/*
 * Turns look knobs into the cover's blur material and lightness.
 */
#include "core/break_cover_material.h"

#include <cmath>

namespace quillet {

BreakCoverMaterial breakCoverMaterialFor(double knob)
{
    // std::round goes half away from zero; NaN fails both bounds.
    const double index = std::round(knob);
    // Checked before the cast, which is undefined for a double outside int's range. 11.4 rounds to
    // 11, underPageBackground; 11.5 rounds to 12, so popover.
    if (!(index >= 0 && index <= static_cast<double>(BreakCoverMaterial::underPageBackground)))
        return BreakCoverMaterial::popover;
    return static_cast<BreakCoverMaterial>(static_cast<int>(index));
}

BreakCoverMaterial breakCoverMaterial(const LookTable& look)
{
    return breakCoverMaterialFor(look.value(LookKnob::blurMaterial));
}

bool breakCoverBlurIsLight(const LookTable& look) { return look.value(LookKnob::blurLight) > 0.5; }

} // namespace quillet
