/*
 * Reads whole numbers out of free text by keeping only its digits. Typing passes through
 * cleanTyped, which limits the length but not the value, so a box can hold a number out of range
 * until committed or step parses and clamps it.
 */
#include "core/number_entry.h"

#include <algorithm>
#include <limits>
#include <string>

namespace quillet {

namespace {

// Defined for negative chars too, which std::isdigit is not.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string digitsOf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (isDigit(c))
            out += c;
    }
    return out;
}

} // namespace

int NumberEntry::digitCount(std::int64_t value)
{
    return int(std::to_string(value).size());
}

std::string NumberEntry::cleanTyped(std::string_view text, NumberRange range)
{
    std::string digits = digitsOf(text);
    const auto first = digits.find_first_not_of('0');
    // npos means either no digits or only zeros: "abc" gives an empty text, "000" gives "0".
    if (first == std::string::npos)
        digits = digits.empty() ? std::string() : std::string("0");
    else
        digits.erase(0, first);
    // Zeros are gone by now, so they take up no room: with an upper bound of 180, "0012345" leaves
    // "123".
    const auto keep = std::size_t(std::max(digitCount(range.upper), 1));
    if (digits.size() > keep)
        digits.resize(keep);
    return digits;
}

std::optional<std::int64_t> NumberEntry::parseTyped(std::string_view text, NumberRange range)
{
    const std::string digits = digitsOf(text);
    if (digits.empty())
        return std::nullopt;
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (char c : digits) {
        const int d = c - '0';
        // Tested before multiplying, since signed overflow is undefined.
        if (value > (most - d) / 10)
            return range.upper;
        value = value * 10 + d;
    }
    return clamp(value, range);
}

std::int64_t NumberEntry::clamp(std::int64_t value, NumberRange range)
{
    // std::clamp requires ordered bounds; if upper is below lower, lower wins.
    return std::clamp(value, range.lower, std::max(range.lower, range.upper));
}

std::int64_t NumberEntry::committed(std::string_view text, std::int64_t current, NumberRange range)
{
    // The fallback is returned unclamped, unlike in step.
    return parseTyped(text, range).value_or(current);
}

std::int64_t NumberEntry::step(std::string_view text, std::int64_t current, std::int64_t by, NumberRange range)
{
    // Clamped before the step as well: in 1 to 60, "99" stepped by -5 gives 55, not 60.
    const std::int64_t from = parseTyped(text, range).value_or(clamp(current, range));
    // The bounds are small; the sum cannot overflow for any range a box shows.
    return clamp(from + by, range);
}

int NumberEntry::boxWidth(NumberRange range)
{
    return std::max(3, digitCount(range.upper)) * 10 + 22;
}

} // namespace quillet
