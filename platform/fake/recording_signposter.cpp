/*
 * Appends each event and interval edge to one list in call order, under a mutex shared with the id
 * counter. Nothing here checks enabled_, so marks are kept even when isEnabled() says no.
 */
#include "platform/fake/recording_signposter.h"

namespace quillet {

std::uint64_t RecordingSignposter::makeId()
{
    std::lock_guard lock(mutex_);
    // Counts up before returning, so the first id is 1.
    return ++next_;
}

void RecordingSignposter::event(std::string_view name, std::uint64_t id, const std::string& message)
{
    std::lock_guard lock(mutex_);
    marks_.push_back({Mark::Kind::event, std::string(name), id, message});
}

void RecordingSignposter::beginInterval(std::string_view name, std::uint64_t id, const std::string& message)
{
    std::lock_guard lock(mutex_);
    marks_.push_back({Mark::Kind::begin, std::string(name), id, message});
}

void RecordingSignposter::endInterval(std::string_view name, std::uint64_t id, const std::string& message)
{
    std::lock_guard lock(mutex_);
    marks_.push_back({Mark::Kind::end, std::string(name), id, message});
}

std::vector<RecordingSignposter::Mark> RecordingSignposter::marks() const
{
    std::lock_guard lock(mutex_);
    return marks_;
}

} // namespace quillet
