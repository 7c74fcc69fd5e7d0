/*
 * Keeps the user's settings in memory and in an INI store, both driven by the table of preference
 * keys. openDefaults checks the file before QSettings may touch it, sets a damaged one aside and
 * falls back to a store without a file. The constructor fills `values_` from that store and
 * carries older keys over. Later changes go through `assign`, which writes, syncs, reports a
 * failed save once and then signals a changed value; `put` is the silent way used while loading.
 */
#include "preferences/preferences.h"

#include "preferences/preference_values.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <limits>

#include "core/chime_sound.h"
#include "platform/log.h"
#include "platform/stored_file.h"

namespace quillet {

namespace {

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString keyOf(const SettingInfo& info) { return qtext(info.key); }


std::optional<bool> storedBool(const QSettings& store, const QString& key) { return StoredValue::boolean(store, key); }
std::optional<std::int64_t> storedInt(const QSettings& store, const QString& key) { return StoredValue::integer(store, key); }
std::optional<std::string> storedText(const QSettings& store, const QString& key) { return StoredValue::text(store, key); }
std::vector<std::string> storedList(const QSettings& store, const QString& key) { return StoredValue::list(store, key); }

// Uses the file name encoding of QFile, so the checks made here look at the same file that Qt
// opens.
std::filesystem::path localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

void logUnreadable(const std::string& why)
{
    qCWarning(Log::persistence()).noquote()
        << QStringLiteral("Settings could not be read (%1); starting from defaults").arg(Log::qstr(why));
}

// Frees the path so that a new store can start there. When the move fails the file is deleted
// instead, since a damaged regular file left in place would pass safeToRead and be parsed after
// all. A failed delete goes unreported; openDefaults looks at the path again afterwards.
void setAside(const std::filesystem::path& file)
{
    const std::error_code error = StoredFile::moveAside(file, StoredFile::setAsideUrl(file));
    if (!error)
        return;
    qCWarning(Log::persistence()).noquote()
        << QStringLiteral("Could not set the settings aside: %1").arg(Log::qstr(StoredFile::describe(error.value())));
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

// What QSettings writes is UTF-8 text without control characters. Random
// bytes often pass its own parser and come back as odd keys.
bool isIniText(const std::string& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        return false;
    // Line ends and tabs are the only characters below 0x20 let through.
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t') || c.unicode() == 0x7f;
    });
}

// QSettings reads its file whole as it is made, and waits for good on a FIFO.
bool safeToRead(const std::filesystem::path& file)
{
    const auto state = StoredFile::look(file, Preferences::kMaxDefaultsSize).state;
    // A missing file is fine: QSettings starts empty and creates it when it first saves.
    return state == StoredFile::State::missing || state == StoredFile::State::regular;
}

std::unique_ptr<QSettings> parsed(const QString& path)
{
    auto store = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Sections are parsed, and their errors found, on first use.
    store->allKeys();
    return store;
}

// No file at all: every sync fails (and says so), the values stay in memory.
std::unique_ptr<QSettings> memoryOnly() { return std::make_unique<QSettings>(QString(), QSettings::IniFormat); }

QStringList toQStringList(const std::vector<std::string>& list)
{
    QStringList out;
    for (const auto& s : list)
        out.push_back(QString::fromStdString(s));
    return out;
}

} // namespace

// Loads without sending signals. The store is used by reference and has to outlive this object.
// The order of the steps matters where older keys are involved, and all writes made on the way
// reach the file in one sync at the end.
Preferences::Preferences(QSettings& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
    // Gives each slot the variant alternative of its kind first, so std::get on a slot is valid
    // even where a loader below leaves the default in place.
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
    // welcomeSeen comes from the store because its slot holds just the default until the end of
    // the constructor. The choice is written at once: a new user gets "quillet" now, and without
    // the write would get "noodles" at the next start after the welcome.
    loadFirstRunChoice(S::companion, welcomed ? "noodles" : "quillet");
    // A stored answer wins. Without one, a welcomed user gets false and a new user true, and that
    // is written for the same reason as the companion itself.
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

    // Has to come after loadScreenEffectOn, which reads afterFocusStyle, one of these keys.
    // autoHide is not among them; loadPillHiding removes it once it has been carried over.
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

    // Sends the carried-over values and the removals to the file. The status is worth checking
    // only after the sync, which is where a failed write shows.
    defaults_.sync();
    checkSaved();
}

