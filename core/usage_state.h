// What the usage telemetry keeps between runs: the queue not yet taken by the
// service, the day's counts and the last send.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/day_calendar.h"
#include "core/usage_counts.h"
#include "core/usage_event.h"
#include "core/wall_date.h"

namespace quillet {

struct UsageState {
    static constexpr int kVersion = 1;

    int version = kVersion;
    std::vector<UsageRecord> queue;
    std::optional<DailyCounts> today;
    std::vector<UsageRecord> lastSent;
    std::optional<WallDate> lastSentAt;

    bool operator==(const UsageState&) const = default;

    // Compact JSON with the keys in field order; "today" and "lastSentAt"
    // only when set.
    std::string encoded() const;
    // None for anything but a whole version-1 state; a day whose start the
    // calendar cannot place counts as damage too, so the day roll-over
    // always has a day to close.
    static std::optional<UsageState> decoded(const std::string& bytes, const DayCalendar& calendar);
};

} // namespace quillet
