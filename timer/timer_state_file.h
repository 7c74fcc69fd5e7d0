// The timer's snapshot on disk ("timer-state.json" in the data folder).
// Written whole and atomically; a damaged file is moved aside to
// "timer-state.bad.json" so the next launch starts fresh instead of failing
// again.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/timer_snapshot.h"

namespace quillet {

class TimerStateFile final : public TimerStateStore {
public:
    explicit TimerStateFile(std::filesystem::path url);

    // None when the file is missing (nothing logged), unreadable or damaged
    // (logged and set aside). Anything but a regular file is unreadable and is
    // never opened, so a FIFO in its place cannot block the start.
    std::optional<TimerSnapshot> load() override;
    // The previous file stays whole when any step fails.
    Expected<Done, std::string> save(const TimerSnapshot& snapshot) override;
    // Moves the file to "timer-state.bad.json" beside it, replacing an older
    // one; deletes it when the move fails.
    void setAside() const;

    // "timer-state.bad.json" for "timer-state.json".
    std::filesystem::path setAsideUrl() const;

    std::filesystem::path url;
};

} // namespace quillet
