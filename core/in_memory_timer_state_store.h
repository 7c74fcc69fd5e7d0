// A timer state store in memory; data that fails to load is set aside.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "core/timer_snapshot.h"

namespace quillet {

class InMemoryTimerStateStore final : public TimerStateStore {
public:
    explicit InMemoryTimerStateStore(std::optional<std::string> data = std::nullopt);

    std::optional<TimerSnapshot> load() override;
    Expected<Done, std::string> save(const TimerSnapshot& snapshot) override;

    std::optional<std::string> data() const;
    void setData(std::optional<std::string> data);
    std::optional<std::string> setAside() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> data_;
    std::optional<std::string> setAside_;
};

} // namespace quillet
