/*
 * Holds the built-in values of the look knobs and colours, and turns a stored cover level number
 * back into its enum. LookTable asks here only after it finds no override, so changing a number
 * shifts the look wherever none is set.
 */
#include "core/look_knob.h"

namespace quillet {

// The switch has no default case, so a compiler that warns about unhandled enumerators can point
// at a knob added without a value. Such a knob would reach the end and give none, which
// LookTable::value turns into 0.
std::optional<double> lookDefault(LookKnob knob)
{
    using K = LookKnob;
    switch (knob) {
    case K::wallpaperMost:
        return 0;
    case K::blurMost:
        return 1;
    case K::blurMaterial:
        return 0;
    case K::blurLight:
        return 0;
    case K::wallpaperBlurSoft:
        return 0.5;
    case K::meltBlur:
        return 28;
    case K::coverFadeOut:
        return 1.5;
    case K::previewFadeOut:
        return 0.8;
    case K::wakeFade:
        return 1;
    case K::patchSize:
        return 460;
    case K::patchStretch:
        return 1.7;
    case K::patchContrastBoost:
        return 0.25;
    case K::patchContrastMost:
        return 0.75;
    case K::timerSize:
        return 90;
    case K::timerShadowOpacity:
        return 0.45;
    case K::timerShadowRadius:
        return 8;
    case K::dividerOpacity:
        return 0.42;
    case K::quoteShadowOpacity:
        return 0.5;
    case K::authorOpacity:
        return 0.72;
    case K::escGlowOpacity:
        return 0.24;
    case K::escWordsOpacity:
        return 0.92;
    // From here to escapeEnd each End is larger than its Start and neighbouring spans overlap:
    // blur runs from 3.5 to 9 while tone begins at 5. No value is derived from another, so moving
    // one pair leaves the rest where they are.
    case K::effectStart:
        return 1.5;
    case K::effectEnd:
        return 8;
    case K::blurStart:
        return 3.5;
    case K::blurEnd:
        return 9;
    case K::toneStart:
        return 5;
    case K::toneEnd:
        return 11;
    case K::wallpaperStart:
        return 7;
    case K::wallpaperEnd:
        return 11.5;
    case K::timerStart:
        return 8.5;
    case K::timerEnd:
        return 11;
    case K::quoteStart:
        return 11.4;
    case K::quoteEnd:
        return 13;
    case K::escapeStart:
        return 12;
    case K::escapeEnd:
        return 13.5;
    case K::escapeStays:
        return 7.5;
    case K::escapeFade:
        return 1;
    case K::carriedStart:
        return 2;
    case K::previewSettled:
        return 6;
    case K::previewEffectEnd:
        return 0.6;
    case K::previewToneStart:
        return 0.5;
    case K::previewWallpaperStart:
        return 2;
    case K::previewWordsStart:
        return 4;
    case K::redAlertVeilOpacity:
        return 0.62;
    case K::redAlertGlow:
        return 0.55;
    case K::redAlertBreathSeconds:
        return 4;
    case K::redAlertBreathLow:
        return 0.55;
    case K::redAlertBreathHigh:
        return 1.0;
    case K::codeRainVeilMost:
        return 0.45;
    case K::snowfallVeilOpacity:
        return 0.26;
    case K::snowfallVeilCentre:
        return 0.3;
    case K::snowfallVeilSeconds:
        return 150;
    // Lighthouse::Frame starts with the same 0.22. The two are separate literals, so a change here
    // does not reach a Frame whose hazeShare is left at its default.
    case K::lighthouseHazeShare:
        return 0.22;
    case K::cloudyFogDensest:
        return 0.26;
    case K::cloudyFogHaze:
        return 0.001;
    case K::cloudyFogMostHidden:
        return 3.0;
    // None rather than 0, so a caller can tell a knob without a value from one set to 0.
    case K::cloudyFogDarken:
        return std::nullopt;
    case K::wildfireSmokeCeiling:
        return 2.0;
    case K::rainGlassHaze:
        return 0.16;
    case K::rainMistOpacity:
        return 0.6;
    case K::rainFogOpacity:
        return 0.12;
    case K::rainGlassFog:
        return 1.0;
    case K::rainGlassFogBlur:
        return 9;
    case K::rainGlassBeads:
        return 0.85;
    case K::rainDim:
        return 0.2;
    case K::blurKind:
        return 0;
    }
    return std::nullopt;
}

// Returns a plain colour where the knobs return an optional: each named colour has a value, and
// anything outside the enum gives black.
LookRgb lookDefault(LookColour colour)
{
    switch (colour) {
    case LookColour::patch:
        return LookRgb::bytes(4, 8, 18);
    case LookColour::redAlertVeil:
        return {0.08, 0, 0.015};
    case LookColour::codeRainVeil:
        return {0.008, 0.035, 0.016};
    case LookColour::lighthouseHaze:
        return {1.0, 0.82, 0.55};
    case LookColour::rainFog:
        return LookRgb::bytes(196, 210, 226);
    }
    return {};
}

std::optional<CoverLevel> coverLevelFromRaw(int raw)
{
    switch (raw) {
    case 1:
        return CoverLevel::effectOnly;
    case 2:
        return CoverLevel::blur;
    case 3:
        // 0 lands here as well, since the levels begin at 1.
        return CoverLevel::overlay;
    default:
        return std::nullopt;
    }
}

} // namespace quillet
