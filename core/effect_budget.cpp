/*
 * Roomy machines get 16-bit colour without settling; others settle, and keep it from a headroom of
 * 1.2.
 */
#include "core/effect_budget.h"

namespace quillet {

EffectBudget EffectBudget::forProfile(const HardwareProfile& profile, double headroom)
{
    if (profile.tier() == HardwareTier::roomy)
        return {false, EffectColorDepth::rich16};
    return {true, headroom < richHeadroom ? EffectColorDepth::normal8 : EffectColorDepth::rich16};
}

} // namespace quillet
