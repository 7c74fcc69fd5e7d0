/*
 * Maps the time since a preview appeared to the moment it draws. elapsed() supplies the seconds,
 * and of() picks a running clock, a fixed frame or a still form for each kind. Nothing is stored,
 * so equal inputs give equal moments.
 */
#include "core/preview_time.h"

#include <algorithm>
#include <cmath>

#include "core/red_alert.h"

namespace quillet {

namespace {

constexpr double kRainFixed = 5.8;
constexpr double kFogOffset = 6;
constexpr double kFirefliesOffset = 40;
constexpr double kFirefliesFixed = 46;
constexpr double kFirefliesStill = 60;
constexpr double kSnowfallFixed = 40;
constexpr double kCodeRainOffset = 10;
constexpr double kCodeRainFixed = 16;
constexpr double kCodeRainStill = 8;
constexpr double kRedAlertStill = 0.55;

} // namespace

double PreviewTime::elapsed(Duration start, Duration now)
{
    if (now <= start)
        return 0;
    const double seconds = (now - start).toSeconds();
    return std::isfinite(seconds) ? seconds : 0;
}

double PreviewTime::fraction(double x)
{
    // Infinity minus its own floor would be NaN, so such input is stopped here.
    if (!std::isfinite(x))
        return 0;
    const double f = x - std::floor(x);
    // Rounding can land a tiny negative x exactly on 1.
    return f >= 1 ? 0 : f;
}

PreviewTime::Moment PreviewTime::of(Kind kind, bool moves, bool still, double elapsed, double frozenAt)
{
    // Negative and non-finite times count as 0, so a running preview never starts before its
    // offset.
    const double t = std::isfinite(elapsed) && elapsed > 0 ? elapsed : 0;
    const bool running = moves && !still;
    switch (kind) {
    case Kind::ripple:
        if (still)
            return {0, true, std::nullopt};
        // Without motion the ripple holds the caller's frame, raised to 0 if negative.
        return {running ? t : std::max(frozenAt, 0.0), false, std::nullopt};
    case Kind::rain:
        return {running ? t : kRainFixed, false, std::nullopt};
    // The held frame equals the first running one, so fog starts moving without a jump. It has no
    // separate still form.
    case Kind::fog:
        return {running ? t + kFogOffset : kFogOffset, false, std::nullopt};
    case Kind::fireflies:
        if (still)
            return {kFirefliesStill, true, std::nullopt};
        // Three seconds in, a running preview draws second 43; one that is not moving holds second
        // 46.
        return {running ? t + kFirefliesOffset : kFirefliesFixed, false, std::nullopt};
    case Kind::snowfall:
        if (still)
            return {kSnowfallFixed, true, std::nullopt};
        return {running ? t : kSnowfallFixed, false, std::nullopt};
    case Kind::codeRain:
        if (still)
            return {kCodeRainStill, false, std::nullopt};
        return {running ? t + kCodeRainOffset : kCodeRainFixed, false, std::nullopt};
    case Kind::lighthouse:
        // The still form is used whenever the beam does not run, even with Reduce Motion off.
        return {running ? t : 0, !running, std::nullopt};
    case Kind::redAlert:
        if (still)
            return {0, true, kRedAlertStill};
        if (!running)
            return {0, false, 1.0};
        // Only the position within the beat reaches the pulse, so brightness repeats every
        // beatSeconds.
        return {t, false, RedAlert::pulse(fraction(t / RedAlert::beatSeconds))};
    }
    return {};
}

double PreviewTime::redrawInterval(Kind kind)
{
    return kind == Kind::rain || kind == Kind::fog ? 1.0 / 15 : 1.0 / 30;
}

} // namespace quillet
