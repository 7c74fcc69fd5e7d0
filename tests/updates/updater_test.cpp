/*
 * Drives the Updater through its start, its hold on a finished update, the release of that hold
 * and its logging of focus ends. One fixture swaps the framework for a counting fake and lets the
 * test flip the focus by hand. The other connects the updater to a real FocusEngine on a manual
 * clock and passes each batch of events to focusEnded. Both judge the outcome by what the updater
 * reports and by the captured log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "platform/fake/log_capture.h"
#include <QCoreApplication>

#include "updates/updater.h"

namespace quillet {
namespace {

// Keeps the framework's settings in plain fields that a test can read or change. `checks` is null
// by default and must point at a counter before checkForUpdates() dereferences it.
struct FakeFramework : UpdateFramework {
    int* checks = nullptr;
    bool automatic = true;
    std::optional<QDateTime> checked;
    void checkForUpdates() override { ++*checks; }
    bool automaticallyChecks() const override { return automatic; }
    void setAutomaticallyChecks(bool on) override { automatic = on; }
    std::optional<QDateTime> lastCheck() const override { return checked; }
};

const std::string kKey = "a2tra2tra2tra2tra2tra2tra2tra2tra2tra2tra2s="; // 32 bytes

class UpdaterTest : public ::testing::Test {
protected:
    // The lambdas capture the fixture and read its fields when called, so a test can change `info`
    // or `focusRunning` after make() and the updater sees the new values.
    std::unique_ptr<Updater> make()
    {
        return std::make_unique<Updater>([this] { return focusRunning; }, [this] { return info; },
            [this](UpdateEngine::Delegate&, const AppInfo&, const UpdateRules::PublicKey&) {
                ++made;
                auto framework = std::make_unique<FakeFramework>();
                framework->checks = &checks;
                // Copied once, when the framework is made; a later change has to go through
                // `fake->checked`.
                framework->checked = checked;
                // Borrowed: the returned unique_ptr owns the framework, and `fake` stays null
                // until a start gets this far.
                fake = framework.get();
                return framework;
            });
    }
    AppInfo info;
    bool focusRunning = false;
    int made = 0;
    int checks = 0;
    std::optional<QDateTime> checked;
    FakeFramework* fake = nullptr;
    LogCapture log;
};

TEST_F(UpdaterTest, StaysOffAndSaysWhy)
{
    auto updater = make();
    updater->start();
    EXPECT_EQ(updater->state().kind, Updater::State::Kind::notRunning);
    EXPECT_FALSE(updater->checkForUpdates());
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(log.contains("updates", "Updater stays off: noFeed"));
}

TEST_F(UpdaterTest, StartsOnceAndTriesAgainAfterARefusal)
{
    auto updater = make();
    // The trailing newline, like the spaces around the key below, must not make the start fail.
    // Only the key is absent now, so the refusal names the key.
    info.updateFeed = "https://feed.test/appcast.json\n";
    updater->start();
    EXPECT_TRUE(log.contains("updates", "Updater stays off: noPublicKey"));
    info.updatePublicKey = "  " + kKey + "\n";
    updater->start();
    updater->start();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(updater->state().kind, Updater::State::Kind::idle);
    EXPECT_TRUE(updater->automaticallyChecks());
    EXPECT_TRUE(log.contains("updates", "Updater started"));
    // The engine gets the address that was checked, not the stored one.
    EXPECT_EQ(updater->feedUrlString(), "https://feed.test/appcast.json");
    EXPECT_TRUE(updater->checkForUpdates());
    EXPECT_EQ(checks, 1);
    updater->setAutomaticallyChecks(false);
    EXPECT_FALSE(fake->automatic);
}

TEST_F(UpdaterTest, TheHoldScript)
{
    info.updateFeed = "https://feed.test/f";
    info.updatePublicKey = kKey;
    auto updater = make();
    updater->start();
    UpdateItem item;
    item.version = "1.5.0";
    int installs = 0;
    const auto install = [&] { ++installs; };

    // Not held when no focus runs.
    EXPECT_FALSE(updater->shouldPostponeRelaunch(item, install));

    focusRunning = true;
    EXPECT_TRUE(updater->shouldPostponeRelaunch(item, install));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(updater->state(), (Updater::State {Updater::State::Kind::waitingForFocus, "1.5.0"}));
    EXPECT_TRUE(log.contains("updates", "Update is ready; waiting for the focus to end"));
    // The end of the update session must leave the hold and its install in place while the focus
    // still runs.
    updater->willFinishUpdateSession();
    EXPECT_TRUE(updater->hold().isHolding);
    EXPECT_TRUE(updater->hasHeldInstall());

    // The focus callback still answers true here, so this call must release nothing, even after
    // the event loop has run.
    updater->focusEnded({});
    QCoreApplication::processEvents();
    EXPECT_EQ(installs, 0);

    focusRunning = false;
    updater->focusEnded({});
    // From the event loop, once the timer batch is done.
    EXPECT_EQ(installs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(updater->state().kind, Updater::State::Kind::idle);
    EXPECT_EQ(log.countSinceStart("updates", "Focus is over: restarting for the update"), 1);
    // The first release used up the install; another call must not run it twice.
    updater->focusEnded({});
    QCoreApplication::processEvents();
    EXPECT_EQ(installs, 1);
}

TEST_F(UpdaterTest, CycleEndsAndHoldsWithoutAnInstall)
{
    info.updateFeed = "https://feed.test/f";
    info.updatePublicKey = kKey;
    auto updater = make();
    updater->start();
    UpdateItem item;
    item.version = "1.5.0";
    focusRunning = true;

    // A cycle that finds nothing changes only the last check.
    ASSERT_TRUE(updater->shouldPostponeRelaunch(item, [] {}));
    fake->checked = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    updater->didFinishUpdateCycle(UpdateError {UpdateError::Kind::noUpdate, "none"});
    EXPECT_EQ(updater->lastCheck(), fake->checked);
    EXPECT_EQ(updater->state().kind, Updater::State::Kind::waitingForFocus);
    EXPECT_TRUE(updater->hasHeldInstall());

    // A failed one drops what was held.
    updater->didFinishUpdateCycle(UpdateError {UpdateError::Kind::failed, "no connection"});
    EXPECT_EQ(updater->state().kind, Updater::State::Kind::idle);
    EXPECT_FALSE(updater->hold().isHolding);
    EXPECT_FALSE(updater->hasHeldInstall());

    // A hold with nothing kept is only cleared.
    ASSERT_TRUE(updater->shouldPostponeRelaunch(item, nullptr));
    focusRunning = false;
    log.clear();
    updater->focusEnded({});
    EXPECT_FALSE(updater->hold().isHolding);
    EXPECT_FALSE(log.contains("updates", "Focus is over: restarting for the update"));

    // A gentle announcement, then the user's attention.
    updater->willShowUpdate(item, false);
    EXPECT_EQ(updater->state(), (Updater::State {Updater::State::Kind::available, "1.5.0"}));
    EXPECT_TRUE(log.contains("updates", "An update waits: 1.5.0"));
    updater->didReceiveUserAttention();
    EXPECT_EQ(updater->state().kind, Updater::State::Kind::idle);
}

// The updater hears every batch of a real engine, as the app hands them on.
class UpdaterHearingTheTimer : public ::testing::Test {
protected:
    // Whether the phase that holds installs back counts down: a focus here,
    // a break when `breaksHold` (the break-reminder mode).
    bool holdsNow() const
    {
        // Checked before the phase, so an engine that sits in a focus without running doesn't
        // count as holding.
        if (!engine.isRunning())
            return false;
        const bool isBreak = engine.phase() == FocusPhase::shortBreak || engine.phase() == FocusPhase::longBreak;
        return breaksHold ? isBreak : engine.phase() == FocusPhase::focus;
    }
    // How many times the batch of `step` logged the end of a focus.
    int endsLoggedBy(const std::function<FocusEvents()>& step)
    {
        // The difference of two counts isolates this step without clearing the log. The step
        // finishes before focusEnded is entered, so the updater's callback already sees the engine
        // in its new state.
        const int before = log.countSinceStart("updates", "Updater: focus ended");
        updater.focusEnded(step());
        return log.countSinceStart("updates", "Updater: focus ended") - before;
    }
    std::function<FocusEvents()> command(FocusCommand c)
    {
        // The command goes out only when the returned function is called, so a test can list its
        // steps before the engine moves. A refused command fails the test and yields an empty
        // batch, which avoids calling value() on an error.
        return [this, c] {
            auto result = engine.handle(c);
            EXPECT_TRUE(result.hasValue()) << toString(c);
            return result.hasValue() ? result.value() : FocusEvents {};
        };
    }
    std::function<FocusEvents()> finishPhase()
    {
        return [this] {
            // remaining() is read at call time. With 300 s left the clock moves 301 s, past the
            // end of the phase, before advance() looks at it.
            clock->advance(engine.remaining() + Duration::seconds(1));
            return engine.advance();
        };
    }
    std::function<FocusEvents()> tick()
    {
        return [this] { return engine.advance(); };
    }

    LogCapture log;
    // Declaration order matters: the engine takes the clock at construction, and the updater's
    // lambda reads the engine and `breaksHold`, so the updater comes last and is destroyed first.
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
    // One engine runs through all the rows, so each depends on the state the previous one left.
    // Pausing logs nothing, yet the reset from that pause logs one end: a paused focus ends only
    // when it is stopped.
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
    // Set before the first step because holdsNow() reads it while the engine runs; the counts then
    // swap, 0 for the work's end and 1 for the break's.
    breaksHold = true;
    EXPECT_EQ(endsLoggedBy(command(FocusCommand::start)), 0);
    EXPECT_EQ(endsLoggedBy(finishPhase()), 0) << "the work before the break holds nothing";
    EXPECT_EQ(endsLoggedBy(command(FocusCommand::start)), 0);
    EXPECT_EQ(endsLoggedBy(finishPhase()), 1);
}

} // namespace
} // namespace quillet
