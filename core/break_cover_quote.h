// The cover's break quotes: short sayings of our own with a name line. The
// strings are the English sources; the cover translates them when it draws
// them (context "Direct"), so a change of language reaches the next draw.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace quillet {

struct BreakCoverQuote {
    std::string_view text;
    std::string_view name;

    // Four lists joined in order: indices 0-19, 20-30, 31-35 and 36-49.
    static constexpr std::array<std::size_t, 4> kListSizes {20, 11, 5, 14};
    static constexpr std::size_t kCount = 50;

    // The whole table, index 0 first; what the words hold before any draw.
    static std::span<const BreakCoverQuote> all();
    // One of the four lists, 0...3.
    static std::span<const BreakCoverQuote> list(std::size_t which);

    bool operator==(const BreakCoverQuote&) const = default;
};

} // namespace quillet
