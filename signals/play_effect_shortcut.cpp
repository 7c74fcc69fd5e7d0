#include "signals/play_effect_shortcut.h"

#include <chrono>

#include "preferences/preferences.h"
#include "platform/log.h"

namespace quillet {

namespace {

class SteadyClock final : public FocusClock {
public:
    Duration now() const override
    {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return Duration::nanoseconds(ns.count());
    }
    WallDate date() const override { return {}; }
};

} // namespace

PlayEffectShortcut::PlayEffectShortcut(Preferences& preferences, HotKeys& hotKeys, FocusClockPtr clock, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>())
    , hotKey_(hotKeys, HotKey::kPlayEffectId, "Play effect")
{
    // The hot key is ours and goes with us, so the press never outlives this.
    hotKey_.onPress = [this] { pressed(); };
}

void PlayEffectShortcut::start()
{
    if (started_)
        return;
    started_ = true;
    connect(&preferences_, &Preferences::settingChanged, this, [this](Setting setting) {
        if (setting == Setting::playEffectShortcut)
            sync();
    });
    sync();
}

void PlayEffectShortcut::setRecording(bool recording)
{
    if (recording_ == recording)
        return;
    recording_ = recording;
    Q_EMIT changed();
    sync();
}

void PlayEffectShortcut::setRefused(bool refused)
{
    if (refused_ == refused)
        return;
    refused_ = refused;
    Q_EMIT changed();
}

void PlayEffectShortcut::sync()
{
    if (!started_)
        return;
    const auto shortcut = preferences_.playEffectShortcut();
    if (recording_ || !shortcut) {
        hotKey_.unregister();
        setRefused(false);
        return;
    }
    // Only a damaged store holds one of these (the recorder never takes
    // them); held, it would take a bare key from every program.
    if (!shortcut->holdsCommandOrControl()) {
        hotKey_.unregister();
        qCWarning(Log::effects()).noquote()
            << QStringLiteral("Play effect: not holding %1, it has neither Control nor Command")
                   .arg(QString::fromStdString(shortcut->text()));
        setRefused(true);
        return;
    }
    setRefused(!hotKey_.registerKey(shortcut->keyCode, shortcut->registeredModifiers()));
}

void PlayEffectShortcut::pressed()
{
    const Duration now = clock_->now();
    // A reading earlier than the last press cannot come from a monotonic
    // clock; should one ever arrive it counts as a fresh press.
    if (lastPress_ && now >= *lastPress_ && now - *lastPress_ <= kPressGap)
        return;
    lastPress_ = now;
    if (onPress)
        onPress();
}

} // namespace quillet
