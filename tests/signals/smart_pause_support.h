// Smart pause on a real timer with stand-ins for the user and the devices,
// all on one hand-moved clock.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/manual_clock.h"
#include "platform/fake/fake_in_use_signal.h"
#include "platform/fake/fake_video_reading.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "platform/input_idle.h"
#include "platform/fake/fake_in_use_signal.h"
#include "platform/in_use_signal.h"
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
    FakeInUseSignal* camera = nullptr;
    FakeInUseSignal* microphone = nullptr;
    std::unique_ptr<SmartPause> pause;
    // "call started", "wait ended: play", ... in the order they arrived.
    std::vector<std::string> reports;
    // Every batch of the timer, each event as text.
    std::vector<std::string> timerEvents;
};

} // namespace quillet::testing
