/*
 * Lets tests move a simulated user and a real SmartPause through time without sleeping.
 * ClockedIdle stores instants and subtracts them from the clock when read, so advancing the clock
 * ages the input by itself. SmartPauseRig puts timer, devices and smart pause on one schedule, and
 * its timer actions end with a turn so that work left for the next turn has run before a test
 * looks.
 */
#include "tests/signals/smart_pause_support.h"

#include <algorithm>

namespace quillet::testing {

// MARK: ClockedIdle

ClockedIdle::ClockedIdle(std::shared_ptr<ManualClock> clock)
    : clock_(std::move(clock))
    , typed_(clock_->now() - Duration::minutes(60))
    , clicked_(typed_)
    , input_(typed_)
{
}

Duration ClockedIdle::sinceTyping() const
{
    typingReads.push_back(clock_->now());
    return typingNonStop ? Duration::zero() : clock_->now() - typed_;
}

Duration ClockedIdle::sinceClicking() const { return clock_->now() - clicked_; }

Duration ClockedIdle::sinceAnyInput() const
{
    anyInputReads.push_back(clock_->now());
    return typingNonStop ? Duration::zero() : clock_->now() - input_;
}

void ClockedIdle::type() { typedAgo(Duration::zero()); }
void ClockedIdle::click() { clickedAgo(Duration::zero()); }
void ClockedIdle::move() { inputAgo(Duration::zero()); }

void ClockedIdle::typedAgo(Duration ago)
{
    typed_ = clock_->now() - ago;
    // An older key press must not take back newer input: after a click now, typedAgo(2 s) leaves
    // input_ at now.
    input_ = std::max(input_, typed_);
}

void ClockedIdle::clickedAgo(Duration ago)
{
    clicked_ = clock_->now() - ago;
    input_ = std::max(input_, clicked_);
}

void ClockedIdle::inputAgo(Duration ago) { input_ = clock_->now() - ago; }

// MARK: SmartPauseRig

SmartPauseRig::SmartPauseRig()
{
    timerRig.timer->onChange = [this](const FocusEvents& events) {
        for (const auto& event : events)
            timerEvents.push_back(event.toString());
    };
    relaunch();
}

void SmartPauseRig::relaunch()
{
    // The old one goes first; plain assignment would build the second while the first still
    // existed on the same timer.
    pause.reset();
    auto cameraSignal = std::make_unique<FakeInUseSignal>();
    auto microphoneSignal = std::make_unique<FakeInUseSignal>();
    // Taken before the move below hands the signals over. Each relaunch makes new ones, so read
    // these pointers again afterwards.
    camera = cameraSignal.get();
    microphone = microphoneSignal.get();
    pause = std::make_unique<SmartPause>(*timerRig.preferences, *timerRig.timer, idle, video, std::move(cameraSignal),
        std::move(microphoneSignal), timerRig.clock, schedule.schedule());
    // Set before start(), which can already find a call.
    pause->onCallStarted = [this] { reports.push_back("call started"); };
    pause->onEffectVerdict = [this](WaitEnd end) { reports.push_back("wait ended: " + std::string(toString(end))); };
    pause->start();
    turn();
}

SmartPauseRig::~SmartPauseRig()
{
    // The callbacks write to reports and timerEvents, which are destroyed before pause and
    // timerRig. Cutting both off here means neither list is written to after its end.
    pause.reset();
    timerRig.timer->onChange = nullptr;
}

void SmartPauseRig::startFocus(int minutes)
{
    timerRig.startFocus(minutes);
    turn();
}

void SmartPauseRig::perform(FocusCommand command)
{
    timerRig.timer->perform(command);
    turn();
}

std::vector<QString> SmartPauseRig::takeLines()
{
    auto lines = log.messages(QStringLiteral("smartPause"));
    log.clear();
    return lines;
}

} // namespace quillet::testing
