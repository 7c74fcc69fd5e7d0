// Smart pause on a real timer with stand-ins for the user and the devices,
// all on one hand-moved clock.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/manual_clock.h"
#include "platform/fake/fake_video_reading.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "platform/input_idle.h"
#include "signals/in_use_signal.h"
#include "signals/smart_pause.h"
#include "tests/signals/signals_fixture_support.h"

namespace quillet::testing {

// The user's last key press, click and input as instants on the clock, so the
// idle times grow as the clock moves. Remembers when it was asked.
class ClockedIdle final : public InputIdleReading {
public:
    explicit ClockedIdle(std::shared_ptr<ManualClock> clock);

    Duration sinceTyping() const override;
    Duration sinceClicking() const override;
    Duration sinceAnyInput() const override;

    // A key press / click now (both count as input too), or other input now.
    void type();
    void click();
    void move();
    // Input that came `ago` before now.
    void typedAgo(Duration ago);
    void clickedAgo(Duration ago);
    void inputAgo(Duration ago);

    // The user types without a break: every reading finds a key just pressed.
    bool typingNonStop = false;
    // The instants at which the time since typing / since any input was read.
    mutable std::vector<Duration> typingReads;
    mutable std::vector<Duration> anyInputReads;

private:
    std::shared_ptr<ManualClock> clock_;
    Duration typed_;
    Duration clicked_;
    Duration input_;
};

// A call signal that keeps the contract of the real ones: starting it while
// the device is busy reports true before the start returns, and a refresh
// picks up a state that was set to appear on the next read.
class StandInSignal final : public InUseSignal {
public:
    bool isInUse() const override { return inUse_; }
    bool isSpeechOnly() const override { return speechOnly_; }
    void start(std::function<void(bool inUse)> onChange) override;
    void stop() override;
    void refresh() override;

    bool isStarted() const { return started_; }
    // The device state changes now; the owner hears of it while started.
    void report(bool inUse, bool speechOnly = false);
    // The device is already in this state, unnoticed until the next start or refresh.
    void setQuietly(bool inUse, bool speechOnly = false);

    int starts = 0;
    int stops = 0;
    int refreshes = 0;

private:
    void update(bool inUse, bool speechOnly);

    std::function<void(bool)> onChange_;
    bool started_ = false;
    bool inUse_ = false;
    bool speechOnly_ = false;
    bool deviceInUse_ = false;
    bool deviceSpeechOnly_ = false;
};

struct SmartPauseRig {
    SmartPauseRig();
    ~SmartPauseRig();

    // Runs what the next turn of the main loop would run.
    void turn() { schedule.runDue(); }
    void advance(Duration by) { schedule.advance(by); }
    Duration now() const { return timerRig.clock->now(); }

    // A new smart pause on the same timer, as after a relaunch.
    void relaunch();
    // A focus of `minutes` starts, and smart pause hears of it.
    void startFocus(int minutes = 25);
    void perform(FocusCommand command);

    // The lines of the "smartPause" category so far, then forgets them.
    std::vector<QString> takeLines();

    LogCapture log;
    SignalsRig timerRig;
    ManualSchedule schedule {timerRig.clock};
    std::shared_ptr<ClockedIdle> idle = std::make_shared<ClockedIdle>(timerRig.clock);
    std::shared_ptr<FakeVideoReading> video = std::make_shared<FakeVideoReading>();
    StandInSignal* camera = nullptr;
    StandInSignal* microphone = nullptr;
    std::unique_ptr<SmartPause> pause;
    // "call started", "wait ended: play", ... in the order they arrived.
    std::vector<std::string> reports;
    // Every batch of the timer, each event as text.
    std::vector<std::string> timerEvents;
};

} // namespace quillet::testing