QString Preferences::standardDefaultsPath()
{
    // Named by hand: an INI store opened by organisation and application name
    // would end in ".ini" here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillet/Quillet.conf");
}

std::unique_ptr<QSettings> Preferences::openStandardDefaults() { return openDefaults(standardDefaultsPath()); }

// Tries the file at most twice and then settles for memory, so the caller gets a usable store in
// every case. For a damaged Quillet.conf the bytes fail the check, the file becomes
// Quillet.bad.conf, the path is then missing and an empty store is opened there.
std::unique_ptr<QSettings> Preferences::openDefaults(const QString& path)
{
    const auto file = localPath(path);
    // Read before QSettings reads anything: a 50 MB file would take seconds
    // to parse, a FIFO for ever.
    const auto contents = StoredFile::read(file, kMaxDefaultsSize);
    // Empty for a missing file as well as for a regular one, so a first start logs nothing and
    // moves nothing.
    std::string problem = contents.problem;
    if (contents.state == StoredFile::State::regular && !isIniText(contents.bytes))
        problem = "the file does not parse";
    if (!problem.empty()) {
        logUnreadable(problem);
        setAside(file);
    }
    // Setting aside can fail, and the entry left behind may be one that QSettings would hang on or
    // take long to parse.
    if (!safeToRead(file))
        return memoryOnly();

    auto store = parsed(path);
    if (store->status() == QSettings::NoError)
        return store;
    // What QSettings made of a damaged file would be written back as keys.
    logUnreadable(store->status() == QSettings::FormatError ? "the file does not parse" : "the file cannot be read");
    // Destroyed before the move, so the store of the damaged file cannot write to the path
    // afterwards.
    store.reset();
    setAside(file);
    if (!safeToRead(file))
        return memoryOnly();
    store = parsed(path);
    return store->status() == QSettings::NoError ? std::move(store) : memoryOnly();
}

// Called after each sync. Only an access error counts as a failed save; a format error concerns
// reading and is dealt with in openDefaults.
void Preferences::checkSaved()
{
    // The status stays at the first error it met, so once is all it can say.
    if (saveFailureLogged_ || defaults_.status() != QSettings::AccessError)
        return;
    saveFailureLogged_ = true;
    std::string why = "the file cannot be written";
    // A store without a file has no name and keeps the general words.
    if (const QString name = defaults_.fileName(); !name.isEmpty()) {
        const auto look = StoredFile::look(localPath(name), kMaxDefaultsSize);
        // With error 0 the entry itself is the obstacle, such as a folder or a broken link, and
        // its words say more than the general ones.
        if (look.state == StoredFile::State::unreadable && look.error == 0)
            why = look.problem;
    }
    qCWarning(Log::persistence()).noquote()
        << QStringLiteral("Settings could not be saved (%1); this run keeps them in memory").arg(Log::qstr(why));
}

// A valid pillHiding wins over the older autoHide. Otherwise autoHide true becomes `hidden` and
// false becomes `show`, stored under the new key. The old key goes in both cases, so the
// carry-over happens once.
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

// Any stored text counts as a choice already made, even one that names no case, and is not
// overwritten. Only a key without text gets `firstRun`, in memory and in the store.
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
    // A view into `stored`, which has to stay alive until the resolve call is done.
    const auto id = stored ? std::optional<std::string_view>(*stored) : std::nullopt;
    // Not written back: the store keeps an unknown identifier until the next assignment.
    values_[std::size_t(Setting::chimeSound)] = ChimeSound::resolve(id).id;
}

// Each kind has to return the same variant alternative that readStored and writeStored use for it,
// or a later std::get throws. Lists and optional values start empty whatever the row's text says.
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
    // Reached only by a kind outside the enum.
    return false;
}

