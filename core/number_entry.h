// The rules of a settings box for a whole number in a closed range: what
// typing leaves in the box, which number a text stands for, and where a step
// lands. Only ASCII digits count; signs, separators and other scripts' digits
// are dropped, so "-5" reads as 5 and "1,5" as 15 before clamping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct NumberRange {
    std::int64_t lower = 0;
    std::int64_t upper = 0;
    bool operator==(const NumberRange&) const = default;
};

class NumberEntry {
public:
    // Digits only, no leading zeros (all zeros give "0"), at most as many
    // digits as the upper bound has.
    static std::string cleanTyped(std::string_view text, NumberRange range);
    // The clamped number of the text's digits; none without a digit. A number
    // too large to read counts as the upper bound.
    static std::optional<std::int64_t> parseTyped(std::string_view text, NumberRange range);
    // From the typed number, or the current value when none is typed.
    static std::int64_t step(std::string_view text, std::int64_t current, std::int64_t by, NumberRange range);
    // What a commit stores: the typed number, or the current value.
    static std::int64_t committed(std::string_view text, std::int64_t current, NumberRange range);
    static std::int64_t clamp(std::int64_t value, NumberRange range);
    // The box's width in pixels: room for the upper bound's digits, at least three.
    static int boxWidth(NumberRange range);
    static int digitCount(std::int64_t value);
};

} // namespace quillet
