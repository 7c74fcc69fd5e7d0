#include "preferences/preferences.h"

#include "preferences/preference_values.h"

#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <limits>

#include "core/chime_sound.h"

namespace quillet {

namespace {

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString keyOf(const SettingInfo& info) { return qtext(info.key); }


std::optional<bool> storedBool(const QSettings& store, const QString& key) { return StoredValue::boolean(store, key); }
std::optional<std::int64_t> storedInt(const QSettings& store, const QString& key) { return StoredValue::integer(store, key); }
std::optional<std::string> storedText(const QSettings& store, const QString& key) { return StoredValue::text(store, key); }
std::vector<std::string> storedList(const QSettings& store, const QString& key) { return StoredValue::list(store, key); }

QStringList toQStringList(const std::vector<std::string>& list)
{
    QStringList out;
    for (const auto& s : list)
        out.push_back(QString::fromStdString(s));
    return out;
}

} // namespace

Preferences::Preferences(QSettings& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
    for (const auto& info : preferenceKeys())
        values_[std::size_t(info.setting)] = fallback(info);

    using S = Setting;
    load(S::showInMenuBar);
    load(S::hideInFullScreen);
    loadPillHiding();
    load(S::hideFromCapture);
    load(S::focusMinutes);
    load(S::breakMinutes);
    load(S::longBreakMinutes);
    load(S::autoStartNext);
    load(S::breadcrumb);
    load(S::panelLook);
    load(S::dailyTarget);
    load(S::focusLine);
    load(S::focusLineOn);

    // A user of an earlier version who has seen the welcome keeps the quiet
    // look: noodles, switched off. A new user meets the mascot, switched on.
    const bool welcomed = storedBool(defaults_, keyOf(settingInfo(S::welcomeSeen))).value_or(false);
    loadFirstRunChoice(S::companion, welcomed ? "noodles" : "quillet");
    if (const auto on = storedBool(defaults_, keyOf(settingInfo(S::companionOn))))
        values_[std::size_t(S::companionOn)] = *on;
    else
        put(S::companionOn, !welcomed);
    loadFirstRunChoice(S::screenEffect, "snowfall");
    loadScreenEffectOn();

    load(S::screenEffectRandom);
    load(S::randomEffectBag);
    load(S::lastRandomEffect);
    load(S::playEffectShortcut);

    for (const auto key : staleKeys())
        defaults_.remove(qtext(key));

    load(S::soundEnabled);
    loadChimeSound();
    load(S::chimeRandom);
    load(S::chimeBag);
    load(S::lastChime);
    load(S::smartPause);
    load(S::awayCountsAsBreak);
    load(S::awayMinutes);
    load(S::lastSettingsPane);
    load(S::askedForScreenRecording);
    load(S::welcomeSeen);

    defaults_.sync();
}

QString Preferences::standardDefaultsPath()
{
    // Named by hand: an INI store opened by organisation and application name
    // would end in ".ini" here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillet/Quillet.conf");
}

std::unique_ptr<QSettings> Preferences::openStandardDefaults()
{
    return std::make_unique<QSettings>(standardDefaultsPath(), QSettings::IniFormat);
}

void Preferences::loadPillHiding()
{
    const auto& info = settingInfo(Setting::pillHiding);
    const QString autoHide = qtext(LegacyKey::autoHide);
    if (const auto stored = storedText(defaults_, keyOf(info)); stored && info.namesCase(*stored)) {
        values_[std::size_t(Setting::pillHiding)] = *stored;
        defaults_.remove(autoHide);
    } else if (const auto hide = storedBool(defaults_, autoHide)) {
        put(Setting::pillHiding, std::string(toString(*hide ? PillHiding::hidden : PillHiding::show)));
        defaults_.remove(autoHide);
    }
    // Otherwise the default, and a text naming no case stays in the store.
}

void Preferences::loadFirstRunChoice(Setting s, std::string firstRun)
{
    const auto& info = settingInfo(s);
    if (storedText(defaults_, keyOf(info)))
        load(s);
    else
        put(s, std::move(firstRun));
}

void Preferences::loadScreenEffectOn()
{
    // Versions that drew the effect in the notch only marked that with this style.
    if (storedText(defaults_, qtext(LegacyKey::afterFocusStyle)) == std::optional<std::string>("notch"))
        put(Setting::screenEffectOn, false);
    else
        load(Setting::screenEffectOn);
}

void Preferences::loadChimeSound()
{
    const auto stored = storedText(defaults_, keyOf(settingInfo(Setting::chimeSound)));
    const auto id = stored ? std::optional<std::string_view>(*stored) : std::nullopt;
    // Not written back: the store keeps an unknown identifier until the next assignment.
    values_[std::size_t(Setting::chimeSound)] = ChimeSound::resolve(id).id;
}

Preferences::Value Preferences::fallback(const SettingInfo& info)
{
    switch (info.kind) {
    case SettingKind::boolean: return info.number != 0;
    case SettingKind::integer: return info.number;
    case SettingKind::choice:
    case SettingKind::text: return std::string(info.text);
    case SettingKind::choiceList:
    case SettingKind::textList: return std::vector<std::string> {};
    case SettingKind::optionalChoice:
    case SettingKind::optionalText: return std::optional<std::string> {};
    case SettingKind::shortcut: return EffectShortcut::parse(info.text);
    }
    return false;
}

Preferences::Value Preferences::readStored(const SettingInfo& info) const
{
    const QString key = keyOf(info);
    switch (info.kind) {
    case SettingKind::boolean:
        if (const auto b = storedBool(defaults_, key))
            return *b;
        break;
    case SettingKind::integer:
        if (const auto n = storedInt(defaults_, key))
            return std::clamp<std::int64_t>(*n, info.bounds.lower, info.bounds.upper);
        break;
    case SettingKind::choice:
        if (const auto t = storedText(defaults_, key); t && info.namesCase(*t))
            return *t;
        break;
    case SettingKind::text:
        if (auto t = storedText(defaults_, key))
            return std::move(*t);
        break;
    case SettingKind::choiceList: {
        auto list = storedList(defaults_, key);
        std::erase_if(list, [&](const std::string& t) { return !info.namesCase(t); });
        return list;
    }
    case SettingKind::textList: return storedList(defaults_, key);
    case SettingKind::optionalChoice:
        if (auto t = storedText(defaults_, key); t && info.namesCase(*t))
            return std::optional<std::string>(std::move(*t));
        return std::optional<std::string> {};
    case SettingKind::optionalText: return storedText(defaults_, key);
    case SettingKind::shortcut:
        if (const auto t = storedText(defaults_, key)) {
            if (*t == "none")
                return std::optional<EffectShortcut> {};
            if (const auto parsed = EffectShortcut::parse(*t))
                return parsed;
        }
        break;
    }
    return fallback(info);
}

void Preferences::writeStored(const SettingInfo& info, const Value& v)
{
    const QString key = keyOf(info);
    switch (info.kind) {
    case SettingKind::boolean: defaults_.setValue(key, std::get<bool>(v)); break;
    case SettingKind::integer: defaults_.setValue(key, qlonglong(std::get<std::int64_t>(v))); break;
    case SettingKind::choice:
    case SettingKind::text: defaults_.setValue(key, QString::fromStdString(std::get<std::string>(v))); break;
    case SettingKind::choiceList:
    case SettingKind::textList: defaults_.setValue(key, toQStringList(std::get<std::vector<std::string>>(v))); break;
    case SettingKind::optionalChoice:
    case SettingKind::optionalText:
        if (const auto& t = std::get<std::optional<std::string>>(v))
            defaults_.setValue(key, QString::fromStdString(*t));
        else
            defaults_.remove(key);
        break;
    case SettingKind::shortcut: {
        const auto& shortcut = std::get<std::optional<EffectShortcut>>(v);
        defaults_.setValue(key, shortcut ? QString::fromStdString(shortcut->text()) : QStringLiteral("none"));
        break;
    }
    }
}

void Preferences::put(Setting s, Value v)
{
    writeStored(settingInfo(s), v);
    values_[std::size_t(s)] = std::move(v);
}

void Preferences::assign(Setting s, Value v)
{
    const auto& info = settingInfo(s);
    if (info.kind == SettingKind::integer)
        v = std::clamp<std::int64_t>(std::get<std::int64_t>(v), info.bounds.lower, info.bounds.upper);
    writeStored(info, v);
    // Written at once, so a crash loses no setting.
    defaults_.sync();
    auto& current = values_[std::size_t(s)];
    if (current == v)
        return;
    current = std::move(v);
    emit settingChanged(s);
    emit changed();
}

std::vector<ScreenEffect> Preferences::randomEffectBag() const
{
    std::vector<ScreenEffect> out;
    for (const auto& name : std::get<std::vector<std::string>>(value(Setting::randomEffectBag)))
        if (const auto effect = fromString<ScreenEffect>(name))
            out.push_back(*effect);
    return out;
}

void Preferences::setRandomEffectBag(const std::vector<ScreenEffect>& value)
{
    std::vector<std::string> names;
    for (const auto effect : value)
        names.emplace_back(toString(effect));
    assign(Setting::randomEffectBag, std::move(names));
}

std::optional<ScreenEffect> Preferences::lastRandomEffect() const
{
    const auto& name = std::get<std::optional<std::string>>(value(Setting::lastRandomEffect));
    return name ? fromString<ScreenEffect>(*name) : std::nullopt;
}

void Preferences::setLastRandomEffect(std::optional<ScreenEffect> value)
{
    assign(Setting::lastRandomEffect,
        value ? std::optional<std::string>(std::string(toString(*value))) : std::optional<std::string> {});
}

std::optional<EffectShortcut> Preferences::playEffectShortcut() const
{
    return std::get<std::optional<EffectShortcut>>(value(Setting::playEffectShortcut));
}

void Preferences::setPlayEffectShortcut(std::optional<EffectShortcut> value)
{
    assign(Setting::playEffectShortcut, value);
}

void Preferences::reset()
{
    for (const auto s : resetOrder())
        assign(s, fallback(settingInfo(s)));
}

std::optional<std::optional<ScreenEffect>> Preferences::afterFocusEffect() const
{
    std::optional<std::optional<ScreenEffect>> out;
    if (!screenEffectOn())
        return out;
    if (screenEffectRandom())
        out.emplace(); // random
    else
        out.emplace(screenEffect());
    return out;
}

std::optional<std::string> Preferences::chosenChime() const
{
    if (chimeRandom())
        return std::nullopt;
    return ChimeSound::resolve(chimeSound()).id;
}

} // namespace quillet
