// The director over the timer's events: what a focus end asks of smart pause,
// plain play against cover play, the waits and what they become at the
// break, and what the timer moving on ends.
#include "tests/effects/effect_director_support.h"

namespace quillet {
namespace {

using testing::DirectorRig;
using testing::directorPlan;
using E = ScreenEffect;
using V = EffectVerdict;

// Maps an effect to the name of its scene variant, because `onStage()` reports that name and not
// `toString(effect)`. Expected names must come through the same choice of variant.
std::string sceneName(ScreenEffect effect) { return std::string(SceneVariant::choose(effect, false, true).name()); }

// Each test starts from the rig's `SetUp`: snowfall chosen, random off, effects on, and an engine
// whose breaks wait for the user. Gate and cover are absent until a test calls `withGate()` or
// `withCover()`.
class EffectDirectorEvents : public DirectorRig {};

// One row of the table below. An empty `onStage` means the stage must stay bare, an empty
// `coverShows` that the cover was not asked, and an empty `waiting` that nothing is left for
// `waitEnded` to settle.
struct VerdictCase {
    const char* name;
    bool autoStart;
    bool cover;
    V verdict;
    std::optional<std::string> onStage;
    std::vector<EffectDue> coverShows;
    std::optional<EffectDue> waiting;
};

// A cover is used at the focus end only if the break starts by itself and a cover exists; if
// either is missing, the due goes to the stage. The verdict then decides whether that due plays,
// waits or is lost.
TEST_F(EffectDirectorEvents, TheVerdictAtAFocusEndOnTheStageAndOnTheCover)
{
    // The first flag of a due marks a random draw, the second that it belongs on the cover.
    const EffectDue plain {E::snowfall, false, false};
    const EffectDue covered {E::snowfall, false, true};
    const std::vector<VerdictCase> cases = {
        {"plain play", false, false, V::play, "Snowfall", {}, std::nullopt},
        {"plain play waits", false, false, V::wait, std::nullopt, {}, plain},
        {"plain play skipped", false, false, V::skipThisRound, std::nullopt, {}, std::nullopt},
        {"breaks that wait for the user play on the stage", false, true, V::play, "Snowfall", {}, std::nullopt},
        {"an auto-started break plays on the cover", true, true, V::play, std::nullopt, {covered}, std::nullopt},
        {"the cover's effect waits", true, true, V::wait, std::nullopt, {}, covered},
        {"the cover's effect skipped", true, true, V::skipThisRound, std::nullopt, {}, std::nullopt},
        {"an auto-started break without a cover", true, false, V::play, "Snowfall", {}, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Gate and cover are new in each pass, so their records hold this row's calls alone. The
        // gate lives only to the end of the pass, so the director's pointer to it has to be
        // cleared before then.
        auto fresh = std::make_unique<testing::FakeGate>();
        director.gate = fresh.get();
        fresh->verdict = row.verdict;
        auto freshCover = std::make_shared<testing::FakeCover>(director.stage());
        director.cover = row.cover ? freshCover : nullptr;
        useEngine(directorPlan(row.autoStart));
        played.clear();

        // This stops at the batch holding `focusEnding`, which comes before the phase ends. The
        // engine is therefore still in focus, and the gate is asked once with `breakRunning`
        // false.
        focusEnding();
        EXPECT_EQ(engine->phase(), FocusPhase::focus);
        EXPECT_EQ(fresh->asked, std::vector<bool> {false});
        EXPECT_EQ(onStage(), row.onStage);
        // Esc is held just when the stage has a show. The fake cover registers no hot key, so the
        // cover rows expect it free.
        EXPECT_EQ(holdsEsc(), row.onStage.has_value());
        EXPECT_EQ(freshCover->shows, row.coverShows);
        EXPECT_EQ(director.waiting(), row.waiting);
        const bool plays = row.verdict == V::play;
        // `onPlayed` also fires for an effect that goes to the cover, so the expected list depends
        // on the verdict and not on where the effect is shown.
        EXPECT_EQ(played, plays ? std::vector {E::snowfall} : std::vector<E> {});
        if (plays) {
            EXPECT_EQ(director.playing(), E::snowfall);
        }

        director.stage().stop("next row");
        // The gate is detached first, as `fresh` dies with this pass. The empty batch with a never
        // started engine then shows the director an idle timer, so that a wait from this row does
        // not reach the next.
        director.gate = nullptr;
        director.handleFocusEvents({}, FocusEngine(engineClock, directorPlan(false)));
    }
}

// A null gate counts as permission: nothing is asked and the effect plays as if the verdict were
// `play`.
TEST_F(EffectDirectorEvents, WithoutAGateTheFocusEndPlaysAtOnce)
{
    focusEnding();
    EXPECT_EQ(onStage(), "Snowfall");
    EXPECT_EQ(played, std::vector {E::snowfall});
}

// With no effect and no cover there is nothing due, so the gate is not even asked for a verdict.
TEST_F(EffectDirectorEvents, EffectsSwitchedOffPlayNothingWithoutACover)
{
    withGate();
    preferences.setScreenEffectOn(false);
    focusEnding();
    EXPECT_EQ(onStage(), std::nullopt);
    EXPECT_TRUE(gate.asked.empty());
}

// At the start of a break the user waits for, the running show goes to the
// cover, and only a call keeps it away.
TEST_F(EffectDirectorEvents, AtAWaitingBreakOnlyACallStopsTheCover)
{
    for (const bool call : {false, true}) {
        SCOPED_TRACE(call ? "in a call" : "no call");
        withGate();
        withCover();
        // Assigning in place resets the fake's records and answers while the director's pointer to
        // it stays valid.
        gate = {};
        cover->shows.clear();
        useEngine(directorPlan(false));
        played.clear();

        focusEnding();
        ASSERT_EQ(onStage(), "Snowfall");
        // With breaks that wait for the user the engine stops here as done, between focus and
        // break. The show must outlive the end of the phase, as the break's cover is to take it
        // over.
        until(K::phaseEnded);
        ASSERT_TRUE(engine->isDone());
        EXPECT_EQ(onStage(), "Snowfall");

        gate.call = call;
        command(FocusCommand::start);
        ASSERT_EQ(engine->phase(), FocusPhase::shortBreak);
        // The one entry dates from the focus end. The break start asks `skipsEffectForCall()`
        // instead, which is why `callAsks` is one in both passes.
        EXPECT_EQ(gate.asked.size(), 1u) << "no second verdict at the break";
        EXPECT_EQ(gate.callAsks, 1);
        if (call) {
            EXPECT_TRUE(cover->shows.empty());
        } else {
            EXPECT_EQ(cover->shows, (std::vector {EffectDue {E::snowfall, false, true}}));
            EXPECT_FALSE(director.stage().hasShow()) << "taken over by the cover";
        }
        // The cover took over what already played: not counted again.
        EXPECT_EQ(played, std::vector {E::snowfall});
        // Rig, stage and cover are shared by both passes. The reset idles the timer, `settle()`
        // gives a leaving show ten seconds to finish, and the cover's flag is lowered by hand.
        command(FocusCommand::reset);
        settle();
        cover->showing = false;
    }
}

TEST_F(EffectDirectorEvents, TheCoverTakesOverTheRunningRandomEffectWithoutANewDraw)
{
    withCover();
    preferences.setScreenEffectRandom(true);
    // The rig's `random` returns index 0, so the draw takes fireflies and leaves code rain in the
    // bag. A second draw at the break would empty the bag and log codeRain, which the checks below
    // rule out.
    preferences.setRandomEffectBag({E::fireflies, E::codeRain});
    focusEnding();
    ASSERT_EQ(onStage(), "Fireflies");
    until(K::phaseEnded);
    log.clear();
    command(FocusCommand::start);
    // The random flag is false although the effect was drawn at random: the due names the effect
    // already running, so showing it uses up no further pick.
    EXPECT_EQ(cover->shows, (std::vector {EffectDue {E::fireflies, false, true}}));
    EXPECT_FALSE(loggedEndingWith("codeRain"));
    EXPECT_EQ(preferences.randomEffectBag(), std::vector {E::codeRain});
    EXPECT_EQ(played, std::vector {E::fireflies});
}

// With breaks that wait for the user, a cover without an effect has nothing to show at the focus
// end. It comes up only as the break starts, with an empty effect, and does not count as played.
TEST_F(EffectDirectorEvents, EffectsSwitchedOffStillCoverTheBreakAlone)
{
    withGate();
    withCover();
    preferences.setScreenEffectOn(false);
    focusEnding();
    until(K::phaseEnded);
    EXPECT_TRUE(cover->shows.empty());
    command(FocusCommand::start);
    EXPECT_EQ(cover->shows, (std::vector {EffectDue {std::nullopt, false, true}}));
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(director.playing(), std::nullopt);
}

// A wait that ends "at the break" before the break: every effect but the
// alarms is held and plays as the break starts.
TEST_F(EffectDirectorEvents, AWaitEndingAtTheBreakHoldsAllButTheAlarms)
{
    for (const E effect : allCases<E>()) {
        const std::string name(toString(effect));
        SCOPED_TRACE(name);
        // These three are the alarms: they call the user to the break, so they have no use once it
        // starts. A new effect in the enum is expected to be held unless it is added here.
        const bool alarm = effect == E::drawnRipple || effect == E::lighthouse || effect == E::redAlert;
        withGate();
        gate = {};
        gate.verdict = V::wait;
        preferences.setScreenEffect(effect);
        useEngine(directorPlan(false));
        log.clear();
        played.clear();

        focusEnding();
        until(K::phaseEnded);
        ASSERT_TRUE(engine->isDone());
        ASSERT_EQ(director.waiting(), (EffectDue {effect, false, false}));

        // The answer comes while the engine is done but the break has not begun. The due leaves
        // `waiting` in either case; only an effect that is no alarm moves on to `heldForBreak`.
        director.waitEnded(WaitEnd::atBreak, *engine);
        EXPECT_FALSE(director.waiting());
        if (alarm) {
            EXPECT_TRUE(logged(name + " dropped: an alarm does not wait for the break"));
            EXPECT_FALSE(director.heldForBreak());
        } else {
            EXPECT_TRUE(logged(name + " held until the break starts"));
            EXPECT_EQ(director.heldForBreak(), (EffectDue {effect, false, false}));
        }

        // The gate's verdict is still `wait` here, yet a held effect plays: the break start does
        // not put it through another wait. Without a cover it goes to the stage.
        command(FocusCommand::start);
        ASSERT_EQ(engine->phase(), FocusPhase::shortBreak);
        EXPECT_FALSE(director.heldForBreak());
        if (alarm) {
            EXPECT_EQ(onStage(), std::nullopt);
            EXPECT_TRUE(played.empty());
        } else {
            EXPECT_EQ(onStage(), sceneName(effect));
            EXPECT_EQ(played, std::vector {effect});
        }
        command(FocusCommand::reset);
        settle();
    }
}

// Here the wait ends before the phase does, so the effect is held across the phase end. A call at
// the break start drops it for good instead of holding it longer.
TEST_F(EffectDirectorEvents, AHeldEffectIsDroppedWhenACallIsOnAsTheBreakStarts)
{
    withGate();
    gate.verdict = V::wait;
    focusEnding();
    director.waitEnded(WaitEnd::atBreak, *engine);
    ASSERT_TRUE(director.heldForBreak());
    until(K::phaseEnded);
    gate.call = true;
    command(FocusCommand::start);
    EXPECT_EQ(gate.callAsks, 1);
    EXPECT_FALSE(director.heldForBreak());
    EXPECT_EQ(onStage(), std::nullopt);
    EXPECT_TRUE(played.empty());
}

// With an auto-started break the cover alone is already due at the focus end, so it can wait and
// be held like an effect. The log calls it "the cover" because the due has no effect to name.
TEST_F(EffectDirectorEvents, TheCoverAloneIsHeldUnderItsOwnName)
{
    withGate();
    withCover();
    gate.verdict = V::wait;
    preferences.setScreenEffectOn(false);
    useEngine(directorPlan(true));
    focusEnding();
    ASSERT_EQ(director.waiting(), (EffectDue {std::nullopt, false, true}));

    director.waitEnded(WaitEnd::atBreak, *engine);
    EXPECT_TRUE(logged("the cover held until the break starts"));
    EXPECT_TRUE(cover->shows.empty());

    until(K::phaseStarted);
    ASSERT_EQ(engine->phase(), FocusPhase::shortBreak);
    EXPECT_EQ(gate.asked.size(), 1u);
    EXPECT_EQ(cover->shows, (std::vector {EffectDue {std::nullopt, false, true}}));
}

// The break may start while a wait is still open, and that neither ends the wait nor raises the
// cover. `atBreak` then finds the break running and plays at once instead of holding.
TEST_F(EffectDirectorEvents, AWaitEndingInABreakPlaysAtOnce)
{
    withGate();
    withCover();
    gate.verdict = V::wait;
    useEngine(directorPlan(true));
    focusEnding();
    until(K::phaseStarted);
    ASSERT_EQ(engine->phase(), FocusPhase::shortBreak);
    // Still waiting: the break came with the wait's own due.
    ASSERT_EQ(director.waiting(), (EffectDue {E::snowfall, false, true}));
    director.waitEnded(WaitEnd::atBreak, *engine);
    EXPECT_EQ(cover->shows, (std::vector {EffectDue {E::snowfall, false, true}}));
    EXPECT_EQ(played, std::vector {E::snowfall});
}

TEST_F(EffectDirectorEvents, HowAWaitEnds)
{
    struct Case {
        const char* name;
        WaitEnd end;
        bool idleEngine;
        std::optional<std::string> onStage;
    };
    // `play` and `atBreak` count only while the timer still stands where the effect belongs. An
    // idle engine, or a focus whose effect moment lies ahead again, turns either into a silent
    // drop.
    const std::vector<Case> cases = {
        {"play", WaitEnd::play, false, "Snowfall"},
        {"skip", WaitEnd::skip, false, std::nullopt},
        {"play after the timer went idle", WaitEnd::play, true, std::nullopt},
        {"at the break after the timer went idle", WaitEnd::atBreak, true, std::nullopt},
        {"play after the focus was put back before its moment", WaitEnd::play, false, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        withGate();
        gate = {};
        gate.verdict = V::wait;
        useEngine(directorPlan(false));
        played.clear();
        focusEnding();
        ASSERT_TRUE(director.waiting());
        log.clear();

        const FocusEngine idle(engineClock, directorPlan(false));
        FocusEngine putBack(engineClock, directorPlan(false));
        ASSERT_TRUE(putBack.handle(FocusCommand::start).hasValue());
        // True for the last row alone: it ends with `play`, expects a bare stage and does not use
        // the idle engine. That row gets `putBack`, an engine at the very start of its focus.
        const bool late = row.end == WaitEnd::play && !row.onStage && !row.idleEngine;
        director.waitEnded(row.end, row.idleEngine ? idle : (late ? putBack : *engine));
        EXPECT_FALSE(director.waiting());
        EXPECT_FALSE(director.heldForBreak());
        EXPECT_EQ(onStage(), row.onStage);
        EXPECT_EQ(played.size(), row.onStage ? 1u : 0u);
        EXPECT_EQ(gate.drops, 0) << "a wait that ended is no waiting effect to drop";
        // Dropped silently.
        if (!row.onStage) {
            EXPECT_TRUE(effectLines().empty());
        }
        director.stage().stop("next row");
    }
    // Nothing waits: nothing happens.
    director.waitEnded(WaitEnd::play, *engine);
    EXPECT_EQ(onStage(), std::nullopt);
}

// A draw that waits only looks at the front of the bag. The pick is removed and stored as the last
// random effect when it plays, so a skipped one loses no turn.
TEST_F(EffectDirectorEvents, ARandomPickThatWaitsAndIsSkippedStaysAtTheFrontOfTheBag)
{
    withGate();
    gate.verdict = V::wait;
    preferences.setScreenEffectRandom(true);
    preferences.setRandomEffectBag({E::fireflies, E::codeRain});
    focusEnding();
    EXPECT_TRUE(logged("Random picked fireflies"));
    EXPECT_EQ(director.waiting(), (EffectDue {E::fireflies, true, false}));
    director.waitEnded(WaitEnd::skip, *engine);
    EXPECT_EQ(preferences.randomEffectBag(), (std::vector {E::fireflies, E::codeRain}));
    EXPECT_EQ(preferences.lastRandomEffect(), std::nullopt);

    // The next focus end draws it again, and now it plays and is used up.
    command(FocusCommand::reset);
    gate.verdict = V::play;
    focusEnding();
    EXPECT_EQ(onStage(), "Fireflies");
    EXPECT_EQ(preferences.randomEffectBag(), std::vector {E::codeRain});
    EXPECT_EQ(preferences.lastRandomEffect(), E::fireflies);
}

TEST_F(EffectDirectorEvents, AMissedFocusEndPlaysNothing)
{
    withGate();
    command(FocusCommand::start);
    // Asleep far past the end.
    engineClock->advance(Duration::minutes(25) + FocusEngine::kMissedAfter + Duration::seconds(1));
    // The engine is advanced directly, not through `toNextDeadline()`, so the director sees
    // nothing until the batch is complete.
    const FocusEvents events = engine->advance();
    const bool hasEnding = std::any_of(events.begin(), events.end(), [](const FocusEvent& e) { return e.kind == K::focusEnding; });
    FocusEvents batch = events;
    // Whether the engine reports an effect moment after such a sleep does not matter here: one is
    // put in front if absent, so the director must judge by the missed ending later in the same
    // batch.
    if (!hasEnding)
        batch.insert(batch.begin(), FocusEvent::focusEnding());
    ASSERT_TRUE(std::any_of(batch.begin(), batch.end(),
        [](const FocusEvent& e) { return e.kind == K::phaseEnded && e.ending == PhaseEnding::missed; }))
        << ::testing::PrintToString(texts(batch));
    deliver(batch);
    EXPECT_TRUE(gate.asked.empty());
    EXPECT_EQ(onStage(), std::nullopt);
}

TEST_F(EffectDirectorEvents, AFocusEndFollowedByANewFocusInOneBatchPlaysNothing)
{
    withGate();
    command(FocusCommand::start);
    // A hand-made batch: the effect moment is followed by a restart into a new focus. The director
    // must look at the whole batch before acting, or it would play over a focus that has just
    // begun.
    deliver({FocusEvent::focusEnding(), FocusEvent::phaseEnded(FocusPhase::focus, PhaseEnding::restarted),
        FocusEvent::phaseStarted(FocusPhase::focus)});
    EXPECT_TRUE(gate.asked.empty());
    EXPECT_EQ(onStage(), std::nullopt);
}

// Each command that takes the timer off its course makes a show from a focus end leave, with the
// reason in the log. A show from the shortcut has no tie to the timer and plays on.
TEST_F(EffectDirectorEvents, TheTimerMovingOnLeavesARealShowButNotTheShortcuts)
{
    struct Case {
        const char* name;
        FocusCommand command;
    };
    for (const auto& row : std::vector<Case> {{"restart", FocusCommand::restart}, {"pause", FocusCommand::pause},
             {"reset", FocusCommand::reset}, {"skip", FocusCommand::skip}}) {
        SCOPED_TRACE(row.name);
        useEngine(directorPlan(false));
        log.clear();
        focusEnding();
        ASSERT_EQ(onStage(), "Snowfall");
        command(row.command);
        settle();
        EXPECT_EQ(onStage(), std::nullopt);
        EXPECT_TRUE(loggedEndingWith("Snowfall: timer moved on")) << ::testing::PrintToString(effectLines());
    }

    // A shortcut play is the user's own.
    useEngine(directorPlan(false));
    command(FocusCommand::start);
    director.playFromShortcut();
    command(FocusCommand::restart);
    settle();
    EXPECT_EQ(onStage(), "Snowfall");
    EXPECT_TRUE(director.stage().isPlaying());
}

// A wait the timer cuts short has to be withdrawn from the gate too, hence one drop. An answer
// that still arrives later finds nothing waiting and plays nothing.
TEST_F(EffectDirectorEvents, AWaitIsDroppedWithTheGateToldWhenTheTimerMovesOn)
{
    withGate();
    gate.verdict = V::wait;
    focusEnding();
    ASSERT_TRUE(director.waiting());
    command(FocusCommand::restart);
    EXPECT_FALSE(director.waiting());
    EXPECT_EQ(gate.drops, 1);
    director.waitEnded(WaitEnd::play, *engine);
    EXPECT_EQ(onStage(), std::nullopt);
}

TEST_F(EffectDirectorEvents, PausingABreakEndsItsCoverOnlyWhenPausingClearsTheBreak)
{
    for (const bool clears : {false, true}) {
        SCOPED_TRACE(clears ? "pausing clears" : "pausing keeps");
        withGate();
        withCover();
        director.pauseClearsBreak = [clears] { return clears; };
        cover->ends.clear();
        cover->shows.clear();
        useEngine(directorPlan(true));
        focusEnding();
        ASSERT_EQ(cover->shows.size(), 1u);
        until(K::phaseStarted);
        ASSERT_EQ(engine->phase(), FocusPhase::shortBreak);
        ASSERT_TRUE(cover->isShowing());

        command(FocusCommand::pause);
        EXPECT_EQ(cover->isShowing(), !clears);
        // The recorded `false` is `atOnce`: pausing asks the cover to leave with its exit, not to
        // vanish.
        EXPECT_EQ(cover->ends, clears ? std::vector {false} : std::vector<bool> {});
        command(FocusCommand::reset);
    }
}

// `withCover()` makes pausing clear the break, so the cover is gone by the time of the resume.
// Resuming raises it again without a new focus end.
TEST_F(EffectDirectorEvents, AResumedBreakGetsItsCoverBack)
{
    withCover();
    useEngine(directorPlan(true));
    focusEnding();
    until(K::phaseStarted);
    command(FocusCommand::pause);
    ASSERT_FALSE(cover->isShowing());
    cover->shows.clear();
    command(FocusCommand::resume);
    ASSERT_EQ(cover->shows.size(), 1u);
    EXPECT_TRUE(cover->shows[0].onCover);
}

TEST_F(EffectDirectorEvents, AnUncoveredBreakPlaysOnTheStageUntilTheTimerMovesPastIt)
{
    withCover();
    useEngine(directorPlan(true));
    command(FocusCommand::start);
    // With the flag set, the auto-started break is treated as if it had no cover: the effect plays
    // on the stage at the focus end and runs on into the break. Leaving the break for the next
    // focus clears the flag.
    director.breakUncovered = true;
    until(K::focusEnding);
    EXPECT_EQ(onStage(), "Snowfall");
    until(K::phaseStarted);
    ASSERT_EQ(engine->phase(), FocusPhase::shortBreak);
    EXPECT_TRUE(cover->shows.empty());
    EXPECT_EQ(onStage(), "Snowfall");
    EXPECT_TRUE(director.breakUncovered);

    command(FocusCommand::skip);
    ASSERT_EQ(engine->phase(), FocusPhase::focus);
    EXPECT_FALSE(director.breakUncovered);
    settle();
    EXPECT_EQ(onStage(), std::nullopt);
}

// Snowfall runs on into an uncovered break, but an alarm has done its work once the break starts,
// so the same event makes it leave.
TEST_F(EffectDirectorEvents, AnAlarmStopsAsAnUncoveredBreakStarts)
{
    preferences.setScreenEffect(E::lighthouse);
    useEngine(directorPlan(true));
    focusEnding();
    ASSERT_EQ(onStage(), "Lighthouse");
    until(K::phaseStarted);
    settle();
    EXPECT_EQ(onStage(), std::nullopt);
    EXPECT_TRUE(loggedEndingWith("Lighthouse: timer moved on"));
}

} // namespace
} // namespace quillet
