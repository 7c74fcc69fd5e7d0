/*
 * Checks the tone laid over the break cover for each screen effect, and the knobs that choose the
 * blur's material and lightness. A tone carries a colour, a strength, a patch behind the words and
 * a darkening; forEffect() gives the full row, and forCover() drops the patch for some effects.
 * Opacities are then worked out from the tone and the display options, and a LookTable can
 * override the values at each stage.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "core/break_cover_material.h"
#include "core/break_cover_tone.h"

namespace quillet {
namespace {

using E = ScreenEffect;

// Colours are bytes from 0 to 255, the other numbers are shares. The effect is optional because
// having no effect is a row of its own.
struct ToneRow {
    std::optional<E> effect;
    int red, green, blue;
    double strength, patch, darken;
};

const ToneRow kTable[] = {
    {E::drawnRipple, 10, 38, 68, 0.62, 0.18, 0},
    {E::realRipple, 4, 48, 57, 0.52, 0.24, 0},
    {E::rainOnGlass, 29, 53, 88, 0.46, 0.34, 0},
    {E::cloudyFog, 140, 151, 168, 0.12, 0.34, 0.4},
    {E::fireflies, 3, 18, 13, 0.8, 0.1, 0},
    {E::snowfall, 27, 49, 87, 0.56, 0.2, 0},
    {E::wildfire, 26, 6, 2, 0.76, 0.14, 0},
    {E::codeRain, 2, 18, 8, 0.65, 0.1, 0},
    {E::lighthouse, 2, 6, 20, 0.82, 0.18, 0},
    {E::redAlert, 12, 2, 7, 0.86, 0.1, 0},
    {std::nullopt, 11, 14, 20, 0.7, 0.2, 0},
};

// The pointer is streamed as a C string, so toString() has to give text that ends in a null
// character and outlives the call.
const char* nameOf(std::optional<E> effect) { return effect ? toString(*effect).data() : "no effect"; }

TEST(BreakCoverTone, EveryEffectHasItsRow)
{
    for (const auto& row : kTable) {
        // The comparison below is exact, so the bytes have to be divided by 255.0 just as the
        // tone's own channels are.
        const BreakCoverTone expected {row.red / 255.0, row.green / 255.0, row.blue / 255.0, row.strength, row.patch,
            row.darken};
        EXPECT_EQ(BreakCoverTone::forEffect(row.effect), expected) << nameOf(row.effect);
    }
    // What the words hold before any cover: the row of no effect.
    EXPECT_EQ(BreakCoverTone {}, BreakCoverTone::forEffect(std::nullopt));
}

TEST(BreakCoverTone, TheCoverKeepsThePatchOnlyOverItsOwnPicture)
{
    for (const auto& row : kTable) {
        const BreakCoverTone tone = BreakCoverTone::forCover(row.effect);
        // By default only these two effects keep their patch on the cover; for the others it
        // becomes 0, while strength and darken stay as in the row.
        const bool overlay = row.effect == E::codeRain || row.effect == E::lighthouse;
        EXPECT_EQ(tone.patch, overlay ? row.patch : 0) << nameOf(row.effect);
        EXPECT_EQ(tone.strength, row.strength) << nameOf(row.effect);
        EXPECT_EQ(tone.darken, row.darken) << nameOf(row.effect);
    }
}

TEST(BreakCoverTone, IncreaseContrastStrengthensThePatchUpToABound)
{
    struct Case {
        double patch;
        bool increaseContrast;
        double opacity;
    };
    // Increase Contrast adds 0.25 and stops at 0.75: 0.34 becomes 0.59, but 0.6 + 0.25 = 0.85 is
    // cut to 0.75. Without it the patch passes unchanged.
    const Case cases[] = {
        {0.2, false, 0.2},
        {0.2, true, 0.45},
        {0.34, true, 0.59},
        {0.6, true, 0.75},
        {0.6, false, 0.6},
        // A zeroed patch still shows under Increase Contrast.
        {0, true, 0.25},
        {0, false, 0},
    };
    for (const auto& c : cases) {
        BreakCoverTone tone;
        tone.patch = c.patch;
        EXPECT_DOUBLE_EQ(tone.patchOpacity(c.increaseContrast), c.opacity) << c.patch << ' ' << c.increaseContrast;
    }

    LookTable look;
    look.knobs[LookKnob::patchContrastBoost] = 0.5;
    look.knobs[LookKnob::patchContrastMost] = 0.9;
    BreakCoverTone tone;
    // The default patch of 0.2 plus the new boost of 0.5 stays under the new bound of 0.9. The 0.6
    // set next would reach 1.1 and is cut.
    EXPECT_DOUBLE_EQ(tone.patchOpacity(true, look), 0.7);
    tone.patch = 0.6;
    EXPECT_DOUBLE_EQ(tone.patchOpacity(true, look), 0.9);
}

TEST(BreakCoverTone, ToneOpacityOnATick)
{
    // Normally the opacity follows the level in proportion, 0.49 at full and 0.245 at half. Under
    // Reduce Transparency it is the level itself, so the strength no longer counts and a full
    // level is opaque.
    struct Case {
        double level;
        bool reduceTransparency;
        double opacity;
    };
    // The default tone, strength 0.7.
    const Case cases[] = {
        {1, false, 0.49},
        {0.5, false, 0.245},
        {0, false, 0},
        {1, true, 1},
        {0.5, true, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(BreakCoverTone {}.opacityAt(c.level, c.reduceTransparency), c.opacity) << c.level;
}

TEST(BreakCoverTone, TheLooksTablesOverrideTheRow)
{
    LookTable look;
    look.toneColour[E::snowfall] = {1, 0.5, 0};
    look.toneStrength[E::snowfall] = 0.3;
    look.patchAmount[E::snowfall] = 0.4;
    look.knobs[LookKnob::cloudyFogDarken] = 0.9;
    // Without this entry forCover() would set snowfall's patch to 0. As an overlay it keeps the
    // 0.4 given above.
    look.coverLevels[E::snowfall] = CoverLevel::overlay;

    EXPECT_EQ(BreakCoverTone::forEffect(E::snowfall, look), (BreakCoverTone {1, 0.5, 0, 0.3, 0.4, 0}));
    EXPECT_EQ(BreakCoverTone::forCover(E::snowfall, look).patch, 0.4);
    EXPECT_EQ(BreakCoverTone::forEffect(E::cloudyFog, look).darken, 0.9);
    // The darken knob is cloudy fog's alone.
    EXPECT_EQ(BreakCoverTone::forEffect(E::wildfire, look).darken, 0);
    EXPECT_EQ(BreakCoverTone::forEffect(E::wildfire, look), BreakCoverTone::forEffect(E::wildfire));
}

TEST(BreakCoverMaterial, TheKnobRoundsAndFallsBackToPopover)
{
    using M = BreakCoverMaterial;
    // The knob is rounded to the nearest number first and only then checked against the range: 7.6
    // picks 8, 0.5 goes up to 1, and -0.4 becomes 0. Hence 11.49 still finds the last material,
    // while 11.5 becomes 12 and falls back to popover.
    const std::pair<double, M> cases[] = {
        {0, M::popover},
        {12, M::popover},
        {-1, M::popover},
        {7.6, M::toolTip},
        {7.4, M::fullScreenUI},
        {0.5, M::hudWindow},
        {-0.4, M::popover},
        {11, M::underPageBackground},
        {11.49, M::underPageBackground},
        {11.5, M::popover},
        {6, M::windowBackground},
    };
    for (const auto& [knob, material] : cases)
        EXPECT_EQ(breakCoverMaterialFor(knob), material) << knob;

    EXPECT_EQ(breakCoverMaterial(), M::popover);
    LookTable look;
    look.knobs[LookKnob::blurMaterial] = 3;
    EXPECT_EQ(breakCoverMaterial(look), M::sidebar);
}

TEST(BreakCoverMaterial, LightOnlyAboveOneHalf)
{
    // The limit is strict: exactly 0.5 is still dark, and so is the default look.
    const std::pair<double, bool> cases[] = {{0, false}, {0.5, false}, {0.51, true}, {1, true}};
    for (const auto& [knob, light] : cases) {
        LookTable look;
        look.knobs[LookKnob::blurLight] = knob;
        EXPECT_EQ(breakCoverBlurIsLight(look), light) << knob;
    }
    EXPECT_FALSE(breakCoverBlurIsLight());
}

} // namespace
} // namespace quillet
