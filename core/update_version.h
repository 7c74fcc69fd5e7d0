// A release's version: 1 to 4 dot-separated integers compared numerically,
// with the build number as the tie-break.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct UpdateVersion {
    std::vector<std::uint64_t> parts; // trailing zeros count as absent
    std::uint64_t build = 0;

    // None for anything but "1".."1.2.3.4" with an optional all-digit build
    // ("" counts as 0).
    static std::optional<UpdateVersion> parse(const std::string& version, const std::string& build);
    std::strong_ordering operator<=>(const UpdateVersion& other) const;
    bool operator==(const UpdateVersion& other) const { return (*this <=> other) == 0; }
};

} // namespace quillet
