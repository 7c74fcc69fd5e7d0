// One focus round that has ended, however it ended.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/duration.h"
#include "core/expected.h"
#include "core/phase_ending.h"
#include "core/wall_date.h"

namespace quillet {

struct SessionRecord {
    int round = 1;
    WallDate startedAt;
    WallDate endedAt;
    Duration goal;
    Duration focused;
    PhaseEnding ending = PhaseEnding::completed;
    std::optional<std::string> note;

    bool reachedGoal() const { return focused >= goal; }
    bool operator==(const SessionRecord&) const = default;

    // Stored form: "round", "startedAt"/"endedAt" (seconds since 2001),
    // "goal"/"focused" ([high, low] of the attosecond count), "ending" (case
    // name; the old "forced" reads as completed), "note" only when present.
    nlohmann::json toJson() const;
    static Expected<SessionRecord, std::string> fromJson(const nlohmann::json& json);
};

} // namespace quillet
