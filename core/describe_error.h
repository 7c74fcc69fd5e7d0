// Errors in log lines: their domain, one space, their code in decimal.
#pragma once

#include <string>
#include <system_error>

namespace quillet {

// Our typed errors name a domain and a numeric code.
template <class E>
concept DomainError = requires(const E& e) {
    { E::domain() };
    { e.code() };
};

template <DomainError E>
std::string describeError(const E& error)
{
    return std::string(E::domain()) + " " + std::to_string(error.code());
}

// System errors: "generic 2" for a file that does not exist.
inline std::string describeError(const std::error_code& error)
{
    return std::string(error.category().name()) + " " + std::to_string(error.value());
}

} // namespace quillet
