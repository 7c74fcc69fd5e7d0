// The user's settings: one observable object over the defaults store, confined
// to the main thread. Every assignment writes its key and syncs the store at
// once, even when the value is unchanged; observers hear only real changes.
// A store that cannot be written is logged once and the values live on here.
// Integers are clamped on every read and write; enumerations are stored as
// their case names.
#pragma once

#include <QObject>
#include <QSettings>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "preferences/preference_keys.h"
#include "core/companion.h"
#include "core/effect_shortcut.h"
#include "core/outline_look.h"
#include "core/screen_effect.h"

namespace quillet {

class Preferences : public QObject {
    Q_OBJECT

public:
    // Reads every setting from `defaults`, which must outlive this object, runs
    // the migrations and deletes the keys of earlier versions.
    explicit Preferences(QSettings& defaults, QObject* parent = nullptr);

    // The standard store: an INI file at $XDG_CONFIG_HOME/Quillet/Quillet.conf,
    // keys under [General]. Shared with the other stores of the program.
    static QString standardDefaultsPath();
    static std::unique_ptr<QSettings> openStandardDefaults();
    // An INI store that holds nothing it could not read: a file that does not
    // parse, is not a regular file or is over kMaxDefaultsSize is logged and
    // set aside ("Quillet.bad.conf" for "Quillet.conf") before the store is
    // made, so none of it is merged into the file written next. When even
    // that fails, the store keeps its values in memory only.
    static std::unique_ptr<QSettings> openDefaults(const QString& path);
    // A real settings file is a few kilobytes.
    static constexpr std::uintmax_t kMaxDefaultsSize = 1 << 20;

    QSettings& defaults() const { return defaults_; }

    bool showInMenuBar() const { return flag(Setting::showInMenuBar); }
    void setShowInMenuBar(bool value) { assign(Setting::showInMenuBar, value); }
    bool hideInFullScreen() const { return flag(Setting::hideInFullScreen); }
    void setHideInFullScreen(bool value) { assign(Setting::hideInFullScreen, value); }
    PillHiding pillHiding() const { return choice<PillHiding>(Setting::pillHiding); }
    void setPillHiding(PillHiding value) { assignChoice(Setting::pillHiding, value); }
    bool hideFromCapture() const { return flag(Setting::hideFromCapture); }
    void setHideFromCapture(bool value) { assign(Setting::hideFromCapture, value); }

    int focusMinutes() const { return number(Setting::focusMinutes); }
    void setFocusMinutes(std::int64_t value) { assign(Setting::focusMinutes, value); }
    int breakMinutes() const { return number(Setting::breakMinutes); }
    void setBreakMinutes(std::int64_t value) { assign(Setting::breakMinutes, value); }
    int longBreakMinutes() const { return number(Setting::longBreakMinutes); }
    void setLongBreakMinutes(std::int64_t value) { assign(Setting::longBreakMinutes, value); }
    bool autoStartNext() const { return flag(Setting::autoStartNext); }
    void setAutoStartNext(bool value) { assign(Setting::autoStartNext, value); }
    bool breadcrumb() const { return flag(Setting::breadcrumb); }
    void setBreadcrumb(bool value) { assign(Setting::breadcrumb, value); }
    int dailyTarget() const { return number(Setting::dailyTarget); }
    void setDailyTarget(std::int64_t value) { assign(Setting::dailyTarget, value); }

    PanelLook panelLook() const { return choice<PanelLook>(Setting::panelLook); }
    void setPanelLook(PanelLook value) { assignChoice(Setting::panelLook, value); }
    OutlineLook focusLine() const { return choice<OutlineLook>(Setting::focusLine); }
    void setFocusLine(OutlineLook value) { assignChoice(Setting::focusLine, value); }
    bool focusLineOn() const { return flag(Setting::focusLineOn); }
    void setFocusLineOn(bool value) { assign(Setting::focusLineOn, value); }
    quillet::Companion companion() const { return choice<quillet::Companion>(Setting::companion); }
    void setCompanion(quillet::Companion value) { assignChoice(Setting::companion, value); }
    bool companionOn() const { return flag(Setting::companionOn); }
    void setCompanionOn(bool value) { assign(Setting::companionOn, value); }

    bool screenEffectOn() const { return flag(Setting::screenEffectOn); }
    void setScreenEffectOn(bool value) { assign(Setting::screenEffectOn, value); }
    ScreenEffect screenEffect() const { return choice<ScreenEffect>(Setting::screenEffect); }
    void setScreenEffect(ScreenEffect value) { assignChoice(Setting::screenEffect, value); }
    bool screenEffectRandom() const { return flag(Setting::screenEffectRandom); }
    void setScreenEffectRandom(bool value) { assign(Setting::screenEffectRandom, value); }
    // The effects still to come in the current shuffled cycle; the next draw takes the first.
    std::vector<ScreenEffect> randomEffectBag() const;
    void setRandomEffectBag(const std::vector<ScreenEffect>& value);
    std::optional<ScreenEffect> lastRandomEffect() const;
    void setLastRandomEffect(std::optional<ScreenEffect> value);
    std::optional<EffectShortcut> playEffectShortcut() const;
    void setPlayEffectShortcut(std::optional<EffectShortcut> value);

