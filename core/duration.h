// A span of time with attosecond precision, as the engine counts it.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace quillet {

__extension__ typedef __int128 Int128;

class Duration {
public:
    static constexpr Int128 kAttoPerSecond = 1'000'000'000'000'000'000;

    constexpr Duration() = default;

    static constexpr Duration fromAttoseconds(Int128 atto) { return Duration(atto); }
    static constexpr Duration seconds(std::int64_t s) { return Duration(Int128(s) * kAttoPerSecond); }
    static constexpr Duration milliseconds(std::int64_t ms) { return Duration(Int128(ms) * (kAttoPerSecond / 1000)); }
    static constexpr Duration nanoseconds(std::int64_t ns) { return Duration(Int128(ns) * 1'000'000'000); }
    static constexpr Duration minutes(std::int64_t m) { return seconds(m * 60); }
    static constexpr Duration zero() { return Duration(); }
    // Floating-point seconds; a value that is not finite gives zero, one beyond
    // the 128-bit range saturates.
    static Duration fromSeconds(double s);

    constexpr Int128 attoseconds() const { return atto_; }
    // Whole seconds plus attoseconds x 1e-18.
    double toSeconds() const;
    // Whole seconds (towards zero) and the attosecond remainder, same sign.
    std::int64_t wholeSeconds() const { return std::int64_t(atto_ / kAttoPerSecond); }
    std::int64_t attosecondRemainder() const { return std::int64_t(atto_ % kAttoPerSecond); }

    // The 128-bit attosecond count as two halves (stored form of durations).
    std::int64_t high64() const { return std::int64_t(atto_ >> 64); }
    std::uint64_t low64() const { return std::uint64_t(atto_); }
    static Duration fromHalves(std::int64_t high, std::uint64_t low);

    constexpr Duration clamped(Duration lo, Duration hi) const
    {
        return *this < lo ? lo : (hi < *this ? hi : *this);
    }

    constexpr Duration operator-() const { return Duration(-atto_); }
    constexpr Duration operator+(Duration o) const { return Duration(atto_ + o.atto_); }
    constexpr Duration operator-(Duration o) const { return Duration(atto_ - o.atto_); }
    constexpr Duration& operator+=(Duration o) { atto_ += o.atto_; return *this; }
    constexpr Duration& operator-=(Duration o) { atto_ -= o.atto_; return *this; }
    constexpr Duration operator*(std::int64_t k) const { return Duration(atto_ * k); }
    Duration operator*(double factor) const;
    // The ratio of two durations (zero when the divisor is zero).
    double operator/(Duration o) const;

    constexpr auto operator<=>(const Duration&) const = default;
    constexpr bool operator==(const Duration&) const = default;

    // "12.5s"-style text for logs and test failures.
    std::string toString() const;

private:
    constexpr explicit Duration(Int128 atto) : atto_(atto) {}
    Int128 atto_ = 0;
};

inline constexpr Duration operator*(std::int64_t k, Duration d) { return d * k; }

} // namespace quillet
