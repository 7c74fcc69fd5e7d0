// The keyring of the desktop session through the Secret Service (libsecret).
// Each store runs its calls on a GLib context of its own, one call at a time,
// and each call ends within the time limit: the bus can otherwise hold a call
// for its 25 s activation timeout. The shared session bus connection is told
// not to end the process when the bus goes away, and is let go after a failure,
// so the next call connects anew (to DBUS_SESSION_BUS_ADDRESS as it is then).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/secret_store.h"

namespace quillet {

class LibsecretSecretStore final : public SecretStore {
public:
    // Items carry the schema name in "xdg:schema"; lookups match on service
    // and account only, as secret-tool does.
    explicit LibsecretSecretStore(std::string schemaName,
        std::chrono::milliseconds timeLimit = std::chrono::seconds(5));
    ~LibsecretSecretStore() override;
    LibsecretSecretStore(const LibsecretSecretStore&) = delete;
    LibsecretSecretStore& operator=(const LibsecretSecretStore&) = delete;

    Expected<std::optional<std::string>, SecretStoreError> lookup(
        const std::string& service, const std::string& account) override;
    Expected<Done, SecretStoreError> store(const std::string& service, const std::string& account,
        const std::string& label, const std::string& secret) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quillet
