// The user's settings declared once, as data: key, kind, default and bounds.
// Preferences reads, clamps, writes and resets through this table, and the
// settings search lists it, so they cannot drift apart. Keys and stored case
// names are part of the settings file; never rename one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/enum_names.h"
#include "core/focus_plan.h"

namespace quillet {

// Every setting, in declaration order.
enum class Setting {
    showInMenuBar,
    hideInFullScreen,
    pillHiding,
    hideFromCapture,
    focusMinutes,
    breakMinutes,
    longBreakMinutes,
    autoStartNext,
    breadcrumb,
    dailyTarget,
    panelLook,
    focusLine,
    focusLineOn,
    companion,
    companionOn,
    screenEffectOn,
    screenEffect,
    screenEffectRandom,
    randomEffectBag,
    lastRandomEffect,
    playEffectShortcut,
    soundEnabled,
    chimeSound,
    chimeRandom,
    chimeBag,
    lastChime,
    smartPause,
    awayCountsAsBreak,
    awayMinutes,
    lastSettingsPane,
    askedForScreenRecording,
    welcomeSeen,
};

inline constexpr std::size_t kSettingCount = 32;

enum class SettingKind {
    boolean, // stored as a boolean
    integer, // stored as an integer, clamped to its bounds on every read and write
    choice, // one case name
    choiceList, // an array of case names
    optionalChoice, // one case name; none removes the key
    shortcut, // "none", or "<key code>:<modifiers>"
    text,
    textList,
    optionalText, // none removes the key
};

struct SettingInfo {
    Setting setting;
    std::string_view key;
    SettingKind kind;
    std::int64_t number = 0; // default of a boolean (0 or 1) or an integer
    ClosedRange bounds {0, 0}; // integers only
    std::string_view text {}; // default of a choice, text or shortcut, in stored form
    bool (*namesCase)(std::string_view) = nullptr; // the choice kinds: does a text name a case
    bool resettable = true;
};

template <NamedEnum E>
bool namesCaseOf(std::string_view text)
{
    return fromString<E>(text).has_value();
}

// The whole table, indexed by Setting.
std::span<const SettingInfo, kSettingCount> preferenceKeys();
const SettingInfo& settingInfo(Setting setting);

// The order in which reset() assigns the resettable settings.
std::span<const Setting> resetOrder();

// Keys of earlier versions, deleted at every start, in this order.
std::span<const std::string_view> staleKeys();

namespace LegacyKey {
inline constexpr std::string_view autoHide = "autoHide";
inline constexpr std::string_view afterFocusStyle = "afterFocusStyle";
} // namespace LegacyKey

} // namespace quillet
