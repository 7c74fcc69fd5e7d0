/*
 * Checks where the words on the break cover sit and how strongly they show. The layout is worked
 * out from the screen's size, a flag for content below the timer, and the knobs; the state
 * combines the mode's choices with the timeline's levels, the tone and the display options. The
 * two are independent here: the layout gives places and sizes, the state says what is drawn and at
 * what opacity.
 */
#include <gtest/gtest.h>

#include "core/break_cover_words_layout.h"
#include "core/break_cover_words_state.h"

namespace quillet {
namespace {

using Layout = BreakCoverWordsLayout;
using State = BreakCoverWordsState;

TEST(BreakCoverWordsLayout, LengthsScaleWithTheScreensHeight)
{
    // k is the height over 800, so 1080 gives 1.35 and the timer's size becomes 90 × 1.35 = 121.5.
    // The width affects only the horizontal centre: the two screens 1920 wide have different k.
    struct Case {
        double width, height;
        double k, timerSize, timerY, patchY, escRowTop;
    };
    // With a quote or the rounds below the timer.
    const Case cases[] = {
        {1280, 800, 1, 90, 346, 420, 735},
        {1920, 1080, 1.35, 121.5, 467.1, 567, 992.25},
        {1920, 1200, 1.5, 135, 519, 630, 1102.5},
    };
    for (const auto& c : cases) {
        const auto l = Layout::forScreen(c.width, c.height, true);
        EXPECT_DOUBLE_EQ(l.k, c.k) << c.height;
        EXPECT_DOUBLE_EQ(l.timerFontSize, c.timerSize) << c.height;
        EXPECT_DOUBLE_EQ(l.timerCentre.x, c.width / 2);
        EXPECT_NEAR(l.timerCentre.y, c.timerY, 1e-9) << c.height;
        EXPECT_DOUBLE_EQ(l.patchCentre.x, c.width / 2);
        EXPECT_NEAR(l.patchCentre.y, c.patchY, 1e-9) << c.height;
        EXPECT_NEAR(l.escRowTop, c.escRowTop, 1e-9) << c.height;
        // The plain numbers here are the sizes on a screen 800 high, where k is 1.
        EXPECT_NEAR(l.dividerCentre.y, 402 * c.k, 1e-9);
        EXPECT_NEAR(l.dividerWidth, 120 * c.k, 1e-9);
        EXPECT_NEAR(l.quoteTop, 446 * c.k, 1e-9);
        EXPECT_NEAR(l.quoteMaxWidth, 540 * c.k, 1e-9);
        EXPECT_NEAR(l.quoteLineGap, 14 * c.k, 1e-9);
        EXPECT_NEAR(l.roundsTop, 436 * c.k, 1e-9);
        EXPECT_NEAR(l.roundsWidth, 360 * c.k, 1e-9);
        EXPECT_NEAR(l.roundsLineGap, 18 * c.k, 1e-9);
        EXPECT_NEAR(l.escGlowDiameter, 380 * c.k, 1e-9);
        // In points on every screen.
        EXPECT_EQ(l.dividerHeight, 1.5);
        EXPECT_EQ(l.escRowGap, 14);
        EXPECT_EQ(l.capWidth, 54);
        EXPECT_EQ(l.capHeight, 32);
        EXPECT_EQ(l.capRadius, 7);
        EXPECT_EQ(l.capBaseDrop, 3);
    }
}

TEST(BreakCoverWordsLayout, NothingBelowCentresTheTimerAndThePatch)
{
    // With nothing below, both centres sit at half the height, 1080 / 2 = 540. With a line below,
    // the timer would move up to 467.1 and the patch down to 567.
    const auto l = Layout::forScreen(1920, 1080, false);
    EXPECT_NEAR(l.timerCentre.y, 540, 1e-9);
    EXPECT_NEAR(l.patchCentre.y, 540, 1e-9);
}

TEST(BreakCoverWordsLayout, ThePatchIsACircleDrawnStretchedAcross)
{
    const auto l = Layout::forScreen(1280, 800, true);
    EXPECT_EQ(l.patchDiameter, 460);
    // The patch is 460 high and drawn 1.7 times as wide: 460 × 1.7 = 782.
    EXPECT_DOUBLE_EQ(l.patchDiameter * l.patchStretch, 782);
    EXPECT_EQ(l.patchColour, LookRgb::bytes(4, 8, 18));
}

TEST(BreakCoverWordsLayout, LooksFromTheKnobs)
{
    // A height of 800 makes k 1, so lengths read here are the knob values without scaling.
    const auto l = Layout::forScreen(1280, 800, true);
    EXPECT_EQ(l.timerShadow, (Layout::Shadow {0.45, 8, 0, 2}));
    EXPECT_EQ(l.quoteShadow, (Layout::Shadow {0.5, 6, 0, 1}));
    EXPECT_EQ(l.dayShadow, (Layout::Shadow {0.5, 6, 0, 1}));
    EXPECT_EQ(l.roundsShadow, (Layout::Shadow {0.35, 4, 0, 1}));
    EXPECT_EQ(l.escWordsShadow, (Layout::Shadow {0.65, 3, 0, 1}));
    EXPECT_EQ(l.dividerOpacity, 0.42);
    EXPECT_EQ(l.nameOpacity, 0.72);
    EXPECT_EQ(l.escWordsOpacity, 0.92);
    EXPECT_EQ(l.escGlowOpacity, 0.24);
    EXPECT_EQ(l.escFadeIn, 0.3);
    EXPECT_EQ(l.escFadeOut, 1);
    EXPECT_EQ(l.roundsFill, LookRgb::bytes(248, 157, 201));
    // The argument is the Increase Contrast setting, which makes the track behind the rounds
    // stronger.
    EXPECT_EQ(Layout::roundsTrackOpacity(false), 0.14);
    EXPECT_EQ(Layout::roundsTrackOpacity(true), 0.38);

    LookTable look;
    look.knobs[LookKnob::timerSize] = 100;
    look.knobs[LookKnob::patchSize] = 500;
    // At a height of 1600, k is 2, so an overridden knob scales like a default one: 100 becomes
    // 200 and 500 becomes 1000.
    EXPECT_EQ(Layout::forScreen(1280, 1600, true, look).timerFontSize, 200);
    EXPECT_EQ(Layout::forScreen(1280, 1600, true, look).patchDiameter, 1000);
}

TEST(BreakCoverWordsState, WhatShowsUnderTheTimer)
{
    // The first three are inputs, the last four what should show. The divider goes with the quote
    // alone, while lineBelow is true for either a quote or rounds.
    struct Case {
        bool pomodoro, quoteSetting, hasRounds;
        bool lineBelow, divider, quote, rounds;
    };
    const Case cases[] = {
        {true, true, true, true, false, false, true},      // pomodoro: the rounds, never a quote
        {true, false, true, true, false, false, true},
        {false, true, false, true, true, true, false},     // break reminder with quotes
        {false, true, true, true, true, true, false},      // a quote wins over rounds
        {false, false, false, false, false, false, false}, // quotes off: the timer alone
        {true, true, false, false, false, false, false},   // no display yet
    };
    // With each level at 1, what shows depends on the flags alone.
    const BreakCoverTimeline::Levels full {1, 1, 1, 1, 1, 1, 1};
    for (const auto& c : cases) {
        // Quotes need both break-reminder mode and the setting. The answer goes into make(), which
        // therefore never sees the mode itself.
        const bool showsQuote = State::showsQuoteFor(c.pomodoro, c.quoteSetting);
        const auto s = State::make(showsQuote, c.hasRounds, full, BreakCoverTone {}, DisplayOptions {});
        EXPECT_EQ(s.lineBelow, c.lineBelow) << c.pomodoro << c.quoteSetting << c.hasRounds;
        EXPECT_EQ(s.divider, c.divider) << c.pomodoro << c.quoteSetting << c.hasRounds;
        EXPECT_EQ(s.quote, c.quote) << c.pomodoro << c.quoteSetting << c.hasRounds;
        EXPECT_EQ(s.rounds, c.rounds) << c.pomodoro << c.quoteSetting << c.hasRounds;
    }
}

TEST(BreakCoverWordsState, EachPartFadesWithItsLevel)
{
    struct Case {
        double patch;
        bool increaseContrast;
        BreakCoverTimeline::Levels levels;
        double patchOpacity, timer, lower, escape, track;
    };
    // The levels run effect, blur, tone, wallpaper, timer, quote, escape, so the last three drive
    // these results. The patch takes its contrast boost first and is then multiplied by the
    // timer's level: 0.2 × 0.5 = 0.1 in the fourth row. The track follows the contrast setting
    // alone and keeps 0.38 even with the timer at 0.
    const Case cases[] = {
        {0.2, false, {0, 0, 0, 0, 1, 0.5, 0.25}, 0.2, 1, 0.5, 0.25, 0.14},
        {0.2, true, {0, 0, 0, 0, 1, 1, 1}, 0.45, 1, 1, 1, 0.38},
        {0.6, true, {0, 0, 0, 0, 1, 1, 1}, 0.75, 1, 1, 1, 0.38},
        {0.2, false, {0, 0, 0, 0, 0.5, 0, 0}, 0.1, 0.5, 0, 0, 0.14},
        {0.2, true, {1, 1, 1, 1, 0, 0, 0}, 0, 0, 0, 0, 0.38}, // timer level 0 draws no patch
    };
    for (const auto& c : cases) {
        BreakCoverTone tone;
        tone.patch = c.patch;
        DisplayOptions options;
        options.increaseContrast = c.increaseContrast;
        // A quote and no rounds: the lower part takes the quote's level, and the track's opacity
        // is filled in although no rounds show.
        const auto s = State::make(true, false, c.levels, tone, options);
        EXPECT_DOUBLE_EQ(s.patchOpacity, c.patchOpacity) << c.patch << c.increaseContrast;
        EXPECT_EQ(s.timerOpacity, c.timer);
        EXPECT_EQ(s.lowerOpacity, c.lower);
        EXPECT_EQ(s.escapeLevel, c.escape);
        EXPECT_EQ(s.roundsTrackOpacity, c.track);
        // The argument is a further factor on the escape level: 1 leaves the level as it is, and 0
        // hides the row whatever the timeline says.
        EXPECT_EQ(s.escapeRowOpacity(1), c.escape);
        EXPECT_EQ(s.escapeRowOpacity(0), 0);
    }
}

} // namespace
} // namespace quillet
