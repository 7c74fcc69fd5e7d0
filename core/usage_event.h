// A usage event, the record it becomes in the queue, and its event id.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/usage_counts.h"
#include "core/usage_value.h"
#include "core/usage_words.h"
#include "core/wall_date.h"

namespace quillet {

struct UsageEvent {
    struct FirstLaunch {
        UsageOrigin origin;
        bool operator==(const FirstLaunch&) const = default;
    };
    struct IntroFinished {
        UsageMode mode;
        bool operator==(const IntroFinished&) const = default;
    };
    struct DailySummary {
        DailyCounts counts;
        bool operator==(const DailySummary&) const = default;
    };
    std::variant<FirstLaunch, IntroFinished, DailySummary> kind;

    static UsageEvent firstLaunch(UsageOrigin origin) { return {FirstLaunch {origin}}; }
    static UsageEvent introFinished(UsageMode mode) { return {IntroFinished {mode}}; }
    static UsageEvent dailySummary(DailyCounts counts) { return {DailySummary {std::move(counts)}}; }

    bool operator==(const UsageEvent&) const = default;

    // "First Launch", "Intro Finished", "Daily Summary".
    std::string name() const;
    UsageProperties properties() const;
};

struct UsageRecord {
    std::string name;
    std::int64_t time = 0; // whole seconds since 1970
    std::string uuid;
    UsageProperties properties;

    bool operator==(const UsageRecord&) const = default;

    // The context's super-properties with the event's own merged over them.
    static UsageRecord make(const UsageEvent& event, WallDate time, const UsageContext& context,
        const std::array<std::uint8_t, 16>& random);

    nlohmann::ordered_json stored() const;
    static std::optional<UsageRecord> fromStored(const nlohmann::json& json);
};

// A version-7 UUID in lower case: the milliseconds since 1970 (none before)
// in the first 48 bits, the rest from `random`.
std::string makeEventID(double unixSeconds, std::array<std::uint8_t, 16> random);

// A version-4 UUID's text from 16 random bytes, upper- or lower-case.
std::string makeRandomUuid(std::array<std::uint8_t, 16> random, bool upperCase);

} // namespace quillet
