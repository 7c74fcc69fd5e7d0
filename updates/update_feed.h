// The feed's signed envelope: {"feedFormat":1,"payload":"<Base64>",
// "signature":"<Base64 Ed25519>"}. The signature covers the payload's exact
// bytes, and nothing in the payload is read before it verified.
#pragma once

#include <string>

#include "core/expected.h"
#include "core/update_catalog.h"
#include "updates/update_rules.h"

namespace quillet {

class UpdateFeed {
public:
    static constexpr const char* product = "com.quillet.app";
    static constexpr std::size_t maxBytes = 1024 * 1024;

    static Expected<UpdateCatalog, std::string> open(const std::string& envelope, const UpdateRules::PublicKey& key);
    // The envelope for `payload`, signed with a 64-byte libsodium secret key.
    static Expected<std::string, std::string> seal(const std::string& payload, const std::string& secretKey);
};

} // namespace quillet
