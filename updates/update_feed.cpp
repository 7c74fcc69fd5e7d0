/*
 * Wraps a release catalog in a signed JSON envelope and opens it again. Both directions work on
 * the payload's raw bytes, carried as Base64, so JSON formatting cannot change what was signed.
 * Opening goes from cheap checks to the signature, and only then hands the decoded bytes to the
 * catalog parser.
 */
#include "updates/update_feed.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

namespace quillet {
namespace {

std::optional<std::string> strictBase64(const std::string& text)
{
    // Room for the largest result: 88 characters allow 69 bytes, of which a signature uses 64.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at the first foreign character and still reports
    // success, so the end must be compared with the text's.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
            nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string base64(const std::string& bytes)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
        sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

// Also the answer for a missing field, bad Base64 or a signature of the wrong size.
const std::string kBadSignature = "the feed's signature does not match";

} // namespace

Expected<UpdateCatalog, std::string> UpdateFeed::open(const std::string& envelope, const UpdateRules::PublicKey& key)
{
    if (sodium_init() < 0)
        return unexpected(std::string("the signature checker cannot start"));
    // Checked before parsing, and counted on the envelope: 1048576 bytes of it hold less than
    // 786432 bytes of payload, as Base64 turns 3 bytes into 4.
    if (envelope.size() > maxBytes)
        return unexpected(std::string("the feed is too large"));
    // With exceptions off, broken JSON gives a discarded value, which is not an object and fails
    // the next test.
    const auto root = nlohmann::json::parse(envelope, nullptr, false);
    if (!root.is_object())
        return unexpected(std::string("the feed is not readable"));
    const auto format = root.find("feedFormat");
    const auto payload = root.find("payload");
    const auto signature = root.find("signature");
    if (format == root.end() || !format->is_number_integer() || format->get<int>() != 1)
        return unexpected(std::string("the feed's format is unknown"));
    if (payload == root.end() || !payload->is_string() || signature == root.end() || !signature->is_string())
        return unexpected(kBadSignature);
    const auto payloadBytes = strictBase64(payload->get<std::string>());
    const auto signatureBytes = strictBase64(signature->get<std::string>());
    // The verify call takes no signature length and reads crypto_sign_BYTES, so a shorter one must
    // be stopped here.
    if (!payloadBytes || !signatureBytes || signatureBytes->size() != crypto_sign_BYTES)
        return unexpected(kBadSignature);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signatureBytes->data()),
            reinterpret_cast<const unsigned char*>(payloadBytes->data()), payloadBytes->size(), key.data())
        != 0)
        return unexpected(kBadSignature);
    return UpdateCatalog::parse(*payloadBytes, product);
}

Expected<std::string, std::string> UpdateFeed::seal(const std::string& payload, const std::string& secretKey)
{
    if (sodium_init() < 0)
        return unexpected(std::string("the signer cannot start"));
    // The signing call gets a bare pointer and reads the full key length from it.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return unexpected(std::string("the secret key is not a libsodium Ed25519 key"));
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
        reinterpret_cast<const unsigned char*>(secretKey.data()));
    nlohmann::json envelope = nlohmann::json::object();
    envelope["feedFormat"] = 1;
    envelope["payload"] = base64(payload);
    envelope["signature"] = base64(signature);
    // dump() throws on text that is not UTF-8; Base64 keeps this plain ASCII whatever bytes the
    // payload has.
    return envelope.dump();
}

} // namespace quillet
