// Whether the update engine may start with the feed address and public key
// the program was built with.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

class UpdateRules {
public:
    enum class Skip { testHost, debugBuild, noFeed, noPublicKey };
    using PublicKey = std::array<unsigned char, 32>;

    // None when the engine may start.
    static std::optional<Skip> skipReason(const std::optional<std::string>& feed,
        const std::optional<std::string>& publicKey);
    // The trimmed key strictly decoded from Base64, when it is exactly 32 bytes
    // and not a placeholder.
    static std::optional<PublicKey> publicKey(const std::optional<std::string>& text);
    static std::string trimmed(std::string_view text);
    static const char* name(Skip skip);
};

} // namespace quillet