    bool soundEnabled() const { return flag(Setting::soundEnabled); }
    void setSoundEnabled(bool value) { assign(Setting::soundEnabled, value); }
    // A chime identifier; written as given, checked against the catalog only at start.
    std::string chimeSound() const { return text(Setting::chimeSound); }
    void setChimeSound(const std::string& value) { assign(Setting::chimeSound, value); }
    bool chimeRandom() const { return flag(Setting::chimeRandom); }
    void setChimeRandom(bool value) { assign(Setting::chimeRandom, value); }
    std::vector<std::string> chimeBag() const { return std::get<std::vector<std::string>>(value(Setting::chimeBag)); }
    void setChimeBag(const std::vector<std::string>& value) { assign(Setting::chimeBag, value); }
    std::optional<std::string> lastChime() const { return optionalText(Setting::lastChime); }
    void setLastChime(const std::optional<std::string>& value) { assign(Setting::lastChime, value); }

    bool smartPause() const { return flag(Setting::smartPause); }
    void setSmartPause(bool value) { assign(Setting::smartPause, value); }
    bool awayCountsAsBreak() const { return flag(Setting::awayCountsAsBreak); }
    void setAwayCountsAsBreak(bool value) { assign(Setting::awayCountsAsBreak, value); }
    int awayMinutes() const { return number(Setting::awayMinutes); }
    void setAwayMinutes(std::int64_t value) { assign(Setting::awayMinutes, value); }

    std::string lastSettingsPane() const { return text(Setting::lastSettingsPane); }
    void setLastSettingsPane(const std::string& value) { assign(Setting::lastSettingsPane, value); }
    bool askedForScreenRecording() const { return flag(Setting::askedForScreenRecording); }
    void setAskedForScreenRecording(bool value) { assign(Setting::askedForScreenRecording, value); }
    bool welcomeSeen() const { return flag(Setting::welcomeSeen); }
    void setWelcomeSeen(bool value) { assign(Setting::welcomeSeen, value); }

    // Every resettable setting back to its default, each written; the pane, the
    // Screen Recording ask and the welcome stay.
    void reset();

    // The effect after a focus: none when effects are off; otherwise an inner
    // none for a random pick, else the chosen effect.
    std::optional<std::optional<ScreenEffect>> afterFocusEffect() const;
    // The fixed chime: none when chimes are random; otherwise the chosen sound
    // when the catalog has it, else the default one, else the catalog's first.
    std::optional<std::string> chosenChime() const;

signals:
    void settingChanged(quillet::Setting setting);
    void changed();

private:
    // One alternative per kind of setting: boolean; integer; choice and text;
    // the lists; the optional choice and text; the shortcut.
    using Value = std::variant<bool, std::int64_t, std::string, std::vector<std::string>,
        std::optional<std::string>, std::optional<EffectShortcut>>;

    const Value& value(Setting s) const { return values_[std::size_t(s)]; }
    bool flag(Setting s) const { return std::get<bool>(value(s)); }
    int number(Setting s) const { return int(std::get<std::int64_t>(value(s))); }
    std::string text(Setting s) const { return std::get<std::string>(value(s)); }
    std::optional<std::string> optionalText(Setting s) const { return std::get<std::optional<std::string>>(value(s)); }
    template <class E>
    E choice(Setting s) const
    {
        // A stored choice always names a case: reading and assigning see to it.
        return *fromString<E>(std::get<std::string>(value(s)));
    }

    void assign(Setting s, Value v);
    template <class E>
    void assignChoice(Setting s, E v) { assign(s, std::string(toString(v))); }

    static Value fallback(const SettingInfo& info);
    Value readStored(const SettingInfo& info) const;
    void writeStored(const SettingInfo& info, const Value& v);
    void load(Setting s) { values_[std::size_t(s)] = readStored(settingInfo(s)); }
    void put(Setting s, Value v);

    // Logs, once a run, that a sync could not write the store.
    void checkSaved();

    void loadPillHiding();
    void loadFirstRunChoice(Setting s, std::string firstRun);
    void loadScreenEffectOn();
    void loadChimeSound();

    QSettings& defaults_;
    std::array<Value, kSettingCount> values_;
    bool saveFailureLogged_ = false;
};

} // namespace quillet
