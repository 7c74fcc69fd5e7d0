// What one send of a batch came to, as the flush acts on it.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace quillet {

struct UsageSendResult {
    enum class Kind {
        accepted,   // taken, except the events in `retryIds`
        retryLater, // transient; `retryAfter` when the reply named a usable wait
        refused,    // never to be taken: drop the batch
    };
    Kind kind = Kind::retryLater;
    std::set<std::string> retryIds; // lower-case event ids
    std::optional<double> retryAfter;

    static UsageSendResult accepted(std::set<std::string> retry = {}) { return {Kind::accepted, std::move(retry), {}}; }
    static UsageSendResult retryLater(std::optional<double> seconds = {}) { return {Kind::retryLater, {}, seconds}; }
    static UsageSendResult refused() { return {Kind::refused, {}, {}}; }

    bool operator==(const UsageSendResult&) const = default;
};

} // namespace quillet
