// What happened in the engine, in order, for every command and advance.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/enum_names.h"
#include "core/focus_phase.h"
#include "core/phase_ending.h"
#include "core/session_record.h"

namespace quillet {

struct FocusEvent {
    enum class Kind {
        phaseStarted,    // phase
        phaseEnded,      // phase, ending
        lastMinute,      // phase
        paused,          // phase
        resumed,         // phase
        sessionRecorded, // record
        focusEnding,
        focusChime,
        goalReached,
    };

    Kind kind;
    // Meaningful only for the kinds noted above; the others keep the defaults
    // so that equality compares the case and its payload.
    FocusPhase phase = FocusPhase::idle;
    PhaseEnding ending = PhaseEnding::completed;
    std::optional<SessionRecord> record {};

    static FocusEvent phaseStarted(FocusPhase p) { return {Kind::phaseStarted, p}; }
    static FocusEvent phaseEnded(FocusPhase p, PhaseEnding e) { return {Kind::phaseEnded, p, e}; }
    static FocusEvent lastMinute(FocusPhase p) { return {Kind::lastMinute, p}; }
    static FocusEvent paused(FocusPhase p) { return {Kind::paused, p}; }
    static FocusEvent resumed(FocusPhase p) { return {Kind::resumed, p}; }
    static FocusEvent sessionRecorded(SessionRecord r)
    {
        return {Kind::sessionRecorded, FocusPhase::idle, PhaseEnding::completed, std::move(r)};
    }
    static FocusEvent focusEnding() { return {Kind::focusEnding}; }
    static FocusEvent focusChime() { return {Kind::focusChime}; }
    static FocusEvent goalReached() { return {Kind::goalReached}; }

    bool operator==(const FocusEvent&) const = default;

    // "phaseEnded(focus, completed)", for the "Event: %s" log line; a record
    // shows its round, ending and times, never its note.
    std::string toString() const;
};

using FocusEvents = std::vector<FocusEvent>;

template <>
struct EnumNames<FocusEvent::Kind> {
    using K = FocusEvent::Kind;
    static constexpr std::array<std::pair<K, std::string_view>, 9> cases {{
        {K::phaseStarted, "phaseStarted"},
        {K::phaseEnded, "phaseEnded"},
        {K::lastMinute, "lastMinute"},
        {K::paused, "paused"},
        {K::resumed, "resumed"},
        {K::sessionRecorded, "sessionRecorded"},
        {K::focusEnding, "focusEnding"},
        {K::focusChime, "focusChime"},
        {K::goalReached, "goalReached"},
    }};
};

} // namespace quillet
