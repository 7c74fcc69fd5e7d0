// A signposter that remembers what it was asked to mark.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace quillet {

class RecordingSignposter final : public Log::Signposter {
public:
    // One call as it was received. A begin and its end are two separate marks; pairing them by
    // name and id is left to the reader.
    struct Mark {
        enum class Kind { event, begin, end } kind;
        std::string name;
        std::uint64_t id;
        std::string message;
    };

    explicit RecordingSignposter(bool enabled = true) : enabled_(enabled) {}

    std::uint64_t makeId() override;
    bool isEnabled() const override { return enabled_; }
    void event(std::string_view name, std::uint64_t id, const std::string& message) override;
    void beginInterval(std::string_view name, std::uint64_t id, const std::string& message) override;
    void endInterval(std::string_view name, std::uint64_t id, const std::string& message) override;

    // Returns a copy, so the caller can walk it while other threads keep marking.
    std::vector<Mark> marks() const;

private:
    bool enabled_;
    // Guards next_ and marks_; mutable so that the const marks() can lock it.
    mutable std::mutex mutex_;
    std::uint64_t next_ = 0;
    std::vector<Mark> marks_;
};

} // namespace quillet
