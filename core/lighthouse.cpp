/*
 * Turns a time or a sweep angle into two beams in points, then packs them with the lamp, the fades
 * and the glare into 32 floats. A caller takes the beams first, derives the glare from them and
 * puts both in a Frame, since uniforms works out neither.
 */
#include "core/lighthouse.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

double smoothstep(double v)
{
    const double x = v > 0 ? std::min(v, 1.0) : 0.0;
    return x * x * (3 - 2 * x);
}

} // namespace

Lighthouse::Beams Lighthouse::beamsAt(double angle, double width)
{
    Beams out;
    for (int i = 0; i < 2; ++i) {
        const double a = angle + i * std::numbers::pi;
        const double s = std::sin(a);
        const double c = std::cos(a);
        const double dx = c * tiltCos;
        // Dividing by this makes x and y a unit vector. y keeps the sign of tiltSin, so both beams
        // lean down the screen.
        const double length = std::max(std::sqrt(dx * dx + tiltSinSquared), 1e-9);
        Beam& beam = out[std::size_t(i)];
        beam.x = dx / length;
        beam.y = tiltSin / length;
        // A negative cosine under a fractional power would give NaN, hence fabs. At angle 0 the
        // beam is 0.62 of the width, at pi/2 almost nothing.
        beam.length = 0.62 * width * std::pow(std::fabs(c), 0.8);
        beam.gain = 0.28 + 0.72 * std::pow(std::max(0.0, 0.5 * s + 0.5), 1.5);
        beam.toward = std::max(s, 0.0);
    }
    return out;
}

Lighthouse::Beams Lighthouse::beams(bool still, double time, double width)
{
    if (!still)
        return beamsAt(time * 2 * std::numbers::pi / turnSeconds + startAngle, width);
    Beams out = beamsAt(0, width);
    for (Beam& beam : out) {
        beam.gain = stillGain;
        // sin(pi) is not exactly 0 in doubles, so this is cleared to make the glare exactly 0.
        beam.toward = 0;
    }
    return out;
}

double Lighthouse::glare(std::span<const Beam> beams)
{
    double most = 0;
    for (const Beam& beam : beams)
        most = std::max(most, beam.toward);
    return std::pow(most, 6);
}

double Lighthouse::lampY(double notchBottomY)
{
    const double notch = notchBottomY - 2;
    return notch <= 1 ? 0.45 : 0.45 * notch;
}

double Lighthouse::intensity(double time, std::optional<double> leaving, double leavingDuration)
{
    const double fadeIn = smoothstep(time / fadeInSeconds);
    // The floor keeps a zero duration from dividing by 0.
    const double exit = leaving ? 1 - smoothstep(*leaving / std::max(leavingDuration, 0.001)) : 1.0;
    return fadeIn * exit;
}

Lighthouse::Uniforms Lighthouse::uniforms(const Frame& f)
{
    const double p = f.pixelsPerPoint;
    const auto beamRow = [&](const Beam& b) {
        // Only the length becomes pixels; x and y are a direction and gain is a factor.
        return std::array<double, 4> {b.x, b.y, b.length * p, b.gain};
    };
    const std::array<std::array<double, 4>, 8> rows {{
        {f.width, f.height, f.headroom, 0},
        {f.lampX * p, f.lampY * p, f.intensity, 0},
        beamRow(f.beams[0]),
        beamRow(f.beams[1]),
        {0.0787, 6 * p, 0.45 * f.screenWidth * p, f.hazeShare},
        {f.glare, (26 + 164 * f.glare) * p, 420 * p, 0},
        {beamColour.red, beamColour.green, beamColour.blue, 1},
        {f.haze.red, f.haze.green, f.haze.blue, 1},
    }};
    Uniforms out {};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 4; ++c)
            out[r * 4 + c] = float(rows[r][c]);
    return out;
}

} // namespace quillet
