// The global play-effect hot key over the stored shortcut. It follows the
// setting, gives the key up while the recorder row records a new one, tells
// the row when the key could not be had, and turns presses into onPress.
// Main thread only.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "core/duration.h"
#include "core/focus_clock.h"
#include "platform/hot_keys.h"
#include "signals/hot_key.h"

namespace quillet {

class Preferences;

class PlayEffectShortcut : public QObject {
    Q_OBJECT

public:
    // Presses closer than this to the last accepted one are dropped.
    static constexpr Duration kPressGap = Duration::milliseconds(300);

    // `clock`: its monotonic instant spaces the presses, so setting the
    // wall clock back never silences the key; the steady clock when empty.
    PlayEffectShortcut(
        Preferences& preferences, HotKeys& hotKeys, FocusClockPtr clock = nullptr, QObject* parent = nullptr);

    // What an accepted press does.
    std::function<void()> onPress;

    // Once: holds the stored shortcut now and follows every change of it.
    void start();

    // Written by the recorder row: true while it records, so the combination
    // reaches it as ordinary key presses.
    bool isRecording() const { return recording_; }
    void setRecording(bool recording);
    // The stored shortcut could not be held: another program has it, the key
    // is on no key of this keyboard, or it lacks Control and Command. Always
    // false while recording or without a stored shortcut.
    bool isRefused() const { return refused_; }

    const HotKey& hotKey() const { return hotKey_; }

Q_SIGNALS:
    // isRecording or isRefused changed.
    void changed();

private:
    void sync();
    void pressed();
    void setRefused(bool refused);

    Preferences& preferences_;
    FocusClockPtr clock_;
    HotKey hotKey_;
    bool started_ = false;
    bool recording_ = false;
    bool refused_ = false;
    // Instant of the last accepted press; none before the first.
    std::optional<Duration> lastPress_;
};

} // namespace quillet
