// Smart pause keeps the timer out of the user's way: it listens for calls
// while the timer is not idle, holds a due screen effect while the user types
// or clicks (and skips it during a call), and pauses a running focus while the
// user is away, resuming it or counting the absence as the break on return.
// Main thread only; every wait is a task on the given schedule.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/duration.h"
#include "core/focus_clock.h"
#include "core/task.h"
#include "platform/input_idle.h"
#include "signals/effect_gate.h"
#include "platform/in_use_signal.h"
#include "platform/video_reading.h"
#include "signals/wait_end.h"
#include "signals/wait_reason.h"

namespace quillet {

class Preferences;
class TimerController;

class SmartPause : public QObject, public EffectGate {
    Q_OBJECT
    Q_PROPERTY(bool camera READ camera NOTIFY cameraChanged)
    Q_PROPERTY(bool microphone READ microphone NOTIFY microphoneChanged)
    Q_PROPERTY(bool video READ video NOTIFY videoChanged)
    Q_PROPERTY(bool isListening READ isListening NOTIFY listeningChanged)
    Q_PROPERTY(bool dictating READ dictating NOTIFY dictatingChanged)

public:
    // A key press or click this recent makes a due effect wait.
    static constexpr Duration kInputWindow = Duration::seconds(3);
    static constexpr Duration kWaitLimit = Duration::seconds(120);
    static constexpr Duration kLongestWaitLook = Duration::seconds(5);
    static constexpr Duration kShortestWaitLook = Duration::milliseconds(250);
    // Input this much newer than the start of an absence means the user is back.
    static constexpr Duration kReturnMargin = Duration::seconds(1);
    static constexpr Duration kLookWhileAway = Duration::seconds(1);
    static constexpr Duration kShortestAwayLook = Duration::seconds(1);
    // While a call or video keeps the user present past the away limit.
    static constexpr Duration kBlockedAwayLook = Duration::seconds(30);

    // One look at the user and the devices.
    struct Reading {
        bool call = false;
        bool speechOnly = false;
        Duration sinceTyping;
        Duration sinceClicking;
        Duration sinceAnyInput;
        bool video = false;
    };

    struct Decision {
        enum class Kind { play, skipForCall, atBreak, wait };
        Kind kind = Kind::play;
        WaitReasons reasons; // non-empty exactly for `wait`
        bool operator==(const Decision&) const = default;
    };

    // The rule for a due effect that has waited `waited` so far.
    static Decision decide(const Reading& reading, Duration waited, bool breakRunning);
    // The pause before the next look at a waiting effect.
    static Duration lookInterval(const Reading& reading, Duration waited);
    // "3m 5s", "45s", "2m", "0s": whole seconds, units of zero left out.
    static QString durationText(Duration duration);

    // `clock` is the continuous clock (it counts time asleep); `schedule`
    // runs the looks on it.
    SmartPause(Preferences& preferences, TimerController& timer, std::shared_ptr<const InputIdleReading> input,
        std::shared_ptr<const VideoReading> video, std::unique_ptr<InUseSignal> cameraSignal,
        std::unique_ptr<InUseSignal> microphoneSignal, FocusClockPtr clock, Schedule schedule,
        QObject* parent = nullptr);
    ~SmartPause() override;

    // A camera is in use.
    bool camera() const { return camera_; }
    // The microphone is in use for a call.
    bool microphone() const { return microphone_; }
    // As last refreshed: sound plays and another program keeps the display awake.
    bool video() const { return video_; }
    bool isListening() const { return listening_; }
    // The microphone is held by speech services only.
    bool dictating() const { return dictating_; }
    // Empty when nothing waits.
    const WaitReasons& waitReasons() const { return waitReasons_; }
    // When the current wait began; none when no effect waits.
    std::optional<Duration> effectWaitingSince() const { return effectWaitingSince_; }

    // How a wait ended: exactly once per wait that ends by itself.
    std::function<void(WaitEnd)> onEffectVerdict;
    std::function<void()> onCallStarted;

    // Once, after the callbacks are set: looks at everything now and again
    // whenever the timer, the away settings or the wait change.
    void start();

    // The director's gate. A callback these raise (a call that starts, a wait
    // that ends) reaches its owner on the next turn, after the answer.
    bool skipsEffectForCall() override;
    EffectVerdict effectVerdict(bool breakRunning) override;
    void dropWaitingEffect() override;

Q_SIGNALS:
    void cameraChanged(bool inUse);
    void microphoneChanged(bool inUse);
    void videoChanged(bool playing);
    void listeningChanged(bool listening);
    void dictatingChanged(bool dictating);
    void waitReasonsChanged();
    void effectWaitingSinceChanged();

private:
    // The values whose change makes smart pause look at everything again.
    struct Inputs {
        std::int64_t revision = 0;
        bool smartPause = false;
        int awayMinutes = 0;
        bool isWaiting = false;
        bool operator==(const Inputs&) const = default;
    };

    Inputs inputs() const;
    void inputsMayHaveChanged();
    void watch();
    void refresh();
    void listen(bool on);
    Reading read(bool refreshVideo);
    void checkWaitingEffect(Duration interval, bool lookNow);
    void lookAtWaitingEffect();
    void endWait(WaitEnd end);
    void signalChanged();
    void checkAway();
    void scheduleAwayLook(Duration pause);
    // Runs `action` now, or on the next turn while a question of the
    // director is being answered (or earlier ones are still queued).
    void raise(std::function<void()> action);
    void deliverRaised();

    void setCamera(bool value);
    void setMicrophone(bool value);
    void setVideo(bool value);
    void setListening(bool value);
    void setDictating(bool value);
    void setWaitReasons(const WaitReasons& value);
    void setEffectWaitingSince(std::optional<Duration> value);

    bool camera_ = false;
    bool microphone_ = false;
    bool video_ = false;
    bool listening_ = false;
    bool dictating_ = false;
    WaitReasons waitReasons_;
    std::optional<Duration> effectWaitingSince_;
    bool wasCall_ = false;

    Preferences& preferences_;
    TimerController& timer_;
    std::shared_ptr<const InputIdleReading> input_;
    std::unique_ptr<InUseSignal> cameraSignal_;
    std::unique_ptr<InUseSignal> microphoneSignal_;
    std::shared_ptr<const VideoReading> videoSignal_;
    FocusClockPtr clock_;
    Schedule schedule_;

    std::optional<Duration> lastBusy_;
    std::optional<Duration> awayStartedAt_;
    std::optional<Inputs> watched_;
    std::vector<QMetaObject::Connection> watches_;
    Task watcher_;
    Task effectLook_;
    Task awayLook_;

    // Depth of the director's questions being answered.
    int asking_ = 0;
    std::vector<std::function<void()>> raised_;
    Task delivery_;
};

} // namespace quillet
