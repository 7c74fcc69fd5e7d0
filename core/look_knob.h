// The named tuning numbers and colours of the break cover and the effects'
// veils. A knob's stored name is its case name; overrides are keyed by it, so
// never rename one.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "core/enum_names.h"
#include "core/look_rgb.h"

namespace quillet {

// Names the tunable numbers and colours, ties each to a text name and declares where the fallback
// values come from. The enumerators serve as keys: LookTable looks for an override under one and
// otherwise asks lookDefault, whose overloads differ by the enum passed. Adding a knob takes four
// edits that must agree: the enumerator, its pair in the name table, the table's size and a case
// in lookDefault. The cover level works differently, as it is stored as a number and comes back
// through coverLevelFromRaw.
enum class LookKnob {
    wallpaperMost,
    blurMost,
    blurMaterial,
    blurLight,
    wallpaperBlurSoft,
    meltBlur,
    coverFadeOut,
    previewFadeOut,
    wakeFade,
    patchSize,
    patchStretch,
    patchContrastBoost,
    patchContrastMost,
    timerSize,
    timerShadowOpacity,
    timerShadowRadius,
    dividerOpacity,
    quoteShadowOpacity,
    authorOpacity,
    escGlowOpacity,
    escWordsOpacity,
    // From here to escapeEnd the knobs come in Start and End pairs. Each is overridden by itself,
    // so a changed Start has to be weighed against the End in force.
    effectStart,
    effectEnd,
    blurStart,
    blurEnd,
    toneStart,
    toneEnd,
    wallpaperStart,
    wallpaperEnd,
    timerStart,
    timerEnd,
    quoteStart,
    quoteEnd,
    escapeStart,
    escapeEnd,
    escapeStays,
    escapeFade,
    carriedStart,
    previewSettled,
    previewEffectEnd,
    previewToneStart,
    previewWallpaperStart,
    previewWordsStart,
    redAlertVeilOpacity,
    redAlertGlow,
    redAlertBreathSeconds,
    redAlertBreathLow,
    redAlertBreathHigh,
    codeRainVeilMost,
    snowfallVeilOpacity,
    snowfallVeilCentre,
    snowfallVeilSeconds,
    lighthouseHazeShare,
    cloudyFogDensest,
    cloudyFogHaze,
    cloudyFogMostHidden,
    // The one knob without a default. LookTable::value gives 0 for it, so overrideOf is the way to
    // learn whether it is set.
    cloudyFogDarken,
    wildfireSmokeCeiling,
    rainGlassHaze,
    rainMistOpacity,
    rainFogOpacity,
    rainGlassFog,
    rainGlassFogBlur,
    rainGlassBeads,
    rainDim,
    blurKind,
};

// The pairs are written by hand in the enum's own order, which makes a gap easy to spot when the
// two lists are compared.
template <>
struct EnumNames<LookKnob> {
    using K = LookKnob;
    // The size has to match the list. One pair too many fails to compile, while one too few leaves
    // a last pair of wallpaperMost, the enumerator with value 0, and an empty name.
    static constexpr std::array<std::pair<K, std::string_view>, 66> cases {{
        {K::wallpaperMost, "wallpaperMost"},
        {K::blurMost, "blurMost"},
        {K::blurMaterial, "blurMaterial"},
        {K::blurLight, "blurLight"},
        {K::wallpaperBlurSoft, "wallpaperBlurSoft"},
        {K::meltBlur, "meltBlur"},
        {K::coverFadeOut, "coverFadeOut"},
        {K::previewFadeOut, "previewFadeOut"},
        {K::wakeFade, "wakeFade"},
        {K::patchSize, "patchSize"},
        {K::patchStretch, "patchStretch"},
        {K::patchContrastBoost, "patchContrastBoost"},
        {K::patchContrastMost, "patchContrastMost"},
        {K::timerSize, "timerSize"},
        {K::timerShadowOpacity, "timerShadowOpacity"},
        {K::timerShadowRadius, "timerShadowRadius"},
        {K::dividerOpacity, "dividerOpacity"},
        {K::quoteShadowOpacity, "quoteShadowOpacity"},
        {K::authorOpacity, "authorOpacity"},
        {K::escGlowOpacity, "escGlowOpacity"},
        {K::escWordsOpacity, "escWordsOpacity"},
        {K::effectStart, "effectStart"},
        {K::effectEnd, "effectEnd"},
        {K::blurStart, "blurStart"},
        {K::blurEnd, "blurEnd"},
        {K::toneStart, "toneStart"},
        {K::toneEnd, "toneEnd"},
        {K::wallpaperStart, "wallpaperStart"},
        {K::wallpaperEnd, "wallpaperEnd"},
        {K::timerStart, "timerStart"},
        {K::timerEnd, "timerEnd"},
        {K::quoteStart, "quoteStart"},
        {K::quoteEnd, "quoteEnd"},
        {K::escapeStart, "escapeStart"},
        {K::escapeEnd, "escapeEnd"},
        {K::escapeStays, "escapeStays"},
        {K::escapeFade, "escapeFade"},
        {K::carriedStart, "carriedStart"},
        {K::previewSettled, "previewSettled"},
        {K::previewEffectEnd, "previewEffectEnd"},
        {K::previewToneStart, "previewToneStart"},
        {K::previewWallpaperStart, "previewWallpaperStart"},
        {K::previewWordsStart, "previewWordsStart"},
        {K::redAlertVeilOpacity, "redAlertVeilOpacity"},
        {K::redAlertGlow, "redAlertGlow"},
        {K::redAlertBreathSeconds, "redAlertBreathSeconds"},
        {K::redAlertBreathLow, "redAlertBreathLow"},
        {K::redAlertBreathHigh, "redAlertBreathHigh"},
        {K::codeRainVeilMost, "codeRainVeilMost"},
        {K::snowfallVeilOpacity, "snowfallVeilOpacity"},
        {K::snowfallVeilCentre, "snowfallVeilCentre"},
        {K::snowfallVeilSeconds, "snowfallVeilSeconds"},
        {K::lighthouseHazeShare, "lighthouseHazeShare"},
        {K::cloudyFogDensest, "cloudyFogDensest"},
        {K::cloudyFogHaze, "cloudyFogHaze"},
        {K::cloudyFogMostHidden, "cloudyFogMostHidden"},
        {K::cloudyFogDarken, "cloudyFogDarken"},
        {K::wildfireSmokeCeiling, "wildfireSmokeCeiling"},
        {K::rainGlassHaze, "rainGlassHaze"},
        {K::rainMistOpacity, "rainMistOpacity"},
        {K::rainFogOpacity, "rainFogOpacity"},
        {K::rainGlassFog, "rainGlassFog"},
        {K::rainGlassFogBlur, "rainGlassFogBlur"},
        {K::rainGlassBeads, "rainGlassBeads"},
        {K::rainDim, "rainDim"},
        {K::blurKind, "blurKind"},
    }};
};

// The value a knob has when nothing overrides it. None for `cloudyFogDarken`,
// which only ever stands in for the cover tone's own `darken`.
std::optional<double> lookDefault(LookKnob knob);

// A second set of keys beside LookKnob, for values that are a whole LookRgb instead of one number.
enum class LookColour {
    patch,
    redAlertVeil,
    codeRainVeil,
    lighthouseHaze,
    rainFog,
};

template <>
struct EnumNames<LookColour> {
    using C = LookColour;
    // The size grows with the enum, for the same reason as in the knob table.
    static constexpr std::array<std::pair<C, std::string_view>, 5> cases {{
        {C::patch, "patch"},
        {C::redAlertVeil, "redAlertVeil"},
        {C::codeRainVeil, "codeRainVeil"},
        {C::lighthouseHaze, "lighthouseHaze"},
        {C::rainFog, "rainFog"},
    }};
};

// Has an answer for every named colour, so no optional is needed.
LookRgb lookDefault(LookColour colour);

// How much of the cover's backdrop stands with the break's effect. The raw
// values are stored.
enum class CoverLevel {
    // A stored number must keep its meaning, so a new level takes an unused number and its own
    // case in coverLevelFromRaw.
    effectOnly = 1,
    blur = 2,
    overlay = 3,
};

// 1, 2 or 3; none for any other number.
std::optional<CoverLevel> coverLevelFromRaw(int raw);
// The reverse of coverLevelFromRaw: blur gives 2, and 2 gives blur again.
constexpr int raw(CoverLevel level) { return static_cast<int>(level); }

} // namespace quillet
