/*
 * Turns seconds into the alert's pulse, fade and picture measures. pulse() shapes one beat,
 * pulseKeyframes() samples it, and pulseAt() reads those samples from a table built once. gate()
 * and settled() take the same exit time and duration, so opacity and the end of animation follow
 * one clock.
 */
#include "core/red_alert.h"

#include <algorithm>
#include <cmath>

namespace quillet {

double RedAlert::pulse(double phase)
{
    const double p = std::clamp(phase, 0.0, 1.0);
    double s;
    if (p < 0.14) {
        const double x = p / 0.14;
        s = x * x * (3 - 2 * x);
    } else {
        const double fall = 1 - (p - 0.14) / 0.86;
        // At phase 0.57 fall is 0.5 and s is 0.125, so the pulse is already down to 0.2125.
        s = fall * fall * fall;
    }
    return 0.1 + 0.9 * s;
}

std::array<float, RedAlert::pulseKeys> RedAlert::pulseKeyframes()
{
    std::array<float, pulseKeys> out {};
    for (int i = 0; i < pulseKeys; ++i) {
        const double at = double(i) / (pulseKeys - 1);
        // The last key has phase 1, which wraps to 0, so the loop closes without a step.
        out[std::size_t(i)] = float(pulse(at - std::floor(at)));
    }
    return out;
}

double RedAlert::pulseAt(double t)
{
    static const std::array<float, pulseKeys> keys = pulseKeyframes();
    if (!std::isfinite(t))
        return keys[0];
    const double beats = t / beatSeconds;
    const double phase = beats - std::floor(beats);
    const double at = phase * (pulseKeys - 1);
    // At 0.55 s the position is 32.5, halfway between keys 32 and 33. Rounding can lift the phase
    // of a tiny negative t to 1; the cap at 64 keeps i + 1 inside the table.
    const auto i = std::min(std::size_t(at), std::size_t(pulseKeys - 2));
    const double between = at - double(i);
    return keys[i] + (keys[i + 1] - keys[i]) * between;
}

double RedAlert::fadeFrom(double offset) { return fadeCurve.value(std::clamp(offset / fadeSeconds, 0.0, 1.0)); }

double RedAlert::gate(double t, std::optional<double> leftAt, double leavingDuration)
{
    if (!leftAt)
        return fadeCurve.value(t / fadeSeconds);
    const double from = fadeFrom(*leftAt);
    // The floor of 0.001 avoids dividing by zero when the exit has no length.
    const double u = (t - *leftAt) / std::max(leavingDuration, 0.001);
    return from * (1 - fadeCurve.value(u));
}

bool RedAlert::settled(double t, std::optional<double> leftAt, double leavingDuration)
{
    if (!leftAt)
        return t >= fadeSeconds;
    return t >= *leftAt + leavingDuration;
}

RedAlert::PictureSize RedAlert::pictureSize(double width, double height)
{
    const auto side = [](double points) {
        // No picture side grows past what an image can hold.
        const double quarter = std::min(std::ceil(points / 4), 32768.0);
        // 982 points give 246 pixels; 4 points or fewer, and NaN, give 1.
        return quarter >= 2 ? int(quarter) : 1;
    };
    return {side(width), side(height)};
}

RedAlert::Glow RedAlert::glow(const OverlayPlace& place)
{
    const double dx = std::max(place.notchX, place.width - place.notchX);
    // The radius reaches the farthest corner: 1600 x 600 with the notch at (800, 0) gives 1000 / 4
    // = 250.
    const double dy = std::max(place.notchY, place.height - place.notchY);
    return {place.notchX / 4, place.notchY / 4, std::max(1.0, std::sqrt(dx * dx + dy * dy) / 4)};
}

} // namespace quillet
