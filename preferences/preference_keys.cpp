/*
 * Holds the table that gives each setting its key, kind, default and bounds, together with the
 * order of a reset and the keys to delete at start. Small constexpr builders fill in the fields a
 * kind needs, and static_asserts compare the table with the Setting enum and with the reset order
 * while compiling. A new setting needs an enumerator, a higher kSettingCount, a row at the same
 * position and, if it is resettable, a place in the reset order. The accessors hand out views of
 * static data, which stay valid for the whole run.
 */
#include "preferences/preference_keys.h"

#include "core/companion.h"
#include "core/outline_look.h"
#include "core/screen_effect.h"

namespace quillet {

namespace {

using K = SettingKind;
using S = Setting;

// A boolean keeps its default in the number field as 0 or 1; bounds and text play no part for it.
constexpr SettingInfo flag(S s, std::string_view key, bool fallback, bool resettable = true)
{
    return {s, key, K::boolean, fallback ? 1 : 0, {0, 0}, {}, nullptr, resettable};
}

// The fallback has to lie within the bounds, because it is used as it stands when the store has no
// number.
constexpr SettingInfo number(S s, std::string_view key, std::int64_t fallback, ClosedRange bounds)
{
    return {s, key, K::integer, fallback, bounds, {}, nullptr, true};
}

// Rows of the three choice kinds must pass `namesCase`: Preferences calls it without a null check
// when it reads them. For text and shortcut rows it stays null.
constexpr SettingInfo named(S s, std::string_view key, K kind, std::string_view fallback,
    bool (*namesCase)(std::string_view) = nullptr, bool resettable = true)
{
    return {s, key, kind, 0, {0, 0}, fallback, namesCase, resettable};
}

// The pomodoro defaults are those of the standard focus plan (checked by a test).
constexpr std::array<SettingInfo, kSettingCount> kTable {{
    flag(S::showInMenuBar, "showInMenuBar", true),
    flag(S::hideInFullScreen, "hideInFullScreen", false),
    named(S::pillHiding, "pillHiding", K::choice, "hidden", &namesCaseOf<PillHiding>),
    flag(S::hideFromCapture, "hideFromCapture", false),
    number(S::focusMinutes, "focusMinutes", 25, FocusPlan::Limits::focusMinutes),
    number(S::breakMinutes, "breakMinutes", 5, FocusPlan::Limits::shortBreakMinutes),
    number(S::longBreakMinutes, "longBreakMinutes", 15, FocusPlan::Limits::longBreakMinutes),
    flag(S::autoStartNext, "autoStartNext", false),
    flag(S::breadcrumb, "breadcrumb", false),
    number(S::dailyTarget, "dailyTarget", 8, {1, 16}),
    named(S::panelLook, "panelLook", K::choice, "smoked", &namesCaseOf<PanelLook>),
    named(S::focusLine, "focusLine", K::choice, "sapphire", &namesCaseOf<OutlineLook>),
    flag(S::focusLineOn, "focusLineOn", false),
    named(S::companion, "companion", K::choice, "quillet", &namesCaseOf<Companion>),
    flag(S::companionOn, "companionOn", true),
    // The key kept its name from the version that had only this effect.
    flag(S::screenEffectOn, "afterFocusOn", true),
    named(S::screenEffect, "screenEffect", K::choice, "snowfall", &namesCaseOf<ScreenEffect>),
    flag(S::screenEffectRandom, "screenEffectRandom", false),
    named(S::randomEffectBag, "randomEffectBag", K::choiceList, {}, &namesCaseOf<ScreenEffect>),
    named(S::lastRandomEffect, "lastRandomEffect", K::optionalChoice, {}, &namesCaseOf<ScreenEffect>),
    named(S::playEffectShortcut, "playEffectShortcut", K::shortcut, "14:11"),
    flag(S::soundEnabled, "soundEnabled", true),
    named(S::chimeSound, "chimeSound", K::text, "quillet"),
    flag(S::chimeRandom, "chimeRandom", false),
    named(S::chimeBag, "chimeBag", K::textList, {}),
    named(S::lastChime, "lastChime", K::optionalText, {}),
    flag(S::smartPause, "smartPause", true),
    flag(S::awayCountsAsBreak, "awayCountsAsBreak", true),
    number(S::awayMinutes, "awayMinutes", 3, {1, 60}),
    named(S::lastSettingsPane, "lastSettingsPane", K::text, "general", nullptr, false),
    flag(S::askedForScreenRecording, "askedForScreenRecording", false, false),
    flag(S::welcomeSeen, "welcomeSeen", false, false),
}};

// settingInfo finds a row by position alone, so a swapped row would give one setting the key and
// default of another. A row left out at the end fails too: the spare element has setting 0 at an
// index that is not 0.
constexpr bool indexedBySetting()
{
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (std::size_t(kTable[i].setting) != i)
            return false;
    return true;
}
static_assert(indexedBySetting());

// Each assignment of a reset sends its own signals, so this is also the order in which listeners
// hear of them. It is not the table's order: panelLook comes before dailyTarget here.
constexpr std::array kResetOrder {
    S::showInMenuBar, S::hideInFullScreen, S::pillHiding, S::hideFromCapture,
    S::focusMinutes, S::breakMinutes, S::longBreakMinutes, S::autoStartNext,
    S::breadcrumb, S::panelLook, S::dailyTarget,
    S::screenEffectOn, S::screenEffect, S::screenEffectRandom, S::randomEffectBag, S::lastRandomEffect,
    S::playEffectShortcut,
    S::focusLine, S::focusLineOn, S::companion, S::companionOn,
    S::soundEnabled, S::chimeSound, S::chimeRandom, S::chimeBag, S::lastChime,
    S::smartPause, S::awayCountsAsBreak, S::awayMinutes,
};

// Compares numbers only: 32 settings less the 3 marked as not resettable make 29, the length of
// the list above.
constexpr std::size_t resettableCount()
{
    std::size_t n = 0;
    for (const auto& info : kTable)
        n += info.resettable ? 1 : 0;
    return n;
}
static_assert(kResetOrder.size() == resettableCount());

// The array size has to match the names exactly. A spare element would be an empty key, and
// QSettings::remove with an empty key deletes everything in the current group. afterFocusStyle is
// still read once before this list is applied.
constexpr std::array<std::string_view, 20> kStaleKeys {
    "notchEffect", "duringEffectOn", "breakNotchEffect", "breakEffectOn", "afterFocusStyle",
    "afterFocusNotchEffect", "afterBreakStyle", "afterBreakOn", "afterBreakScreenEffect",
    "afterBreakNotchEffect", "finishStyle", "lastEffectsTab", "spillFirst", "softFinish",
    "lineOnBreak", "breakCompanion", "breakCompanionOn", "waitWhileTyping", "waitWhileVideo",
    "effectsEnabled",
};

} // namespace

std::span<const SettingInfo, kSettingCount> preferenceKeys() { return kTable; }

const SettingInfo& settingInfo(Setting setting) { return kTable[std::size_t(setting)]; }

std::span<const Setting> resetOrder() { return kResetOrder; }

std::span<const std::string_view> staleKeys() { return kStaleKeys; }

} // namespace quillet
