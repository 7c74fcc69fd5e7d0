// Stored enumerations: each lists its cases in declaration order with the
// case name that is its stored form. Those names are part of our file formats
// and settings; never rename one.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace quillet {

// Specialise with `static constexpr std::array<std::pair<E, std::string_view>, N> cases`.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires { EnumNames<E>::cases; };

template <NamedEnum E>
constexpr std::string_view toString(E value)
{
    for (const auto& [c, name] : EnumNames<E>::cases)
        if (c == value)
            return name;
    return {};
}

// Exact, case-sensitive match of a stored name.
template <NamedEnum E>
constexpr std::optional<E> fromString(std::string_view text)
{
    for (const auto& [c, name] : EnumNames<E>::cases)
        if (name == text)
            return c;
    return std::nullopt;
}

template <NamedEnum E>
constexpr auto allCases()
{
    std::array<E, EnumNames<E>::cases.size()> out {};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = EnumNames<E>::cases[i].first;
    return out;
}

} // namespace quillet
