/*
 * Turns pairs of look knobs into time windows, and a time into seven levels. The main levels, the
 * settling time and the moment the Esc key hides all go through windows(), so they share its order
 * and minimum length. The preview has its own knobs and one common end for all layers but the
 * effect.
 */
#include "core/break_cover_timeline.h"

#include <algorithm>

namespace quillet {

namespace {

double clamp01(double x)
{
    // NaN (a window of no length never gets here) counts as not begun.
    return x > 0 ? std::min(x, 1.0) : 0.0;
}

// Relies on window() for a length above zero. For a window from 2 to 4, t = 2.5 gives u = 0.25 and
// a level of 0.15625.
double through(const BreakCoverTimeline::Window& w, double t)
{
    return BreakCoverTimeline::smoothstep((t - w.start) / (w.end - w.start));
}

} // namespace

double BreakCoverTimeline::smoothstep(double u)
{
    const double x = clamp01(u);
    return x * x * (3 - 2 * x);
}

BreakCoverTimeline::Window BreakCoverTimeline::window(LookKnob start, LookKnob end, const LookTable& look)
{
    const double from = look.value(start);
    // The start wins over an end that comes too early: knobs 3 and 1 give a window from 3 to 3.05.
    return {from, std::max(look.value(end), from + kShortestWindow)};
}

std::array<BreakCoverTimeline::Window, 7> BreakCoverTimeline::windows(const LookTable& look)
{
    using K = LookKnob;
    // levels() and escapeHidesAt() pick windows by position, so a change of order must reach both.
    return {
        window(K::effectStart, K::effectEnd, look),
        window(K::blurStart, K::blurEnd, look),
        window(K::toneStart, K::toneEnd, look),
        window(K::wallpaperStart, K::wallpaperEnd, look),
        window(K::timerStart, K::timerEnd, look),
        window(K::quoteStart, K::quoteEnd, look),
        window(K::escapeStart, K::escapeEnd, look),
    };
}

BreakCoverTimeline::Levels BreakCoverTimeline::levels(double t, const LookTable& look)
{
    const auto w = windows(look);
    return {through(w[0], t), through(w[1], t), through(w[2], t), through(w[3], t), through(w[4], t),
        through(w[5], t), through(w[6], t)};
}

double BreakCoverTimeline::settledAt(const LookTable& look)
{
    const auto w = windows(look);
    return std::max_element(w.begin(), w.end(), [](const Window& a, const Window& b) { return a.end < b.end; })->end;
}

BreakCoverTimeline::Levels BreakCoverTimeline::previewLevels(double t, const LookTable& look)
{
    using K = LookKnob;
    const double settled = previewSettled(look);
    // Caps the three starts below so that their spans keep the shortest length: with settled = 1,
    // a start of 2 is pulled back to 0.95.
    const double latestStart = settled - kShortestWindow;
    const double wordsStart = std::min(latestStart, look.value(K::previewWordsStart));
    const double toneStart = std::min(latestStart, look.value(K::previewToneStart));
    const double wallpaperStart = std::min(latestStart, look.value(K::previewWallpaperStart));
    const double effectEnd = std::max(kShortestWindow, look.value(K::previewEffectEnd));

    const double words = smoothstep((t - wordsStart) / (settled - wordsStart));
    // Filled by position. The effect and the words are eased, while blur, tone and wallpaper rise
    // in a straight line.
    return {
        smoothstep(t / effectEnd),
        clamp01(t / settled),
        clamp01((t - toneStart) / (settled - toneStart)),
        clamp01((t - wallpaperStart) / (settled - wallpaperStart)),
        words,
        words,
        words,
    };
}

double BreakCoverTimeline::escapeStays(const LookTable& look) { return look.value(LookKnob::escapeStays); }
double BreakCoverTimeline::escapeFade(const LookTable& look) { return look.value(LookKnob::escapeFade); }
double BreakCoverTimeline::carriedStart(const LookTable& look) { return look.value(LookKnob::carriedStart); }
double BreakCoverTimeline::previewSettled(const LookTable& look) { return look.value(LookKnob::previewSettled); }

double BreakCoverTimeline::escapeHidesAt(const LookTable& look)
{
    return windows(look)[6].end + escapeStays(look);
}

} // namespace quillet
