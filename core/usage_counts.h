// The day's counters, the settings snapshot and the facts about the program
// and the machine, each with the report properties it contributes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/usage_value.h"
#include "core/usage_words.h"
#include "core/wall_date.h"

namespace quillet {

struct UsageSettings {
    UsageMode mode = UsageMode::notChosen;
    std::int64_t workMinutes = 0;
    std::int64_t breakMinutes = 0;
    std::string effect;
    bool smartPause = false;
    bool autoStart = false;
    bool openAtLogin = false;
    bool sound = false;
    bool notchLine = false;
    bool companion = false;
    UsageRecording screenRecording = UsageRecording::notAsked;

    bool operator==(const UsageSettings&) const = default;

    UsageProperties reportProperties() const;
    nlohmann::ordered_json stored() const;
    static std::optional<UsageSettings> fromStored(const nlohmann::json& json);
};

struct UsageContext {
    std::string appVersion;
    std::string build;
    std::string osVersion;
    bool notch = false;
    std::int64_t displays = 0;
    std::string language;
    std::string region;
    bool dev = false;

    bool operator==(const UsageContext&) const = default;

    // The super-properties sent with every event.
    UsageProperties reportProperties() const;
};

struct DailyCounts {
    WallDate began;
    std::int64_t breaksFinished = 0;
    std::int64_t breaksEsc = 0;
    std::int64_t breaksSkipped = 0;
    std::int64_t focusRounds = 0;
    std::int64_t effectFallbacks = 0;
    std::map<std::string, std::int64_t> effects;
    std::optional<UsageSettings> settings;

    bool operator==(const DailyCounts&) const = default;

    UsageProperties reportProperties() const;
    nlohmann::ordered_json stored() const;
    // None when a key other than "settings" is missing or of the wrong kind.
    static std::optional<DailyCounts> fromStored(const nlohmann::json& json);
};

} // namespace quillet
