// The value of one report property: a whole number, a flag or a word, coded
// as a bare JSON value with no wrapper.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace quillet {

using UsageValue = std::variant<std::int64_t, bool, std::string>;
// Property name to value; sorted by name, as the body wants them.
using UsageProperties = std::map<std::string, UsageValue>;

inline UsageValue usageWhole(std::int64_t value) { return UsageValue(std::in_place_index<0>, value); }
inline UsageValue usageFlag(bool value) { return UsageValue(std::in_place_index<1>, value); }
inline UsageValue usageWord(std::string value) { return UsageValue(std::in_place_index<2>, std::move(value)); }

nlohmann::json usageValueJson(const UsageValue& value);
// A flag first, then a whole number that fits 64 bits, then a word; anything
// else (a fraction, null, an array, an object) is none.
std::optional<UsageValue> usageValueFromJson(const nlohmann::json& json);

nlohmann::json usagePropertiesJson(const UsageProperties& properties);
std::optional<UsageProperties> usagePropertiesFromJson(const nlohmann::json& json);

// Counters never wrap: a hand-edited file may hold the largest value already.
inline std::int64_t saturatingIncrement(std::int64_t value)
{
    return value == INT64_MAX ? value : value + 1;
}

// A JSON integer that fits 64 signed bits.
std::optional<std::int64_t> usageWholeFromJson(const nlohmann::json& json);

} // namespace quillet
