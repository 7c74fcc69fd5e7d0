// Park and Miller's minimal standard generator: state x 16807 modulo
// 2^31 - 1, for pictures that must come out the same for the same seed.
#pragma once

#include <cstdint>

namespace quillet {

class ParkMiller {
public:
    static constexpr std::int64_t modulus = 2147483647;

    // seed mod 2147483646 (with the seed's sign), moved into 1 ... 2147483646.
    explicit ParkMiller(std::int64_t seed);

    std::int64_t state() const { return state_; }
    // The next state over the modulus, in (0, 1).
    double next();
    // lo + u x (hi - lo) with the next u.
    double next(double lo, double hi) { return lo + next() * (hi - lo); }

private:
    std::int64_t state_;
};

} // namespace quillet
