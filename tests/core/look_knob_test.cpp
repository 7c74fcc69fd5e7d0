/*
 * Pins the tuning values of the look: number knobs, colours and the cover level of each screen
 * effect. Names are turned into enum cases and back, and a value is read through a table that
 * prefers its own override and otherwise falls back on the built-in default. The standard table
 * carries no overrides, so the first tests use it to read the defaults, and the last one fills a
 * fresh table to show that overrides win entry by entry. Adding, moving or renaming a case means
 * changing the rows here in step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/look_knob.h"
#include "core/look_table.h"

namespace quillet {
namespace {

struct KnobRow {
    const char* name;
    // Empty means that the knob has no default at all, which differs from a default of 0.
    std::optional<double> fallback;
};

// Every knob in declaration order with the default its places of use state.
const std::vector<KnobRow>& knobRows()
{
    // Built once on first use and handed out by reference, so the row references taken in the loop
    // below stay valid.
    static const std::vector<KnobRow> rows {
        {"wallpaperMost", 0},
        {"blurMost", 1},
        {"blurMaterial", 0},
        {"blurLight", 0},
        {"wallpaperBlurSoft", 0.5},
        {"meltBlur", 28},
        {"coverFadeOut", 1.5},
        {"previewFadeOut", 0.8},
        {"wakeFade", 1},
        {"patchSize", 460},
        {"patchStretch", 1.7},
        {"patchContrastBoost", 0.25},
        {"patchContrastMost", 0.75},
        {"timerSize", 90},
        {"timerShadowOpacity", 0.45},
        {"timerShadowRadius", 8},
        {"dividerOpacity", 0.42},
        {"quoteShadowOpacity", 0.5},
        {"authorOpacity", 0.72},
        {"escGlowOpacity", 0.24},
        {"escWordsOpacity", 0.92},
        {"effectStart", 1.5},
        {"effectEnd", 8},
        {"blurStart", 3.5},
        {"blurEnd", 9},
        {"toneStart", 5},
        {"toneEnd", 11},
        {"wallpaperStart", 7},
        {"wallpaperEnd", 11.5},
        {"timerStart", 8.5},
        {"timerEnd", 11},
        {"quoteStart", 11.4},
        {"quoteEnd", 13},
        {"escapeStart", 12},
        {"escapeEnd", 13.5},
        {"escapeStays", 7.5},
        {"escapeFade", 1},
        {"carriedStart", 2},
        {"previewSettled", 6},
        {"previewEffectEnd", 0.6},
        {"previewToneStart", 0.5},
        {"previewWallpaperStart", 2},
        {"previewWordsStart", 4},
        {"redAlertVeilOpacity", 0.62},
        {"redAlertGlow", 0.55},
        {"redAlertBreathSeconds", 4},
        {"redAlertBreathLow", 0.55},
        {"redAlertBreathHigh", 1.0},
        {"codeRainVeilMost", 0.45},
        {"snowfallVeilOpacity", 0.26},
        {"snowfallVeilCentre", 0.3},
        {"snowfallVeilSeconds", 150},
        {"lighthouseHazeShare", 0.22},
        {"cloudyFogDensest", 0.26},
        {"cloudyFogHaze", 0.001},
        {"cloudyFogMostHidden", 3.0},
        {"cloudyFogDarken", std::nullopt},
        {"wildfireSmokeCeiling", 2.0},
        {"rainGlassHaze", 0.16},
        {"rainMistOpacity", 0.6},
        {"rainFogOpacity", 0.12},
        {"rainGlassFog", 1.0},
        {"rainGlassFogBlur", 9},
        {"rainGlassBeads", 0.85},
        {"rainDim", 0.2},
        {"blurKind", 0},
    };
    return rows;
}

TEST(LookKnob, ListsEveryNameInOrderWithItsDefault)
{
    const auto cases = allCases<LookKnob>();
    // Stops the test before the loop, which indexes the rows by the position of the case and would
    // run past their end if the enum had grown.
    ASSERT_EQ(cases.size(), knobRows().size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const KnobRow& row = knobRows()[i];
        // The enum's numeric values must run 0, 1, 2 and so on in declaration order, so a knob
        // inserted in the middle fails here for it and for those after it until the rows match.
        EXPECT_EQ(std::size_t(cases[i]), i) << row.name;
        EXPECT_EQ(toString(cases[i]), row.name);
        EXPECT_EQ(fromString<LookKnob>(row.name), cases[i]) << row.name;
        EXPECT_EQ(lookDefault(cases[i]), row.fallback) << row.name;
        // The standard table is empty: every knob reads as its default.
        EXPECT_EQ(LookTable::standard().value(cases[i]), row.fallback.value_or(0)) << row.name;
        // value() can't tell an absent entry from a stored one: wallpaperMost reads 0 from its
        // default and cloudyFogDarken reads 0 because it has none. Only overrideOf() shows that
        // nothing was set.
        EXPECT_EQ(LookTable::standard().overrideOf(cases[i]), std::nullopt) << row.name;
    }
}

TEST(LookKnob, NamesAreExactAndCaseSensitive)
{
    // Matching is on the whole string: another case, a trailing space or an inner space gives no
    // knob, as does the empty string.
    const std::pair<const char*, std::optional<LookKnob>> cases[] = {
        {"blurKind", LookKnob::blurKind},
        {"wallpaperMost", LookKnob::wallpaperMost},
        {"BlurKind", std::nullopt},
        {"blurkind", std::nullopt},
        {"blurKind ", std::nullopt},
        {"blur Kind", std::nullopt},
        {"", std::nullopt},
        {"patch", std::nullopt}, // a colour, not a number knob
    };
    for (const auto& [text, knob] : cases)
        EXPECT_EQ(fromString<LookKnob>(text), knob) << '"' << text << '"';
}

TEST(LookColour, ListsTheFiveColoursWithTheirDefaults)
{
    // Channels are fractions of 1, some written as a byte over 255. The comparison is exact, so a
    // default rewritten as a rounded decimal would fail.
    const std::vector<std::pair<const char*, LookRgb>> rows {
        {"patch", {4 / 255.0, 8 / 255.0, 18 / 255.0}},
        {"redAlertVeil", {0.08, 0, 0.015}},
        {"codeRainVeil", {0.008, 0.035, 0.016}},
        {"lighthouseHaze", {1.0, 0.82, 0.55}},
        {"rainFog", {196 / 255.0, 210 / 255.0, 226 / 255.0}},
    };
    // Rows are matched to cases by position, so they must keep the enum's order.
    const auto cases = allCases<LookColour>();
    ASSERT_EQ(cases.size(), rows.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(toString(cases[i]), rows[i].first);
        EXPECT_EQ(fromString<LookColour>(rows[i].first), cases[i]);
        EXPECT_EQ(lookDefault(cases[i]), rows[i].second) << rows[i].first;
        EXPECT_EQ(LookTable::standard().colour(cases[i]), rows[i].second) << rows[i].first;
    }
    EXPECT_EQ(fromString<LookColour>("Patch"), std::nullopt);
    EXPECT_EQ(fromString<LookColour>(""), std::nullopt);
}

TEST(CoverLevel, OnlyOneTwoAndThreeAreLevels)
{
    // Raw numbers start at 1, so 0 is no level, and numbers outside 1 to 3 yield nothing instead
    // of being clamped to the nearest level.
    const std::pair<int, std::optional<CoverLevel>> cases[] = {
        {0, std::nullopt},
        {1, CoverLevel::effectOnly},
        {2, CoverLevel::blur},
        {3, CoverLevel::overlay},
        {4, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& [number, level] : cases) {
        EXPECT_EQ(coverLevelFromRaw(number), level) << number;
        // Checked only for real levels, since an empty optional has no raw number to convert back.
        if (level) {
            EXPECT_EQ(raw(*level), number);
        }
    }
}

TEST(CoverLevel, OverlayOnlyForCodeRainAndLighthouse)
{
    using E = ScreenEffect;
    // Having no effect is a case of its own and gets blur, the same as the effects without an
    // overlay.
    const std::pair<std::optional<E>, CoverLevel> cases[] = {
        {E::drawnRipple, CoverLevel::blur},
        {E::realRipple, CoverLevel::blur},
        {E::rainOnGlass, CoverLevel::blur},
        {E::cloudyFog, CoverLevel::blur},
        {E::fireflies, CoverLevel::blur},
        {E::snowfall, CoverLevel::blur},
        {E::wildfire, CoverLevel::blur},
        {E::codeRain, CoverLevel::overlay},
        {E::lighthouse, CoverLevel::overlay},
        {E::redAlert, CoverLevel::blur},
        {std::nullopt, CoverLevel::blur},
    };
    for (const auto& [effect, level] : cases)
        EXPECT_EQ(coverLevel(effect), level) << (effect ? toString(*effect) : "no effect");
}

TEST(LookTable, AnOverrideWinsOverTheDefault)
{
    // The overrides are chosen to cover different situations: quoteEnd replaces a default of 13,
    // cloudyFogDarken gains a value where it had none, snowfall goes down from blur and codeRain
    // from overlay.
    LookTable look;
    look.knobs[LookKnob::quoteEnd] = 20;
    look.knobs[LookKnob::cloudyFogDarken] = 0.1;
    look.colours[LookColour::patch] = {1, 0, 0};
    look.coverLevels[ScreenEffect::snowfall] = CoverLevel::effectOnly;
    look.coverLevels[ScreenEffect::codeRain] = CoverLevel::blur;

    EXPECT_EQ(look.value(LookKnob::quoteEnd), 20);
    EXPECT_EQ(look.overrideOf(LookKnob::cloudyFogDarken), 0.1);
    // Its neighbour quoteEnd was overridden, yet this knob still reads its own default.
    EXPECT_EQ(look.value(LookKnob::quoteStart), 11.4);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(look.colour(LookColour::patch), (LookRgb {1, 0, 0}));
    EXPECT_EQ(look.colour(LookColour::rainFog), lookDefault(LookColour::rainFog));
    EXPECT_EQ(coverLevel(ScreenEffect::snowfall, look), CoverLevel::effectOnly);
    EXPECT_EQ(coverLevel(ScreenEffect::codeRain, look), CoverLevel::blur);
    // Lighthouse has no entry in this table, so its built-in overlay stands although codeRain's
    // was replaced.
    EXPECT_EQ(coverLevel(ScreenEffect::lighthouse, look), CoverLevel::overlay);
    // With no effect there is no key to look up, so the overrides have no bearing on the result.
    EXPECT_EQ(coverLevel(std::nullopt, look), CoverLevel::blur);
    EXPECT_EQ(LookTable::standard().blurMostValue(), 1);
    EXPECT_EQ(LookTable::standard().wallpaperMostValue(), 0);
}

} // namespace
} // namespace quillet
