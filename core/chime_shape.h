// Loudness envelopes of the chimes: measured from a sound's own samples, and
// fitted to a number of bars when a picture draws one.
#pragma once

#include <cstddef>
#include <vector>

namespace quillet {

// Values per stored shape, spread evenly from a sound's start to its end.
inline constexpr std::size_t kChimeShapeBins = 192;

// RMS of the samples in each of `bins` equal slices (slice k starts at sample
// floor(k * count / bins)), divided by the loudest slice so that it is exactly
// 1. All zeros for silence; empty without samples or bins.
std::vector<double> measureShape(const std::vector<double>& samples, std::size_t bins = kChimeShapeBins);

// Means over runs of values when there are fewer bars than values, linear
// interpolation when there are more; then scaled so the tallest bar is 1.
// Values come back unchanged for no bars, no values or as many bars as values.
std::vector<double> resampleShape(const std::vector<double>& values, int bars);

} // namespace quillet
