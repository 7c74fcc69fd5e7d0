/*
 * Decides whether the update engine may start, from the feed address and public key text built
 * into the program. skipReason() trims the address, has publicKey() decode the key, and gives the
 * first reason to stay off, or none. Nothing is kept between calls, so the same texts give the
 * same answer again.
 */
#include "updates/update_rules.h"

#include <sodium.h>

namespace quillet {

std::string UpdateRules::trimmed(std::string_view text)
{
    constexpr std::string_view space = " \t\n\r\f\v";
    const auto begin = text.find_first_not_of(space);
    if (begin == std::string_view::npos)
        return {};
    // This cannot be npos, because a character outside the set was found above. For " ab\n" begin
    // is 1 and end is 2, so 2 - 1 + 1 = 2 characters are kept.
    const auto end = text.find_last_not_of(space);
    return std::string(text.substr(begin, end - begin + 1));
}

std::optional<UpdateRules::PublicKey> UpdateRules::publicKey(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    const std::string key = trimmed(*text);
    if (key.empty() || key.find("REPLACE") != std::string::npos)
        return std::nullopt;
    // A repeated sodium_init() returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        return std::nullopt;
    // One byte of room: a longer key must fail on length, not be cut to fit.
    unsigned char bytes[33];
    std::size_t length = 0;
    const char* end = nullptr;
    // The decoder writes partial output before it fails, so only its result
    // and the whole-input end count.
    if (sodium_base642bin(bytes, sizeof bytes, key.data(), key.size(), nullptr, &length, &end,
            sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != key.data() + key.size() || length != 32)
        return std::nullopt;
    PublicKey result;
    std::copy(bytes, bytes + 32, result.begin());
    return result;
}

std::optional<UpdateRules::Skip> UpdateRules::skipReason(const std::optional<std::string>& feed,
    const std::optional<std::string>& publicKey)
{
    if (!feed || trimmed(*feed).empty())
        return Skip::noFeed;
    // The feed is tested first, so when both are unusable the answer is noFeed.
    if (!UpdateRules::publicKey(publicKey))
        return Skip::noPublicKey;
    return std::nullopt;
}

const char* UpdateRules::name(Skip skip)
{
    switch (skip) {
    case Skip::testHost:
        return "testHost";
    case Skip::debugBuild:
        return "debugBuild";
    case Skip::noFeed:
        return "noFeed";
    case Skip::noPublicKey:
        return "noPublicKey";
    }
    return "noFeed";
}

} // namespace quillet
