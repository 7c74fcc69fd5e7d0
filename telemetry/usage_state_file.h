// "usage-state.json": the queue not yet sent and the day's counts, rewritten
// whole after every change.
#pragma once

#include <filesystem>

#include "core/day_calendar.h"
#include "core/usage_state.h"

namespace quillet {

class UsageStateFile {
public:
    explicit UsageStateFile(std::filesystem::path url);

    // Never fails: a missing file gives the default state; an unreadable,
    // damaged, oversized or foreign-version one gives it too, with a log
    // line, and stays as it is until the next save. Clears away temporaries
    // of saves that were killed.
    UsageState load(const DayCalendar& calendar) const;
    // Logs a failure; false then.
    bool save(const UsageState& state) const;
    // Durable before it returns, so nothing of an erased identity survives a
    // kill right after.
    void remove() const;

    std::filesystem::path url;
};

} // namespace quillet
