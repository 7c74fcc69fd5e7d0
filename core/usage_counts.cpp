/*
 * Gives usage settings, context and daily counts two outward forms: flat properties for a report,
 * and JSON for keeping. The stored() and fromStored() pairs must agree on every key, while the
 * report uses names of its own. Reading back is all or nothing: a required value that is missing
 * or of the wrong type yields none, not a partly filled record. Daily counts carry optional
 * settings, which they nest when stored but merge into the same flat level when reported.
 */
#include "core/usage_counts.h"

#include <cmath>

#include "core/screen_effect.h"
#include "core/usage_text.h"

namespace quillet {

namespace {

// Reads an enum stored by its word. The type is tested first because get() throws on a mismatch; a
// missing key, like a value that is not a string, gives none.
template <class E>
std::optional<E> wordFrom(const nlohmann::json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return fromString<E>(it->template get<std::string>());
}

// Only a JSON true or false counts; 0 and 1 are not taken as flags.
std::optional<bool> flagFrom(const nlohmann::json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

std::optional<std::int64_t> wholeFrom(const nlohmann::json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end())
        return std::nullopt;
    return usageWholeFromJson(*it);
}

} // namespace

// The effect is free text in the settings, so a word that is not known goes out as "other".
// stored() keeps the text as it is.
UsageProperties UsageSettings::reportProperties() const
{
    return {
        {"mode", usageWord(std::string(toString(mode)))},
        {"work_minutes", usageWhole(workMinutes)},
        {"break_minutes", usageWhole(breakMinutes)},
        {"effect", usageWord(isKnownUsageEffectWord(effect) ? effect : "other")},
        {"smart_pause", usageFlag(smartPause)},
        {"auto_start", usageFlag(autoStart)},
        {"open_at_login", usageFlag(openAtLogin)},
        {"sound", usageFlag(sound)},
        {"notch_line", usageFlag(notchLine)},
        {"companion", usageFlag(companion)},
        {"screen_recording", usageWord(std::string(toString(screenRecording)))},
    };
}

nlohmann::ordered_json UsageSettings::stored() const
{
    nlohmann::ordered_json out;
    out["mode"] = toString(mode);
    out["workMinutes"] = workMinutes;
    out["breakMinutes"] = breakMinutes;
    out["effect"] = effect;
    out["smartPause"] = smartPause;
    out["autoStart"] = autoStart;
    out["openAtLogin"] = openAtLogin;
    out["sound"] = sound;
    out["notchLine"] = notchLine;
    out["companion"] = companion;
    out["screenRecording"] = toString(screenRecording);
    return out;
}

std::optional<UsageSettings> UsageSettings::fromStored(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto mode = wordFrom<UsageMode>(json, "mode");
    const auto work = wholeFrom(json, "workMinutes");
    const auto rest = wholeFrom(json, "breakMinutes");
    const auto effect = json.find("effect");
    const auto smartPause = flagFrom(json, "smartPause");
    const auto autoStart = flagFrom(json, "autoStart");
    const auto openAtLogin = flagFrom(json, "openAtLogin");
    const auto sound = flagFrom(json, "sound");
    const auto notchLine = flagFrom(json, "notchLine");
    const auto companion = flagFrom(json, "companion");
    const auto recording = wordFrom<UsageRecording>(json, "screenRecording");
    // A key added to this test also turns away records stored before it existed. The effect needs
    // only to be a string; whether its word is known is decided when reporting.
    if (!mode || !work || !rest || effect == json.end() || !effect->is_string() || !smartPause || !autoStart
        || !openAtLogin || !sound || !notchLine || !companion || !recording)
        return std::nullopt;
    // The values are matched to the members by position, and six flags stand in a row, so a
    // swapped pair would still compile.
    return UsageSettings {*mode, *work, *rest, effect->get<std::string>(), *smartPause, *autoStart, *openAtLogin,
        *sound, *notchLine, *companion, *recording};
}

UsageProperties UsageContext::reportProperties() const
{
    UsageProperties out {
        {"$os", usageWord("Linux")},
        {"$os_version", usageWord(osVersion)},
        {"$app_version", usageWord(appVersion)},
        {"$app_build", usageWord(build)},
        {"$geoip_disable", usageFlag(true)},
        {"edition", usageWord("direct")},
        {"dev", usageFlag(dev)},
        {"notch", usageFlag(notch)},
        {"displays", usageWhole(displays)},
        {"language", usageWord(language)},
    };
    // The region is the one entry left out when empty; the others are sent whatever they hold.
    if (!region.empty())
        out.emplace("region", usageWord(region));
    return out;
}

// The five totals are reported even at 0. An effect appears only if it was counted at least once
// and its name is still a ScreenEffect, so a stored name that is no longer known is kept but not
// reported.
UsageProperties DailyCounts::reportProperties() const
{
    UsageProperties out {
        {"breaks_finished", usageWhole(breaksFinished)},
        {"breaks_esc", usageWhole(breaksEsc)},
        {"breaks_skipped", usageWhole(breaksSkipped)},
        {"focus_rounds", usageWhole(focusRounds)},
        {"effect_fallbacks", usageWhole(effectFallbacks)},
    };
    for (const auto& [name, count] : effects)
        if (count >= 1 && fromString<ScreenEffect>(name))
            out.emplace("played_" + name, usageWhole(count));
    if (settings)
        out.merge(settings->reportProperties()); // names already there stay
    return out;
}

nlohmann::ordered_json DailyCounts::stored() const
{
    nlohmann::ordered_json out;
    out["began"] = began.sinceReference;
    out["breaksFinished"] = breaksFinished;
    out["breaksEsc"] = breaksEsc;
    out["breaksSkipped"] = breaksSkipped;
    out["focusRounds"] = focusRounds;
    out["effectFallbacks"] = effectFallbacks;
    // Made an object explicitly because a default JSON value is null, which fromStored() would
    // refuse on a day without effects.
    nlohmann::ordered_json played = nlohmann::ordered_json::object();
    for (const auto& [name, count] : effects)
        played[name] = count;
    out["effects"] = played;
    // Without settings the key is left out, not written as null: fromStored() takes a missing key
    // as none but refuses a null.
    if (settings)
        out["settings"] = settings->stored();
    return out;
}

std::optional<DailyCounts> DailyCounts::fromStored(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto began = json.find("began");
    if (began == json.end() || !began->is_number() || !std::isfinite(began->get<double>()))
        return std::nullopt;
    DailyCounts out;
    out.began = WallDate {began->get<double>()};
    struct Field {
        const char* key;
        std::int64_t* into;
    };
    // Each entry pairs a key with the member it fills, so the loop writes straight into out. A new
    // count needs an entry here and a line in stored(); with only the entry here, reading back
    // would fail.
    for (const Field& f : {Field {"breaksFinished", &out.breaksFinished}, Field {"breaksEsc", &out.breaksEsc},
             Field {"breaksSkipped", &out.breaksSkipped}, Field {"focusRounds", &out.focusRounds},
             Field {"effectFallbacks", &out.effectFallbacks}}) {
        const auto value = wholeFrom(json, f.key);
        if (!value)
            return std::nullopt;
        *f.into = *value;
    }
    const auto effects = json.find("effects");
    if (effects == json.end() || !effects->is_object())
        return std::nullopt;
    // Names are not checked here, only their counts; one unreadable count refuses the whole
    // record.
    for (const auto& [name, count] : effects->items()) {
        const auto value = usageWholeFromJson(count);
        if (!value)
            return std::nullopt;
        out.effects.emplace(name, *value);
    }
    // Absent settings are fine, but settings that are present and damaged refuse the counts as
    // well.
    if (const auto settings = json.find("settings"); settings != json.end()) {
        out.settings = UsageSettings::fromStored(*settings);
        if (!out.settings)
            return std::nullopt;
    }
    return out;
}

} // namespace quillet
