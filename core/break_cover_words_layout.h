// Where the cover's words stand and how big they are on one screen. Every
// length is a multiple of k = screen height / 800 unless it says points; y
// counts down from the top of the screen.
#pragma once

#include "core/look_rgb.h"
#include "core/look_table.h"

namespace quillet {

struct BreakCoverWordsLayout {
    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point&) const = default;
    };

    struct Shadow {
        double opacity = 0;
        double radius = 0;
        double dx = 0;
        double dy = 0;
        bool operator==(const Shadow&) const = default;
    };

    double width = 0;
    double height = 0;
    double k = 1;
    // A quote or the rounds stand under the timer: the timer and the patch
    // move up to make room.
    bool lineBelow = false;

    // The timer: semibold, rounded, digits of equal width, white.
    double timerFontSize = 0;
    Point timerCentre;
    Shadow timerShadow;

    // The patch: a circle of `patchDiameter` in the layout, drawn stretched
    // by `patchStretch` across about its centre.
    Point patchCentre;
    double patchDiameter = 0;
    double patchStretch = 1;
    LookRgb patchColour;

    // The divider over the quote: a gradient clear - opacity - opacity - clear.
    Point dividerCentre;
    double dividerWidth = 0;
    double dividerHeight = 1.5; // points
    double dividerOpacity = 0;

    // The quote block: top edge, widest line, gap between its two lines.
    double quoteTop = 0;
    double quoteMaxWidth = 0;
    double quoteLineGap = 0;
    Shadow quoteShadow;
    double nameOpacity = 0; // the "— name" line and the day line

    // The rounds line: bars, then the day line.
    double roundsTop = 0;
    double roundsWidth = 0;
    double roundsLineGap = 0;
    LookRgb roundsFill;
    Shadow roundsShadow;
    Shadow dayShadow;

    // The Esc row: "PRESS", the key cap, "TO END BREAK".
    double escRowTop = 0;
    double escRowGap = 14; // points
    double escWordsOpacity = 0;
    Shadow escWordsShadow;
    double escGlowDiameter = 0;
    double escGlowOpacity = 0;
    // The row fades in this fast when it shows, and out over escapeFade.
    double escFadeIn = 0.3;
    double escFadeOut = 0;

    // The key cap, in points on every screen.
    double capWidth = 54;
    double capHeight = 32;
    double capRadius = 7;
    double capBaseDrop = 3;

    static BreakCoverWordsLayout forScreen(double width, double height, bool lineBelow,
        const LookTable& look = LookTable::standard());

    // The rounds' track opacity: stronger under Increase Contrast.
    static double roundsTrackOpacity(bool increaseContrast);

    bool operator==(const BreakCoverWordsLayout&) const = default;
};

} // namespace quillet
