// The stored loudness shapes of the chime files, measured from the files the
// chime generator makes (its --table output). A build test measures the files
// again and compares.
#pragma once

#include <string_view>
#include <vector>

namespace quillet {

// The shape stored for a chime identifier; empty for one without a file.
std::vector<double> chimeShapeTable(std::string_view id);

} // namespace quillet
