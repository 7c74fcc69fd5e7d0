/*
 * Answers what a look value is: the table's override if there is one, else the built-in default.
 * coverLevel does the same for an effect's backdrop.
 */
#include "core/look_table.h"

namespace quillet {

const LookTable& LookTable::standard()
{
    static const LookTable table;
    return table;
}

double LookTable::value(LookKnob knob) const
{
    if (const auto found = knobs.find(knob); found != knobs.end())
        return found->second;
    // cloudyFogDarken has no default and reads as 0 here; overrideOf tells that apart from an
    // override of 0.
    return lookDefault(knob).value_or(0);
}

std::optional<double> LookTable::overrideOf(LookKnob knob) const
{
    if (const auto found = knobs.find(knob); found != knobs.end())
        return found->second;
    return std::nullopt;
}

LookRgb LookTable::colour(LookColour colour) const
{
    if (const auto found = colours.find(colour); found != colours.end())
        return found->second;
    return lookDefault(colour);
}

CoverLevel coverLevel(std::optional<ScreenEffect> effect, const LookTable& look)
{
    if (effect) {
        if (const auto found = look.coverLevels.find(*effect); found != look.coverLevels.end())
            return found->second;
        // Without an override these two get overlay; other effects, and no effect at all, get
        // blur.
        if (*effect == ScreenEffect::codeRain || *effect == ScreenEffect::lighthouse)
            return CoverLevel::overlay;
    }
    return CoverLevel::blur;
}

} // namespace quillet
