// The director's direct requests: a call that starts, the play-effect
// shortcut, Try It on the cover or the stage; and how it picks: random draws,
// simpler variants with their log line, the photo fallback, the capture setting.
#include "tests/effects/effect_director_support.h"

namespace quillet {
namespace {

using testing::DirectorRig;
using testing::directorPlan;
using E = ScreenEffect;
using V = EffectVerdict;

// The rig brings the director, its fakes and the helpers used below; the empty class gives these
// cases a suite name of their own, and gtest builds a fresh rig for each of them.
class EffectDirectorRequests : public DirectorRig {};

TEST_F(EffectDirectorRequests, ACallStopsARealShowDropsTheWaitAndHidesTheCoverAtOnce)
{
    withGate();
    withCover();
    focusEnding();
    ASSERT_EQ(onStage(), "Snowfall");
    director.callStarted();
    EXPECT_EQ(onStage(), std::nullopt);
    EXPECT_TRUE(logged("Stopped Snowfall: a call started"));

    // A wait is dropped and the gate told; a showing cover goes at once.
    command(FocusCommand::reset);
    // With this verdict the next focus end puts nothing on the stage; the effect is held in
    // waiting() until the gate reports back.
    gate.verdict = V::wait;
    focusEnding();
    ASSERT_TRUE(director.waiting());
    // Set only now, after the wait has begun, so that one call has both a wait to drop and a cover
    // to hide.
    cover->showing = true;
    director.callStarted();
    EXPECT_FALSE(director.waiting());
    EXPECT_EQ(gate.drops, 1);
    // One end and no more, with true as its argument: the cover goes at once.
    EXPECT_EQ(cover->ends, std::vector {true});
}

// Smart pause may report a call or end a wait while it answers; the director
// holds nothing across the question.
TEST_F(EffectDirectorRequests, CallbacksFromInsideTheGatesAnswerLeaveASoundState)
{
    withGate();
    gate.verdict = V::wait;
    focusEnding();
    ASSERT_EQ(director.waiting(), (EffectDue {E::snowfall, false, false}));

    // The next request drops that wait; a call starts while it is asked about.
    gate.verdict = V::skipThisRound;
    // Runs inside the gate's verdict, while the director is still waiting for the answer. By then
    // the old wait must be gone, or waitEnded(play) would put Snowfall on the stage in the middle
    // of the question.
    gate.duringVerdict = [this] {
        director.callStarted();
        director.waitEnded(WaitEnd::play, *engine);
    };
    deliver({FocusEvent::focusEnding()});
    // Exactly one drop, for the old wait: the call that starts during the question finds nothing
    // left to drop.
    EXPECT_EQ(gate.drops, 1);
    EXPECT_FALSE(director.waiting());
    EXPECT_EQ(onStage(), std::nullopt);

    // A wait that ends inside the question that starts it: the new wait stands.
    gate.verdict = V::wait;
    deliver({FocusEvent::focusEnding()});
    EXPECT_EQ(director.waiting(), (EffectDue {E::snowfall, false, false}));
    EXPECT_EQ(onStage(), std::nullopt);
    // An end that came too early isn't kept for later either: nothing has played.
    EXPECT_TRUE(played.empty());
}

TEST_F(EffectDirectorRequests, ACallLeavesAPreviewAndAShortcutPlayAlone)
{
    director.tryIt(E::fireflies, std::nullopt, false);
    director.callStarted();
    EXPECT_EQ(onStage(), "Fireflies");

    // The stage is cleared first because the shortcut stops a running show and would not start a
    // new one.
    director.stage().stop("next");
    director.playFromShortcut();
    director.callStarted();
    EXPECT_EQ(onStage(), "Snowfall");
    EXPECT_TRUE(director.stage().isPlaying());
}

TEST_F(EffectDirectorRequests, TheShortcutTogglesItsOwnPlay)
{
    preferences.setScreenEffectOn(false); // the shortcut plays the chosen effect anyway
    director.playFromShortcut();
    ASSERT_EQ(onStage(), "Snowfall");
    EXPECT_TRUE(director.stage().showIsByShortcut());
    EXPECT_FALSE(director.stage().showIsPreview());
    // A play by shortcut takes the Esc key, which a preview from Try It doesn't.
    EXPECT_TRUE(holdsEsc());
    // The play isn't reported as one after a focus, and playing() stays empty too, although the
    // stage is busy.
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(director.playing(), std::nullopt);

    director.playFromShortcut();
    EXPECT_EQ(onStage(), std::nullopt);
    EXPECT_TRUE(logged("Stopped Snowfall: shortcut"));
}

TEST_F(EffectDirectorRequests, TheShortcutStopsAnAfterFocusShowToo)
{
    focusEnding();
    ASSERT_EQ(onStage(), "Snowfall");
    // The shortcut looks at whether a show is running, not at who started it, and logs the same
    // reason for both.
    director.playFromShortcut();
    EXPECT_EQ(onStage(), std::nullopt);
    EXPECT_TRUE(logged("Stopped Snowfall: shortcut"));
}

TEST_F(EffectDirectorRequests, TheShortcutGivesWayToTheCover)
{
    withCover();
    cover->showing = true;
    director.playFromShortcut();
    // While the break's real cover shows, the press does nothing at all; it neither plays nor ends
    // the cover.
    EXPECT_EQ(onStage(), std::nullopt);

    cover->showing = false;
    cover->previewShowing_ = true;
    // With only a preview on the cover, this press is spent on ending it. The next one finds
    // neither cover nor preview and plays.
    director.playFromShortcut();
    EXPECT_EQ(cover->previewEnds, 1);
    EXPECT_EQ(onStage(), std::nullopt);

    director.playFromShortcut();
    EXPECT_EQ(onStage(), "Snowfall");
}

TEST_F(EffectDirectorRequests, ARandomShortcutAvoidsItsLastPickAndLeavesTheBagAlone)
{
    struct Case {
        const char* name;
        bool captureAllowed;
        E expected;
        const char* scene;
    };
    // The same draw is made twice with a different set to choose from: without Screen Recording
    // the real ripple is out, so the pick moves on to Fireflies.
    for (const auto& row : std::vector<Case> {
             {"with Screen Recording", true, E::realRipple, "Real ripple"},
             {"without Screen Recording", false, E::fireflies, "Fireflies"},
         }) {
        SCOPED_TRACE(row.name);
        permission.allowed = row.captureAllowed;
        preferences.setScreenEffectRandom(true);
        // Filled with an effect that is neither the last pick nor an expected one, so a draw from
        // the bag, or a change to it, would show.
        preferences.setRandomEffectBag({E::codeRain});
        // The shortcut remembers its last pick here, apart from the preference that keeps the last
        // effect drawn after a focus.
        director.lastTriedRandom = E::drawnRipple;

        director.playFromShortcut();
        EXPECT_EQ(director.lastTriedRandom, row.expected);
        EXPECT_EQ(onStage(), row.scene);
        EXPECT_EQ(preferences.randomEffectBag(), std::vector {E::codeRain});
        EXPECT_EQ(preferences.lastRandomEffect(), std::nullopt);
        EXPECT_FALSE(log.contains(QStringLiteral("effects"), QStringLiteral("Random picked codeRain")));
        // A second press stops the show, so the next row starts with an empty stage.
        director.playFromShortcut();
    }
}

TEST_F(EffectDirectorRequests, TryItOnTheCoverStopsTheStage)
{
    withCover();
    // The fake cover accepts the try-out, so the show already on the stage has to make way for it.
    cover->takesTryOut = true;
    director.playFromShortcut();
    director.tryIt(E::fireflies, 2u, true);
    EXPECT_EQ(cover->tryOuts, std::vector {E::fireflies});
    // The chosen display is passed on to the cover unchanged.
    EXPECT_EQ(cover->tryOutDisplays, (std::vector<std::optional<std::uint32_t>> {2u}));
    EXPECT_EQ(onStage(), std::nullopt);
    EXPECT_TRUE(logged("Stopped Snowfall: Try It on the cover"));

    // A later focus end ends the try-out first.
    focusEnding();
    // The try-out has to end before the focus end's own effect takes the stage, so one focus end
    // does both.
    EXPECT_EQ(cover->previewEnds, 1);
    EXPECT_EQ(onStage(), "Snowfall");
}

TEST_F(EffectDirectorRequests, TryItWhileTheCoverShowsPlaysNothing)
{
    withCover();
    // The cover would accept, so the empty list of try-outs below shows that the director refused
    // before asking it.
    cover->takesTryOut = true;
    cover->showing = true;
    director.tryIt(E::fireflies, std::nullopt, false);
    EXPECT_TRUE(cover->tryOuts.empty());
    EXPECT_EQ(onStage(), std::nullopt);
    EXPECT_TRUE(logged("fireflies not tried: the break's cover is showing"));
}

TEST_F(EffectDirectorRequests, TryItOnTheStageIsAPreviewOnItsScreen)
{
    for (const bool withACover : {false, true}) {
        SCOPED_TRACE(withACover ? "the cover declines" : "no cover");
        // Without withCover() the rig's cover object exists but isn't attached. Here it is
        // attached by hand and, with takesTryOut left alone, declines.
        director.cover = withACover ? cover : nullptr;
        director.tryIt(E::fireflies, 2u, false);
        ASSERT_EQ(onStage(), "Fireflies");
        EXPECT_TRUE(director.stage().showIsPreview());
        // Only the display asked for gets the show.
        EXPECT_EQ(director.stage().showScreenCount(), 1u);
        EXPECT_FALSE(holdsEsc());
        EXPECT_TRUE(played.empty());
        // A preview is reported by playing(), unlike a play by shortcut, but it still doesn't
        // count as played.
        EXPECT_EQ(director.playing(), E::fireflies);
        director.stage().stop("next");
    }
    // Asked once, in the second round: the fake notes the request even though it declines it.
    EXPECT_EQ(cover->tryOuts, std::vector {E::fireflies});
}

TEST_F(EffectDirectorRequests, TheSimplerTryItLogsItsVariantButIsNoFallback)
{
    // The last argument asks for the simpler form, so the ripple plays as if capture were refused
    // while the permission itself stays granted.
    director.tryIt(E::realRipple, std::nullopt, true);
    EXPECT_EQ(onStage(), "Drawn ripple");
    EXPECT_TRUE(logged("realRipple: Screen Recording isn't allowed; playing Drawn ripple"));
    EXPECT_EQ(fellBack, 0);
    EXPECT_TRUE(permission.allowed);
}

TEST_F(EffectDirectorRequests, ASimplerVariantAfterAFocusIsLoggedAndCounted)
{
    struct Case {
        const char* name;
        E effect;
        bool captureAllowed;
        bool reduceMotion;
        const char* scene;
        std::optional<std::string> line;
    };
    // A row without a line expects no fallback to be counted. Where both reasons apply, as for
    // glass without Screen Recording under Reduce Motion, the line names Screen Recording.
    const std::vector<Case> cases = {
        {"fog without Screen Recording", E::cloudyFog, false, false, "Cloudy fog",
            "cloudyFog: Screen Recording isn't allowed; playing Cloudy fog"},
        {"ripple under Reduce Motion", E::realRipple, true, true, "Drawn ripple (Reduce Motion)",
            "realRipple: Reduce Motion is on, so nothing bends; playing Drawn ripple (Reduce Motion)"},
        {"glass without Screen Recording under Reduce Motion", E::rainOnGlass, false, true,
            "Rain on glass (Reduce Motion)",
            "rainOnGlass: Screen Recording isn't allowed; playing Rain on glass (Reduce Motion)"},
        {"glass with Screen Recording", E::rainOnGlass, true, false, "Rain on glass, real glass", std::nullopt},
        {"the drawn ripple never falls back", E::drawnRipple, false, true, "Drawn ripple (Reduce Motion)",
            std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        permission.allowed = row.captureAllowed;
        displayOptions.reduceMotion = row.reduceMotion;
        preferences.setScreenEffect(row.effect);
        // A new engine for each row, so that its focus can run to the end again whatever state the
        // row before left.
        useEngine(directorPlan(false));
        fellBack = 0;
        played.clear();
        log.clear();
        focusEnding();
        EXPECT_EQ(onStage(), row.scene);
        // What counts as played is the effect that was chosen, not the simpler scene that stood in
        // for it.
        EXPECT_EQ(played, std::vector {row.effect});
        EXPECT_EQ(fellBack, row.line ? 1 : 0);
        if (row.line) {
            EXPECT_TRUE(logged(*row.line)) << ::testing::PrintToString(effectLines());
        }
        director.stage().stop("next");
    }
}

TEST_F(EffectDirectorRequests, ThePhotoEffectsFallBackToTheirDrawnScenes)
{
    using S = SceneKind;
    // Only the kind of scene changes; the other two fields are carried over, as the true here
    // shows.
    EXPECT_EQ(EffectDirector::photoFallback({S::rainOnRealGlass, true, std::nullopt}),
        (SceneVariant {S::paintedRainOnGlass, true, std::nullopt}));
    EXPECT_EQ(EffectDirector::photoFallback({S::cloudyFogOverPhoto, false, std::nullopt}),
        (SceneVariant {S::cloudyFog, false, std::nullopt}));
    EXPECT_EQ(EffectDirector::photoFallback({S::realRipple, false, std::nullopt}),
        (SceneVariant {S::drawnRipple, false, std::nullopt}));
    for (const S kind : allCases<S>()) {
        // Kinds that need a photo are passed over, so a new one needs an expectation of its own
        // above.
        if (!needsScreenPhoto(kind)) {
            EXPECT_EQ(EffectDirector::photoFallback({kind, false, std::nullopt}), std::nullopt) << toString(kind);
        }
    }
}

TEST_F(EffectDirectorRequests, ARandomEffectIsDrawnFromTheBagAndUsedUpWhenItPlays)
{
    preferences.setScreenEffectRandom(true);
    preferences.setRandomEffectBag({E::snowfall, E::snowfall, E::fireflies});
    focusEnding();
    EXPECT_TRUE(logged("Random picked snowfall"));
    EXPECT_EQ(onStage(), "Snowfall");
    // Both copies of snowfall leave the bag, so a doubled entry can't bring the same effect up
    // again before the bag is refilled.
    EXPECT_EQ(preferences.randomEffectBag(), std::vector {E::fireflies});
    EXPECT_EQ(preferences.lastRandomEffect(), E::snowfall);
    EXPECT_EQ(played, std::vector {E::snowfall});
}

TEST_F(EffectDirectorRequests, RandomWithoutScreenRecordingKeepsToThePlainEffectsAndNeverTheAlarm)
{
    permission.allowed = false;
    preferences.setScreenEffectRandom(true);
    // The bag starts with two effects that mustn't come up, so entries stored earlier have to be
    // checked as well as those of a fresh fill.
    preferences.setRandomEffectBag({E::rainOnGlass, E::redAlert});
    // Real random draws replace the rig's own, so the rules below have to hold for whatever order
    // comes up.
    director.random = RandomIndex(systemRandomIndex);
    command(FocusCommand::start);
    until(K::focusEnding);
    for (int i = 0; i < 40; ++i)
        deliver({FocusEvent::focusEnding()});
    // One effect from the engine's own focus end and 40 from the events delivered by hand.
    ASSERT_EQ(played.size(), 41u);
    for (const E effect : played) {
        EXPECT_NE(effect, E::rainOnGlass);
        EXPECT_NE(effect, E::cloudyFog);
        EXPECT_NE(effect, E::realRipple);
        EXPECT_NE(effect, E::redAlert);
    }
    // Every plain effect came once before any came again.
    std::vector<E> firstSix(played.begin(), played.begin() + 6);
    // Sorting puts equal effects side by side, which is what adjacent_find needs to notice a
    // repeat.
    std::sort(firstSix.begin(), firstSix.end());
    EXPECT_EQ(std::adjacent_find(firstSix.begin(), firstSix.end()), firstSix.end());
    // Drawing an effect 41 times must not have asked for the permission on the way.
    EXPECT_EQ(access.status(), ScreenRecordingStatus::notAsked);
}

TEST_F(EffectDirectorRequests, TheStageFollowsTheHideFromCaptureSetting)
{
    EXPECT_FALSE(director.stage().hideFromCapture);
    preferences.setHideFromCapture(true);
    // The running director follows the preference at once, with no show or restart in between.
    EXPECT_TRUE(director.stage().hideFromCapture);
    preferences.setHideFromCapture(false);
    EXPECT_FALSE(director.stage().hideFromCapture);
}

TEST_F(EffectDirectorRequests, ANewDirectorStartsFromTheStoredSetting)
{
    preferences.setHideFromCapture(true);
    // Built after the preference was set, so no change will be announced to it: the constructor
    // has to read the stored value itself.
    EffectDirector other {preferences, access, permission, [] { return DisplayOptions {}; }, power,
        HardwareProfile {}, EffectStage::Services {hotKeys, screens, schedule.clock(), schedule.schedule()}};
    EXPECT_TRUE(other.stage().hideFromCapture);
}

} // namespace
} // namespace quillet
