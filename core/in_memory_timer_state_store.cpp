/*
 * Keeps the timer state as encoded bytes, so save and load go through the snapshot's own encoder
 * and decoder. One mutex guards both strings, and the getters return copies made under it.
 */
#include "core/in_memory_timer_state_store.h"

namespace quillet {

InMemoryTimerStateStore::InMemoryTimerStateStore(std::optional<std::string> data) : data_(std::move(data)) {}

std::optional<TimerSnapshot> InMemoryTimerStateStore::load()
{
    std::lock_guard lock(mutex_);
    if (!data_)
        return std::nullopt;
    auto decoded = TimerSnapshot::decoded(*data_);
    if (decoded)
        return std::move(decoded).value();
    // Replaces whatever was set aside before.
    setAside_ = std::move(data_);
    // A moved-from optional still holds a value, so without the reset the next load would try to
    // decode it.
    data_.reset();
    return std::nullopt;
}

Expected<Done, std::string> InMemoryTimerStateStore::save(const TimerSnapshot& snapshot)
{
    // A refused snapshot leaves the stored bytes as they were.
    if (auto failure = snapshot.encodingFailure())
        return unexpected(*failure);
    std::string bytes = snapshot.encoded();
    std::lock_guard lock(mutex_);
    data_ = std::move(bytes);
    return Done {};
}

std::optional<std::string> InMemoryTimerStateStore::data() const
{
    std::lock_guard lock(mutex_);
    return data_;
}

void InMemoryTimerStateStore::setData(std::optional<std::string> data)
{
    std::lock_guard lock(mutex_);
    data_ = std::move(data);
}

std::optional<std::string> InMemoryTimerStateStore::setAside() const
{
    std::lock_guard lock(mutex_);
    return setAside_;
}

} // namespace quillet
