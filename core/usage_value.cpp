/*
 * Converts property values and whole property maps to and from plain JSON. The map functions apply
 * the single-value ones to each entry, and reading a map fails as a whole when one value fits no
 * type.
 */
#include "core/usage_value.h"

namespace quillet {

nlohmann::json usageValueJson(const UsageValue& value)
{
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

std::optional<std::int64_t> usageWholeFromJson(const nlohmann::json& json)
{
    // This case must come first, as is_number_integer is true for unsigned numbers too. Without
    // the limit, 9223372036854775808 would turn negative.
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        if (v > std::uint64_t(INT64_MAX))
            return std::nullopt;
        return std::int64_t(v);
    }
    if (json.is_number_integer())
        return json.get<std::int64_t>();
    return std::nullopt;
}

std::optional<UsageValue> usageValueFromJson(const nlohmann::json& json)
{
    if (json.is_boolean())
        return usageFlag(json.get<bool>());
    // A number written with a fraction, even 3.0, is not whole and falls through to none.
    if (auto whole = usageWholeFromJson(json))
        return usageWhole(*whole);
    if (json.is_string())
        return usageWord(json.get<std::string>());
    return std::nullopt;
}

nlohmann::json usagePropertiesJson(const UsageProperties& properties)
{
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, value] : properties)
        out[name] = usageValueJson(value);
    return out;
}

std::optional<UsageProperties> usagePropertiesFromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    UsageProperties out;
    for (const auto& [name, value] : json.items()) {
        auto decoded = usageValueFromJson(value);
        if (!decoded)
            return std::nullopt;
        out.emplace(name, std::move(*decoded));
    }
    return out;
}

} // namespace quillet
