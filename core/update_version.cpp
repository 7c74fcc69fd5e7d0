/*
 * Reads dotted version texts into numbers and orders them. parse() cuts the text at its dots, has
 * number() check each piece, and drops trailing zeros; the comparison fills missing parts with 0
 * again.
 */
#include "core/update_version.h"

#include <charconv>

namespace quillet {
namespace {

std::optional<std::uint64_t> number(const std::string& text, std::size_t begin, std::size_t end)
{
    // An empty piece, as in "1..2" or "1.2.", is refused here. Eighteen digits always fit in 64
    // bits, so the value cannot overflow.
    if (begin >= end || end - begin > 18)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // The whole piece must be used up: "12a" stops at the letter and is refused.
    if (ec != std::errc {} || ptr != text.data() + end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<UpdateVersion> UpdateVersion::parse(const std::string& version, const std::string& build)
{
    UpdateVersion result;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = version.find('.', begin);
        const std::size_t end = dot == std::string::npos ? version.size() : dot;
        const auto part = number(version, begin, end);
        // Checked before the push, so a fifth part is refused even when it is 0.
        if (!part || result.parts.size() == 4)
            return std::nullopt;
        result.parts.push_back(*part);
        if (dot == std::string::npos)
            break;
        begin = dot + 1;
    }
    // from_chars takes no sign, but a leading '+' or '-' would be refused
    // there anyway; 1.2 and 1.2.0 are the same release.
    while (!result.parts.empty() && result.parts.back() == 0)
        result.parts.pop_back();
    if (!build.empty()) {
        const auto b = number(build, 0, build.size());
        if (!b)
            return std::nullopt;
        result.build = *b;
    }
    return result;
}

std::strong_ordering UpdateVersion::operator<=>(const UpdateVersion& other) const
{
    const std::size_t n = std::max(parts.size(), other.parts.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t a = i < parts.size() ? parts[i] : 0;
        const std::uint64_t b = i < other.parts.size() ? other.parts[i] : 0;
        if (a != b)
            return a <=> b;
    }
    return build <=> other.build;
}

} // namespace quillet
