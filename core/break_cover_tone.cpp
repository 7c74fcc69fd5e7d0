/*
 * Picks a built-in row for the screen effect, lays the look's overrides on top and works out the
 * opacities from the result. forCover() builds on forEffect() and may then drop the patch, while
 * the two opacity methods read the finished tone.
 */
#include "core/break_cover_tone.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quillet {

namespace {

// Colours are bytes from 0 to 255; the other three are fractions.
struct Row {
    int red;
    int green;
    int blue;
    double strength;
    double patch;
    double darken;
};

// Indexed by the effect's place in ScreenEffect; the last row is no effect.
constexpr std::array<Row, 11> kRows {{
    {10, 38, 68, 0.62, 0.18, 0},    // drawnRipple
    {4, 48, 57, 0.52, 0.24, 0},     // realRipple
    {29, 53, 88, 0.46, 0.34, 0},    // rainOnGlass
    {140, 151, 168, 0.12, 0.34, 0.4}, // cloudyFog
    {3, 18, 13, 0.8, 0.1, 0},       // fireflies
    {27, 49, 87, 0.56, 0.2, 0},     // snowfall
    {26, 6, 2, 0.76, 0.14, 0},      // wildfire
    {2, 18, 8, 0.65, 0.1, 0},       // codeRain
    {2, 6, 20, 0.82, 0.18, 0},      // lighthouse
    {12, 2, 7, 0.86, 0.1, 0},       // redAlert
    {11, 14, 20, 0.7, 0.2, 0},      // no effect
}};

// A new effect without a row stops the build. This compares the counts, not the order.
static_assert(EnumNames<ScreenEffect>::cases.size() + 1 == kRows.size());

// Leaves the value alone when the table has no entry, so the row's figure stands.
template <class V>
void overrideWith(const std::map<ScreenEffect, V>& table, ScreenEffect effect, V& value)
{
    if (const auto found = table.find(effect); found != table.end())
        value = found->second;
}

} // namespace

BreakCoverTone BreakCoverTone::forEffect(std::optional<ScreenEffect> effect, const LookTable& look)
{
    // The enumerator's value is the row index, so both must keep the same order; no effect takes
    // the last row, index 10.
    const Row& row = kRows[effect ? static_cast<std::size_t>(*effect) : kRows.size() - 1];
    const LookRgb bytes = LookRgb::bytes(row.red, row.green, row.blue);
    BreakCoverTone tone {bytes.red, bytes.green, bytes.blue, row.strength, row.patch, row.darken};
    // The override tables are keyed by effect, so no effect has nothing to look up.
    if (!effect)
        return tone;

    LookRgb colour = tone.colour();
    overrideWith(look.toneColour, *effect, colour);
    tone.red = colour.red;
    tone.green = colour.green;
    tone.blue = colour.blue;
    overrideWith(look.toneStrength, *effect, tone.strength);
    overrideWith(look.patchAmount, *effect, tone.patch);
    // Without an override, the fog row's 0.4 stays.
    if (*effect == ScreenEffect::cloudyFog)
        tone.darken = look.overrideOf(LookKnob::cloudyFogDarken).value_or(tone.darken);
    return tone;
}

BreakCoverTone BreakCoverTone::forCover(std::optional<ScreenEffect> effect, const LookTable& look)
{
    BreakCoverTone tone = forEffect(effect, look);
    if (coverLevel(effect, look) != CoverLevel::overlay)
        tone.patch = 0;
    return tone;
}

double BreakCoverTone::patchOpacity(bool increaseContrast, const LookTable& look) const
{
    if (!increaseContrast)
        return patch;
    // With a boost of 0.2 and a most of 0.5, a patch of 0.34 gives 0.5, not 0.54.
    return std::min(look.value(LookKnob::patchContrastMost), patch + look.value(LookKnob::patchContrastBoost));
}

double BreakCoverTone::opacityAt(double toneLevel, bool reduceTransparency) const
{
    // A strength of 0.62 at full level gives 0.434.
    return reduceTransparency ? toneLevel : toneLevel * strength * 0.7;
}

} // namespace quillet
