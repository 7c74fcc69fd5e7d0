// A keyring in memory, driven by hand. Safe to call from any thread.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/secret_store.h"

namespace quillet {

class FakeSecretStore final : public SecretStore {
public:
    Expected<std::optional<std::string>, SecretStoreError> lookup(
        const std::string& service, const std::string& account) override;
    Expected<Done, SecretStoreError> store(const std::string& service, const std::string& account,
        const std::string& label, const std::string& secret) override;

    // Puts an item in place without counting a store.
    void put(const std::string& service, const std::string& account, const std::string& secret);
    std::optional<std::string> secret(const std::string& service, const std::string& account) const;
    std::optional<std::string> label(const std::string& service, const std::string& account) const;

    // Every later call fails with this error until cleared.
    void failWith(std::optional<SecretStoreError> error);
    static SecretStoreError unavailableError();
    static SecretStoreError lockedError();

    // While held, store calls wait inside the store until released; lookups go on.
    void holdStores();
    void releaseStores();
    // Store calls that are waiting while held.
    int storesWaiting() const;

    int lookups() const;
    int stores() const;
    // The secrets of the finished store calls, in the order they finished.
    std::vector<std::string> storedSecrets() const;

private:
    struct Item {
        std::string secret;
        std::string label;
    };
    using Key = std::pair<std::string, std::string>;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<Key, Item> items_;
    std::optional<SecretStoreError> failure_;
    bool held_ = false;
    int waiting_ = 0;
    int lookups_ = 0;
    int stores_ = 0;
    std::vector<std::string> storedSecrets_;
};

} // namespace quillet
