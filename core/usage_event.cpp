/*
 * Flattens a usage event and its context into a record that can be kept as JSON and sent later.
 * UsageEvent holds one of three kinds, and visitors pick the name and properties for that kind.
 * UsageRecord::make joins these with the time and an id; stored and fromStored carry the record to
 * JSON and back. No randomness is drawn here: the caller passes the bytes in, so equal input gives
 * an equal record.
 */
#include "core/usage_event.h"

#include <cmath>

namespace quillet {

namespace {

// Writes two hex digits a byte with a dash before bytes 4, 6, 8 and 10, giving the 8-4-4-4-12
// form: 32 digits and 4 dashes, the 36 reserved below.
std::string uuidText(const std::array<std::uint8_t, 16>& bytes, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0f];
    }
    return out;
}

} // namespace

// std::visit does not compile when a kind has no overload, so a new kind needs a name here and
// properties below.
std::string UsageEvent::name() const
{
    struct Names {
        std::string operator()(const FirstLaunch&) const { return "First Launch"; }
        std::string operator()(const IntroFinished&) const { return "Intro Finished"; }
        std::string operator()(const DailySummary&) const { return "Daily Summary"; }
    };
    return std::visit(Names {}, kind);
}

UsageProperties UsageEvent::properties() const
{
    struct Properties {
        UsageProperties operator()(const FirstLaunch& e) const
        {
            return {{"origin", usageWord(std::string(toString(e.origin)))}};
        }
        UsageProperties operator()(const IntroFinished& e) const
        {
            return {{"mode", usageWord(std::string(toString(e.mode)))}};
        }
        UsageProperties operator()(const DailySummary& e) const { return e.counts.reportProperties(); }
    };
    return std::visit(Properties {}, kind);
}

UsageRecord UsageRecord::make(const UsageEvent& event, WallDate time, const UsageContext& context,
    const std::array<std::uint8_t, 16>& random)
{
    UsageRecord record;
    record.name = event.name();
    const double unix = time.unixTime();
    // Casting a NaN, an infinity or a number beyond 64 bits to an integer is undefined, so such a
    // time becomes 0. Others lose their fraction: 12.9 gives 12.
    record.time = std::isfinite(unix) && std::fabs(unix) < 9.2e18 ? std::int64_t(unix) : 0;
    record.uuid = makeEventID(unix, random);
    record.properties = context.reportProperties();
    for (auto& [name, value] : event.properties())
        record.properties.insert_or_assign(name, value);
    return record;
}

nlohmann::ordered_json UsageRecord::stored() const
{
    nlohmann::ordered_json out;
    out["name"] = name;
    out["time"] = time;
    out["uuid"] = uuid;
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties)
        std::visit([&](const auto& v) { props[key] = v; }, value);
    out["properties"] = props;
    return out;
}

// All four keys must be present and well formed, or there is no record. Extra keys are ignored.
std::optional<UsageRecord> UsageRecord::fromStored(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto name = json.find("name");
    const auto time = json.find("time");
    const auto uuid = json.find("uuid");
    const auto properties = json.find("properties");
    if (name == json.end() || !name->is_string() || time == json.end() || uuid == json.end() || !uuid->is_string()
        || properties == json.end())
        return std::nullopt;
    const auto seconds = usageWholeFromJson(*time);
    auto props = usagePropertiesFromJson(*properties);
    if (!seconds || !props)
        return std::nullopt;
    return UsageRecord {name->get<std::string>(), *seconds, uuid->get<std::string>(), std::move(*props)};
}

std::string makeEventID(double unixSeconds, std::array<std::uint8_t, 16> random)
{
    const double ms = unixSeconds * 1000.0;
    std::uint64_t millis = 0;
    if (ms > 0 && std::isfinite(ms))
        millis = ms >= 18446744073709551615.0 ? UINT64_MAX : std::uint64_t(ms);
    // Highest byte first, so ids sort by time. 1.5 s is 1500 ms, hex 5dc, and the text starts
    // 00000000-05dc-7.
    for (int i = 0; i < 6; ++i)
        random[std::size_t(i)] = std::uint8_t(millis >> (8 * (5 - i)));
    // The version goes in the high half of byte 6 and the variant in the top two bits of byte 8;
    // the other bits stay random.
    random[6] = std::uint8_t(0x70 | (random[6] & 0x0f));
    random[8] = std::uint8_t(0x80 | (random[8] & 0x3f));
    return uuidText(random, false);
}

std::string makeRandomUuid(std::array<std::uint8_t, 16> random, bool upperCase)
{
    random[6] = std::uint8_t(0x40 | (random[6] & 0x0f));
    random[8] = std::uint8_t(0x80 | (random[8] & 0x3f));
    return uuidText(random, upperCase);
}

} // namespace quillet
