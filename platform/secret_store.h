// One secret of the user's keyring, found by service and account.
// Calls block the calling thread for a bounded time (the store's time limit),
// so they belong on a worker thread, never the main thread; they may come from
// any thread. No call ever unlocks a keyring, so none can raise an unlock prompt
// while reading.
#pragma once

#include <string>
#include <string_view>
#include <optional>

#include "core/expected.h"

namespace quillet {

struct SecretStoreError {
    enum class Kind {
        unavailable, // no bus, no keyring service on it, or no answer in time
        locked,      // the item exists but its keyring is locked
        failed,      // the keyring service refused the call
    };

    Kind kind = Kind::failed;
    // The underlying error as the bus library names it ("g-dbus-error-quark").
    std::string domain;
    int code = 0;
    std::string message;

    static constexpr std::string_view domainName() { return "Quillet.SecretStoreError"; }
    // "g-dbus-error-quark 2: The name is not activatable"; "item is locked".
    std::string describe() const
    {
        if (domain.empty())
            return message;
        return domain + " " + std::to_string(code) + ": " + message;
    }

    bool operator==(const SecretStoreError&) const = default;
};

class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The secret kept for service and account; none when there is no such item.
    // An item whose secret is empty gives an empty text.
    virtual Expected<std::optional<std::string>, SecretStoreError> lookup(
        const std::string& service, const std::string& account) = 0;

    // Adds the item, or replaces the secret of the one already there, in the
    // default keyring. The label names the item in keyring managers.
    virtual Expected<Done, SecretStoreError> store(const std::string& service, const std::string& account,
        const std::string& label, const std::string& secret) = 0;
};

} // namespace quillet
