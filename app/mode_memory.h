// Where the timer mode is kept outside the settings store, so that it outlives
// a wiped settings file: one item of the user's keyring, or a file of our own
// in the data folder when no keyring service answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/break_mode.h"
#include "core/expected.h"
#include "platform/secret_store.h"

namespace quillet {

struct ModeMemoryError {
    // An item that holds no secret at all.
    static constexpr std::int32_t kItemWithoutData = -26275;

    std::int32_t status = 0;
    // The keyring's or the file system's own words; empty when the status says it all.
    std::string detail;

    static constexpr std::string_view domain() { return "Quillet.ModeMemoryError"; }
    int code() const { return status; }
    // "status -26275", or the detail: "g-dbus-error-quark 2: ...".
    std::string describe() const;

    bool operator==(const ModeMemoryError&) const = default;
};

class ModeMemory {
public:
    virtual ~ModeMemory() = default;
    // The kept mode; none when nothing, or nothing we know, is kept.
    virtual Expected<std::optional<BreakMode>, ModeMemoryError> read() = 0;
    virtual Expected<Done, ModeMemoryError> write(BreakMode mode) = 0;
};

// A memory for tests and for runs that must not touch the keyring.
class InMemoryModeMemory final : public ModeMemory {
public:
    explicit InMemoryModeMemory(std::optional<BreakMode> mode = std::nullopt) : mode_(mode) {}
    Expected<std::optional<BreakMode>, ModeMemoryError> read() override;
    Expected<Done, ModeMemoryError> write(BreakMode mode) override;

private:
    // Calls come from the modes' worker thread.
    std::mutex mutex_;
    std::optional<BreakMode> mode_;
};

// The mode as the raw case name in one keyring item, found by service and
// account. Neither call ever unlocks the keyring: a read of a locked item fails,
// and a write stores only when the item does not already hold the mode, so a
// launch never raises an unlock prompt.
class KeychainModeMemory final : public ModeMemory {
public:
    static constexpr const char* kService = "com.quillet.app.mode";
    static constexpr const char* kAccount = "timer-mode";
    static constexpr const char* kLabel = "Quillet timer mode";
    // The keyring schema the item is stored under ("xdg:schema").
    static constexpr const char* kSchema = "com.quillet.app.Mode";

    // The store must outlive the memory.
    explicit KeychainModeMemory(SecretStore& store, std::string service = kService,
        std::string account = kAccount, std::filesystem::path fallbackFile = defaultFallbackFile());

    // "timer-mode" in the data folder, beside the timer's state. Anything but
    // a regular file there is never opened: it is set aside as "timer-mode.bad"
    // and read as an error.
    static std::filesystem::path defaultFallbackFile();

    const std::string& service() const { return service_; }
    const std::string& account() const { return account_; }
    const std::filesystem::path& fallbackFile() const { return fallbackFile_; }

    Expected<std::optional<BreakMode>, ModeMemoryError> read() override;
    Expected<Done, ModeMemoryError> write(BreakMode mode) override;

private:
    Expected<std::optional<BreakMode>, ModeMemoryError> readFile() const;
    Expected<Done, ModeMemoryError> writeFile(BreakMode mode) const;
    void noteFallback(const SecretStoreError& why) const;

    SecretStore& store_;
    std::string service_;
    std::string account_;
    std::filesystem::path fallbackFile_;
};

} // namespace quillet
