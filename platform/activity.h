// Keeps the process responsive while something time-critical runs, and lets
// the system save power otherwise.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

class Activity {
public:
    using Token = std::uint64_t;

    virtual ~Activity() = default;

    // Begins an activity; the token ends it.
    virtual Token begin(const std::string& reason) = 0;
    virtual void end(Token token) = 0;
};

} // namespace quillet
