// The global play-effect hot key over the stored shortcut.
#pragma once

#include <QObject>

#include <functional>

#include "platform/hot_keys.h"
#include "signals/hot_key.h"

namespace quillet {

class Preferences;

class PlayEffectShortcut : public QObject {
    Q_OBJECT

public:
    PlayEffectShortcut(Preferences& preferences, HotKeys& hotKeys, QObject* parent = nullptr);

    std::function<void()> onPress;

    // Once: registers the stored shortcut and registers again whenever it
    // changes; a shortcut set to none unregisters.
    void start();

    const HotKey& hotKey() const { return hotKey_; }

private:
    void follow();

    Preferences& preferences_;
    HotKey hotKey_;
    bool started_ = false;
};

} // namespace quillet
