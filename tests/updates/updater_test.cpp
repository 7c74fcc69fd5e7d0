#include <gtest/gtest.h>

#include <memory>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "platform/fake/log_capture.h"
#include "updates/updater.h"

namespace quillet {
namespace {

TEST(Updater, StaysOffAndSaysWhy)
{
    LogCapture log;
    Updater updater([] { return false; });
    updater.start();
    EXPECT_EQ(updater.state().kind, Updater::State::Kind::notRunning);
    EXPECT_FALSE(updater.hasController());
    EXPECT_TRUE(log.contains("updates", "Updater stays off: no update framework on this system"));
}

TEST(Updater, AHeldInstallRunsOnceWhenNoFocusRunsAnyMore)
{
    LogCapture log;
    bool focusRunning = true;
    int installs = 0;
    Updater updater([&] { return focusRunning; });
    updater.holdInstall("1.2", [&] { ++installs; });
    EXPECT_EQ(updater.state(), (Updater::State {Updater::State::Kind::waitingForFocus, "1.2"}));

    updater.focusEnded({});
    EXPECT_EQ(installs, 0);
    focusRunning = false;
    updater.focusEnded({});
    updater.focusEnded({});
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(log.contains("updates", "Focus is over: restarting for the update"));
}

// The updater hears every batch of a real engine, as the app hands them on.
class UpdaterHearingTheTimer : public ::testing::Test {
protected:
    // Whether the phase that holds installs back counts down: a focus here,
    // a break when `breaksHold` (the break-reminder mode).
    bool holdsNow() const
    {
        if (!engine.isRunning())
            return false;
        const bool isBreak = engine.phase() == FocusPhase::shortBreak || engine.phase() == FocusPhase::longBreak;
        return breaksHold ? isBreak : engine.phase() == FocusPhase::focus;
    }
    // How many times the batch of `step` logged the end of a focus.
    int endsLoggedBy(const std::function<FocusEvents()>& step)
    {
        const int before = log.countSinceStart("updates", "Updater: focus ended");
        updater.focusEnded(step());
        return log.countSinceStart("updates", "Updater: focus ended") - before;
    }
    std::function<FocusEvents()> command(FocusCommand c)
    {
        return [this, c] {
            auto result = engine.handle(c);
            EXPECT_TRUE(result.hasValue()) << toString(c);
            return result.hasValue() ? result.value() : FocusEvents {};
        };
    }
    std::function<FocusEvents()> finishPhase()
    {
        return [this] {
            clock->advance(engine.remaining() + Duration::seconds(1));
            return engine.advance();
        };
    }
    std::function<FocusEvents()> tick()
    {
        return [this] { return engine.advance(); };
    }

    LogCapture log;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FocusEngine engine {clock, FocusPlan::standard()};
    bool breaksHold = false;
    Updater updater {[this] { return holdsNow(); }};
};

TEST_F(UpdaterHearingTheTimer, OnlyTheEndOfAFocusIsLoggedAsOne)
{
    struct Step {
        const char* name;
        std::function<FocusEvents()> run;
        int logged;
    };
    const Step steps[] = {
        {"start", command(FocusCommand::start), 0},
        {"an empty tick", tick(), 0},
        {"pause", command(FocusCommand::pause), 0},
        {"resume", command(FocusCommand::resume), 0},
        {"the focus completes", finishPhase(), 1},
        {"the break starts", command(FocusCommand::start), 0},
        {"the break is skipped", command(FocusCommand::skip), 0},
        {"round 2 runs", tick(), 0},
        {"pause in round 2", command(FocusCommand::pause), 0},
        {"stopped while paused", command(FocusCommand::reset), 1},
        {"start again", command(FocusCommand::start), 0},
        {"skipped to the break", command(FocusCommand::skip), 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(endsLoggedBy(step.run), step.logged);
    }
}

TEST_F(UpdaterHearingTheTimer, WhereBreaksHoldInstallsTheBreaksEndIsLogged)
{
    breaksHold = true;
    EXPECT_EQ(endsLoggedBy(command(FocusCommand::start)), 0);
    EXPECT_EQ(endsLoggedBy(finishPhase()), 0) << "the work before the break holds nothing";
    EXPECT_EQ(endsLoggedBy(command(FocusCommand::start)), 0);
    EXPECT_EQ(endsLoggedBy(finishPhase()), 1);
}

} // namespace
} // namespace quillet
