// Every user action, wherever it comes from (island, menus, settings, intro,
// the break cover's Esc key, the play-effect hot key), as one value that
// AppModel::perform carries out and logs.
#pragma once

#include <string>
#include <variant>

#include "core/companion.h"
#include "core/edition_action.h"
#include "core/enum_names.h"
#include "core/outline_look.h"
#include "core/screen_effect.h"

namespace quillet {

struct AppCommand {
    // Payload cases first, in this order; the names are the log's words.
    enum class Kind {
        chooseLine, // OutlineLook
        setLineOn, // bool
        chooseCompanion, // Companion
        setCompanionOn, // bool
        chooseScreenEffect, // ScreenEffect
        setScreenEffectOn, // bool
        previewScreenEffect, // ScreenEffect
        previewSimplerScreenEffect, // ScreenEffect
        askForScreenRecording, // ScreenEffect, or none for the random choice
        chooseChime, // chime identifier
        setChimeRandom, // bool
        previewChime, // chime identifier
        edition, // EditionAction
        start,
        pause,
        resume,
        skip,
        restart,
        stop,
        openSettings,
        openEffectsSettings,
        chooseRandomEffect,
        stopRandomEffect,
        previewRandomEffect,
        toggleShortcutEffect,
        previewWhileRunning,
        showWelcome,
        relaunch,
        playChime,
        stopChime,
        saveBreadcrumb,
        skipBreadcrumb,
        deleteAllStats,
        eraseAllData,
        quit,
    };
    static constexpr int kCount = 35;
    static constexpr int kWithPayload = 13;

    using Payload = std::variant<std::monostate, bool, OutlineLook, Companion, ScreenEffect, std::string, EditionAction>;

    Kind kind = Kind::start;
    Payload payload;

    static AppCommand chooseLine(OutlineLook look) { return {Kind::chooseLine, look}; }
    static AppCommand setLineOn(bool on) { return {Kind::setLineOn, on}; }
    static AppCommand chooseCompanion(Companion c) { return {Kind::chooseCompanion, c}; }
    static AppCommand setCompanionOn(bool on) { return {Kind::setCompanionOn, on}; }
    static AppCommand chooseScreenEffect(ScreenEffect e) { return {Kind::chooseScreenEffect, e}; }
    static AppCommand setScreenEffectOn(bool on) { return {Kind::setScreenEffectOn, on}; }
    static AppCommand previewScreenEffect(ScreenEffect e) { return {Kind::previewScreenEffect, e}; }
    static AppCommand previewSimplerScreenEffect(ScreenEffect e) { return {Kind::previewSimplerScreenEffect, e}; }
    static AppCommand askForScreenRecording(ScreenEffect e) { return {Kind::askForScreenRecording, e}; }
    // For the random choice: about every effect that needs the permission.
    static AppCommand askForScreenRecording() { return {Kind::askForScreenRecording, std::monostate {}}; }
    static AppCommand chooseChime(std::string id) { return {Kind::chooseChime, std::move(id)}; }
    static AppCommand setChimeRandom(bool on) { return {Kind::setChimeRandom, on}; }
    static AppCommand previewChime(std::string id) { return {Kind::previewChime, std::move(id)}; }
    static AppCommand edition(EditionAction action) { return {Kind::edition, action}; }
    // One of the 23 cases without a payload.
    static AppCommand plain(Kind kind) { return {kind, std::monostate {}}; }

    bool hasPayload() const { return !std::holds_alternative<std::monostate>(payload); }

    // The payload of its kind; the default when the command carries another.
    bool flag() const;
    std::string text() const;
    template <class T>
    T value() const
    {
        const T* v = std::get_if<T>(&payload);
        return v ? *v : T {};
    }

    // The log's words: the case name, with the payload in parentheses:
    // "start", "setLineOn(true)", "chooseScreenEffect(realRipple)"; a
    // payload case carrying none shows empty ones: "askForScreenRecording()".
    std::string description() const;

    bool operator==(const AppCommand&) const = default;
};

template <>
struct EnumNames<AppCommand::Kind> {
    using K = AppCommand::Kind;
    static constexpr std::array<std::pair<K, std::string_view>, 35> cases {{
        {K::chooseLine, "chooseLine"},
        {K::setLineOn, "setLineOn"},
        {K::chooseCompanion, "chooseCompanion"},
        {K::setCompanionOn, "setCompanionOn"},
        {K::chooseScreenEffect, "chooseScreenEffect"},
        {K::setScreenEffectOn, "setScreenEffectOn"},
        {K::previewScreenEffect, "previewScreenEffect"},
        {K::previewSimplerScreenEffect, "previewSimplerScreenEffect"},
        {K::askForScreenRecording, "askForScreenRecording"},
        {K::chooseChime, "chooseChime"},
        {K::setChimeRandom, "setChimeRandom"},
        {K::previewChime, "previewChime"},
        {K::edition, "edition"},
        {K::start, "start"},
        {K::pause, "pause"},
        {K::resume, "resume"},
        {K::skip, "skip"},
        {K::restart, "restart"},
        {K::stop, "stop"},
        {K::openSettings, "openSettings"},
        {K::openEffectsSettings, "openEffectsSettings"},
        {K::chooseRandomEffect, "chooseRandomEffect"},
        {K::stopRandomEffect, "stopRandomEffect"},
        {K::previewRandomEffect, "previewRandomEffect"},
        {K::toggleShortcutEffect, "toggleShortcutEffect"},
        {K::previewWhileRunning, "previewWhileRunning"},
        {K::showWelcome, "showWelcome"},
        {K::relaunch, "relaunch"},
        {K::playChime, "playChime"},
        {K::stopChime, "stopChime"},
        {K::saveBreadcrumb, "saveBreadcrumb"},
        {K::skipBreadcrumb, "skipBreadcrumb"},
        {K::deleteAllStats, "deleteAllStats"},
        {K::eraseAllData, "eraseAllData"},
        {K::quit, "quit"},
    }};
};

} // namespace quillet