// Gives the stored value if it fits its kind, otherwise the default, and leaves the store as it
// is. With bounds 1 to 16 and default 8, a dailyTarget of 40 reads as 16 and one of "abc" as 8.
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
        // Drops just the names that match no case; the others keep their order.
        std::erase_if(list, [&](const std::string& t) { return !info.namesCase(t); });
        return list;
    }
    case SettingKind::textList: return storedList(defaults_, key);
    case SettingKind::optionalChoice:
        if (auto t = storedText(defaults_, key); t && info.namesCase(*t))
            return std::optional<std::string>(std::move(*t));
        // An unknown name reads as none here, not as the row's default.
        return std::optional<std::string> {};
    case SettingKind::optionalText: return storedText(defaults_, key);
    case SettingKind::shortcut:
        if (const auto t = storedText(defaults_, key)) {
            // "none" means the user removed the shortcut. A missing key or a text that does not
            // parse gives the default shortcut instead, so the two must stay distinct.
            if (*t == "none")
                return std::optional<EffectShortcut> {};
            if (const auto parsed = EffectShortcut::parse(*t))
                return parsed;
        }
        break;
    }
    return fallback(info);
}

// `v` must hold the alternative that belongs to the kind, since std::get throws on another.
// Changes the store only; syncing is left to the caller.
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
        // Unlike the optional kinds, no shortcut is written as a word: removing the key would
        // bring the default back at the next start.
        defaults_.setValue(key, shortcut ? QString::fromStdString(shortcut->text()) : QStringLiteral("none"));
        break;
    }
    }
}

// For use while loading: no clamping, no sync and no signals. The value is written before it is
// moved into its slot, as it is empty afterwards.
void Preferences::put(Setting s, Value v)
{
    writeStored(settingInfo(s), v);
    values_[std::size_t(s)] = std::move(v);
}

// The one way in for changes after loading. Integers are clamped before anything else, so a
// dailyTarget of 40 is written, compared and kept as 16.
void Preferences::assign(Setting s, Value v)
{
    const auto& info = settingInfo(s);
    if (info.kind == SettingKind::integer)
        v = std::clamp<std::int64_t>(std::get<std::int64_t>(v), info.bounds.lower, info.bounds.upper);
    // Written even when the value in memory is the same, because the store may differ: it can lack
    // the key, or hold a number out of bounds or an unknown chime.
    writeStored(info, v);
    // Written at once, so a crash loses no setting.
    defaults_.sync();
    checkSaved();
    auto& current = values_[std::size_t(s)];
    if (current == v)
        return;
    // Kept before the signals go out, so a listener that reads the setting back sees the new
    // value. The signal naming the setting comes before the general one.
    current = std::move(v);
    emit settingChanged(s);
    emit changed();
}

std::vector<ScreenEffect> Preferences::randomEffectBag() const
{
    // Built afresh from the stored names on each call, in their order; a name without a case is
    // skipped.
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
    // None either when nothing is kept or when the kept name matches no effect.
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

// Goes through `assign` for each setting, so each is synced and signalled by itself and listeners
// can meet a state that is only partly reset. The table's defaults apply, not the first-run
// choices: a user who was given "noodles", switched off, ends up with "quillet", switched on.
// welcomeSeen keeps its value.
void Preferences::reset()
{
    for (const auto s : resetOrder())
        assign(s, fallback(settingInfo(s)));
}

// Has three answers: an empty outer optional when the effect is off, an outer one holding an empty
// inner one for a random effect, and both filled for the chosen effect. Callers must test the
// outer one first.
std::optional<std::optional<ScreenEffect>> Preferences::afterFocusEffect() const
{
    std::optional<std::optional<ScreenEffect>> out;
    if (!screenEffectOn())
        return out;
    // emplace without arguments fills the outer optional with an empty inner one; assigning
    // nullopt would empty the outer one and mean "off".
    if (screenEffectRandom())
        out.emplace(); // random
    else
        out.emplace(screenEffect());
    return out;
}

// None stands for a random chime. The identifier is resolved again on each call because `assign`
// does not check chime names.
std::optional<std::string> Preferences::chosenChime() const
{
    if (chimeRandom())
        return std::nullopt;
    return ChimeSound::resolve(chimeSound()).id;
}

} // namespace quillet
