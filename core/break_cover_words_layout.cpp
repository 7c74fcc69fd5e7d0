/*
 * Fills one layout from the screen size, the look knobs and fixed design measures for a screen 800
 * high. Width only centres things; height sets every scale.
 */
#include "core/break_cover_words_layout.h"

#include "core/break_cover_timeline.h"

namespace quillet {

BreakCoverWordsLayout BreakCoverWordsLayout::forScreen(double width, double height, bool lineBelow,
    const LookTable& look)
{
    using K = LookKnob;
    // Fields not set below, such as the key cap and the row gap, keep their defaults in points.
    BreakCoverWordsLayout l;
    l.width = width;
    l.height = height;
    // A height of 1200 gives k = 1.5, so a timer centred at 400 lands at 600, the middle.
    l.k = height / 800;
    l.lineBelow = lineBelow;
    const double k = l.k;
    const double midX = width / 2;

    l.timerFontSize = look.value(K::timerSize) * k;
    l.timerCentre = {midX, (lineBelow ? 346 : 400) * k};
    // Shadow radii and offsets are not multiplied by k.
    l.timerShadow = {look.value(K::timerShadowOpacity), look.value(K::timerShadowRadius), 0, 2};

    // With a line below, this centre drops by 20 while the timer's rises by 54, so the patch
    // reaches behind both.
    l.patchCentre = {midX, (lineBelow ? 420 : 400) * k};
    l.patchDiameter = look.value(K::patchSize) * k;
    l.patchStretch = look.value(K::patchStretch);
    l.patchColour = look.colour(LookColour::patch);

    l.dividerCentre = {midX, 402 * k};
    l.dividerWidth = 120 * k;
    l.dividerOpacity = look.value(K::dividerOpacity);

    l.quoteTop = 446 * k;
    l.quoteMaxWidth = 540 * k;
    l.quoteLineGap = 14 * k;
    l.quoteShadow = {look.value(K::quoteShadowOpacity), 6, 0, 1};
    l.nameOpacity = look.value(K::authorOpacity);

    l.roundsTop = 436 * k;
    l.roundsWidth = 360 * k;
    l.roundsLineGap = 18 * k;
    l.roundsFill = LookRgb::bytes(248, 157, 201);
    l.roundsShadow = {0.35, 4, 0, 1};
    // Copies the quote's shadow, so it must come after that is set.
    l.dayShadow = l.quoteShadow;

    l.escRowTop = 735 * k;
    l.escWordsOpacity = look.value(K::escWordsOpacity);
    l.escWordsShadow = {0.65, 3, 0, 1};
    l.escGlowDiameter = 380 * k;
    l.escGlowOpacity = look.value(K::escGlowOpacity);
    l.escFadeOut = BreakCoverTimeline::escapeFade(look);
    return l;
}

double BreakCoverWordsLayout::roundsTrackOpacity(bool increaseContrast) { return increaseContrast ? 0.38 : 0.14; }

} // namespace quillet
