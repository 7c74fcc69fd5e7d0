/*
 * Steps a generator whose state stays in 1 ... 2147483646, because 0 would repeat forever.
 */
#include "core/park_miller.h"

namespace quillet {

ParkMiller::ParkMiller(std::int64_t seed)
{
    std::int64_t s = seed % (modulus - 1);
    if (s <= 0)
        s += modulus - 1;
    state_ = s;
}

double ParkMiller::next()
{
    // The product stays below 2^46, so 64 bits hold it.
    state_ = state_ * 16807 % modulus;
    return double(state_) / double(modulus);
}

} // namespace quillet
