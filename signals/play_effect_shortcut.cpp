#include "signals/play_effect_shortcut.h"

#include "app/preferences.h"
#include "platform/log.h"

namespace quillet {

PlayEffectShortcut::PlayEffectShortcut(Preferences& preferences, HotKeys& hotKeys, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , hotKey_(hotKeys, HotKey::kPlayEffectId, "Play effect")
{
    hotKey_.onPress = [this] {
        if (onPress)
            onPress();
    };
}

void PlayEffectShortcut::start()
{
    if (started_)
        return;
    started_ = true;
    connect(&preferences_, &Preferences::settingChanged, this, [this](Setting setting) {
        if (setting == Setting::playEffectShortcut)
            follow();
    });
    follow();
}

void PlayEffectShortcut::follow()
{
    const auto shortcut = preferences_.playEffectShortcut();
    qCDebug(Log::app()).noquote() << QStringLiteral("Play-effect shortcut: %1")
                                         .arg(shortcut ? QString::fromStdString(shortcut->text()) : QStringLiteral("none"));
    if (!shortcut) {
        hotKey_.unregister();
        return;
    }
    hotKey_.registerKey(shortcut->keyCode, shortcut->modifiers.rawValue);
}

} // namespace quillet
