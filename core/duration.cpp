/*
 * Carries durations between floating point and the 128-bit attosecond count. Values are checked
 * for being finite and in range before each cast, because converting a floating-point value the
 * integer cannot hold is undefined.
 */
#include "core/duration.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace quillet {

namespace {
constexpr long double kAtto = 1e18L;
// Keep far inside the Int128 range so the conversion is defined.
constexpr long double kLimit = 1.0e38L;

Duration fromAttoLongDouble(long double atto)
{
    if (!std::isfinite(atto))
        return Duration::zero();
    if (atto > kLimit)
        atto = kLimit;
    if (atto < -kLimit)
        atto = -kLimit;
    return Duration::fromAttoseconds(Int128(atto));
}
} // namespace

Duration Duration::fromSeconds(double s)
{
    if (!std::isfinite(s))
        return zero();
    // Whole seconds exactly, the fraction rounded to attoseconds.
    long double whole = std::trunc(static_cast<long double>(s));
    long double frac = static_cast<long double>(s) - whole;
    // Beyond this the whole part may not fit the int64 cast below, so the value takes the
    // saturating route and gives up the exact split.
    if (std::fabs(whole) > 9.0e18L)
        return fromAttoLongDouble(static_cast<long double>(s) * kAtto);
    // Both parts carry the sign of the input: -1.5 becomes -1e18 plus -5e17.
    Int128 atto = Int128(static_cast<std::int64_t>(whole)) * kAttoPerSecond
        + Int128(std::llroundl(frac * kAtto));
    return Duration(atto);
}

double Duration::toSeconds() const
{
    // Whole seconds may lie beyond the int64 range of wholeSeconds().
    return double(atto_ / kAttoPerSecond) + double(std::int64_t(atto_ % kAttoPerSecond)) * 1e-18;
}

Duration Duration::fromHalves(std::int64_t high, std::uint64_t low)
{
    __extension__ typedef unsigned __int128 U128;
    // Joined as unsigned so that the high half's sign bit is shifted as a plain bit; the last cast
    // restores the sign.
    U128 bits = (U128(std::uint64_t(high)) << 64) | U128(low);
    return Duration(Int128(bits));
}

// Goes through long double, so a large count can lose its lowest digits; the integer overload does
// not round.
Duration Duration::operator*(double factor) const
{
    return fromAttoLongDouble(static_cast<long double>(atto_) * static_cast<long double>(factor));
}

double Duration::operator/(Duration o) const
{
    if (o.atto_ == 0)
        return 0.0;
    return double(static_cast<long double>(atto_) / static_cast<long double>(o.atto_));
}

std::string Duration::toString() const
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3fs", toSeconds());
    return buf;
}

} // namespace quillet
