// The engine's state in wall-clock terms, format version 1. Dates are seconds
// since 2001-01-01 UTC, durations floating-point seconds. Key names and the
// status names are part of the file format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/enum_names.h"
#include "core/expected.h"
#include "core/focus_phase.h"
#include "core/session_record.h"
#include "core/wall_date.h"

namespace quillet {

struct TimerSnapshotError {
    // Case numbers are the error codes in logs: 0, 1, 2.
    enum class Kind { unsupportedVersion, invalid, unreadable };

    Kind kind;
    std::int64_t version = 0; // unsupportedVersion
    std::string reason;       // invalid

    static TimerSnapshotError unsupportedVersion(std::int64_t v) { return {Kind::unsupportedVersion, v, {}}; }
    static TimerSnapshotError invalid(std::string why) { return {Kind::invalid, 0, std::move(why)}; }
    static TimerSnapshotError unreadable() { return {Kind::unreadable, 0, {}}; }

    static constexpr std::string_view domain() { return "Quillet.TimerSnapshotError"; }
    int code() const { return static_cast<int>(kind); }
    // "unsupportedVersion(2)", "invalid(\"length\")", "unreadable".
    std::string describe() const;

    bool operator==(const TimerSnapshotError&) const = default;
};

struct TimerSnapshot {
    static constexpr int kCurrentVersion = 1;

    enum class Status { running, paused, done };

    int version = kCurrentVersion;
    WallDate savedAt;
    FocusPhase phase = FocusPhase::idle;
    int round = 0;
    std::optional<Status> status;
    std::optional<double> length;
    std::optional<WallDate> endsAt;
    std::optional<double> pausedElapsed;
    std::optional<WallDate> focusStartedAt;
    std::optional<double> focusGoal;
    bool lastMinuteSent = false;
    std::optional<bool> effectLeadSent;
    std::optional<PauseReason> pauseReason;
    std::optional<WallDate> awaySince;
    // Focus rounds that ended but whose stats row is not confirmed yet,
    // oldest first. Not the engine's: its owner adds them. Written only when
    // there are some; readers without it skip the key, and a damaged entry
    // is dropped rather than costing the timer.
    std::vector<SessionRecord> pendingRounds;

    bool operator==(const TimerSnapshot&) const = default;

    // Pretty-printed JSON with sorted keys; absent fields are omitted.
    std::string encoded() const;
    // Why encoded() would not read back (JSON has no NaN or infinity), or
    // nothing; stores check it before they write.
    std::optional<std::string> encodingFailure() const;
    // Version first, then the record, then validation.
    static Expected<TimerSnapshot, TimerSnapshotError> decoded(const std::string& bytes);
    // The first failing rule decides.
    std::optional<TimerSnapshotError> validate() const;
};

template <>
struct EnumNames<TimerSnapshot::Status> {
    using S = TimerSnapshot::Status;
    static constexpr std::array<std::pair<S, std::string_view>, 3> cases {{
        {S::running, "running"},
        {S::paused, "paused"},
        {S::done, "done"},
    }};
};

// Loads and saves the timer's snapshot.
class TimerStateStore {
public:
    virtual ~TimerStateStore() = default;
    // The stored snapshot, or none; never fails.
    virtual std::optional<TimerSnapshot> load() = 0;
    // A failure is described in a short lower-case text.
    virtual Expected<Done, std::string> save(const TimerSnapshot& snapshot) = 0;
};

} // namespace quillet
