// How long each phase lasts and how the rounds go on.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/duration.h"
#include "core/expected.h"

namespace quillet {

struct ClosedRange {
    int lower;
    int upper;
    constexpr int clamp(int v) const { return v < lower ? lower : (v > upper ? upper : v); }
    constexpr bool contains(int v) const { return v >= lower && v <= upper; }
};

struct FocusPlan {
    struct Limits {
        static constexpr ClosedRange focusMinutes {5, 120};
        static constexpr ClosedRange shortBreakMinutes {1, 30};
        static constexpr ClosedRange longBreakMinutes {5, 60};
        static constexpr ClosedRange roundsPerLongBreak {2, 8};
    };

    struct TestMinutes {
        int focus = 0;
        int shortBreak = 0;
        int longBreak = 0;
        bool operator==(const TestMinutes&) const = default;
    };

    int focusMinutes = 25;
    int shortBreakMinutes = 5;
    int longBreakMinutes = 15;
    int roundsPerLongBreak = 4;
    bool autoStartNext = false;
    std::optional<Duration> testLength;
    std::optional<TestMinutes> testMinutes;
    bool holdsBreakAfterFocus = false;
    bool repeatsForever = false;
    Duration lead = Duration::seconds(5);

    // Clamps every number into its limits; the other fields take their defaults.
    FocusPlan(int focusMinutes, int shortBreakMinutes, int longBreakMinutes, int roundsPerLongBreak,
        bool autoStartNext);

    // 25 / 5 / 15 minutes, 4 rounds, no auto-start.
    static const FocusPlan& standard();

    Duration focusLength() const;
    Duration shortBreakLength() const;
    Duration longBreakLength() const;

    // True exactly when the engine starts a break by itself after a completed focus.
    bool autoStartsBreak() const { return repeatsForever || (autoStartNext && !holdsBreakAfterFocus); }

    bool operator==(const FocusPlan&) const = default;

    // Stored form: the five keys "focusMinutes", "shortBreakMinutes",
    // "longBreakMinutes", "roundsPerLongBreak", "autoStartNext", all required.
    nlohmann::json toJson() const;
    static Expected<FocusPlan, std::string> fromJson(const nlohmann::json& json);
};

} // namespace quillet
