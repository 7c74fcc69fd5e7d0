// The program's own facts and build settings: version, usage endpoint and
// key, update feed. Built in from the build settings; the JSON file named by
// QUILLET_INFO_FILE replaces them as a whole, so testers can point a built
// program at a server of their own.
#pragma once

#include <optional>
#include <string>

namespace quillet {

struct AppInfo {
    std::string shortVersion;
    std::string build;
    std::string usageHost; // "https://host[:port]"
    std::string usageKey;
    // As written, untrimmed.
    std::optional<std::string> updateFeed;
    std::optional<std::string> updatePublicKey;
    // PEM certificates trusted for our own requests besides the system's.
    std::string extraCaFile;

    bool operator==(const AppInfo&) const = default;

    // The override when QUILLET_INFO_FILE is set, else the built-in one. An
    // override that cannot be read counts as empty and is logged.
    static AppInfo current();
    static AppInfo builtIn();
    // None for anything but a JSON object; missing or non-text keys are empty.
    static std::optional<AppInfo> fromJson(const std::string& text);
};

} // namespace quillet
