// Sends one batch of usage records and tells how it went.
#pragma once

#include <functional>
#include <string>

#include "core/usage_send_result.h"

namespace quillet {

class UsageSending {
public:
    virtual ~UsageSending() = default;

    // At most one send at a time; `done` runs later on the calling thread,
    // never from inside send().
    virtual void send(std::string body, std::string requestId, int attempt,
        std::function<void(UsageSendResult)> done) = 0;
    // Stops the send in flight at once; its `done` never runs.
    virtual void cancel() = 0;
};

} // namespace quillet
