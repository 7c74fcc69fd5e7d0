// How each chime is made: one recipe per catalogue identifier, written from
// the sound's description, played into a track of the catalogue length.
#pragma once

#include <string>
#include <vector>

namespace quillet::chimes {

// The finished samples (-1...1, at kRate) of the chime; empty for an
// identifier without a recipe.
std::vector<double> synthesize(const std::string& id, double seconds);

} // namespace quillet::chimes
