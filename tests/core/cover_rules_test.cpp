/*
 * Pins the timing and decision rules of CoverRules on plain numbers: the tests pass each moment in
 * as seconds, so no real clock runs. Rules that need no showing, such as limitFor or stageStart,
 * are checked from tables. The others start from CoverRules::shown, which takes the moment of
 * showing, the timeline second it starts at and the limit in seconds. That object remembers
 * earlier calls (a hot key refusal, a keyboard grab, the start of the no-way-out count, when the
 * Esc key hides), so in those tests the order of the calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/cover_rules.h"

namespace quillet {
namespace {

using E = ScreenEffect;

TEST(CoverRules, NoCoverInTheFirstFiveSecondsAfterLaunch)
{
    // The launch stands at 100, not 0, so a rule that looked at the current time alone would fail.
    // The bound is half-open: 4.999 s is still too soon, 5.0 s is not.
    const std::pair<double, bool> cases[] = {{0, true}, {4.9, true}, {4.999, true}, {5.0, false}, {60, false}};
    for (const auto& [since, tooSoon] : cases)
        EXPECT_EQ(CoverRules::tooSoonAfterLaunch(100, 100 + since), tooSoon) << since;
}

TEST(CoverRules, TheLimitIsFocusLeftPlusTheBreakPlusThirtySeconds)
{
    struct Case {
        double focusLeft, nextBreak, limit;
    };
    // The limit is a length in seconds, not a moment: 12.5 + 60 + 30 = 102.5.
    const Case cases[] = {
        {120, 300, 450},
        {0, 300, 330},
        {-4, 300, 330}, // a focus already over counts as 0
        {12.5, 60, 102.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoverRules::limitFor(c.focusLeft, c.nextBreak), c.limit) << c.focusLeft;

    // The limit counts from the moment of showing, so 1000 + 450 = 1450 is the last moment that is
    // still allowed.
    const auto rules = CoverRules::shown(1000, 0, CoverRules::limitFor(120, 300));
    EXPECT_FALSE(rules.pastLimit(1450));
    EXPECT_TRUE(rules.pastLimit(1450.1));
}

TEST(CoverRules, WhenTheCoverWaitsForTheStage)
{
    // The expected pair is whether the cover waits, then the timeline second it starts at. In the
    // snowfall rows canHandOver changes only the second value, 2 or 0; a missing show or one that
    // is not playing ends the wait itself.
    struct Case {
        std::optional<E> effect;
        bool hasShow, playing, canHandOver;
        CoverRules::StageStart expected;
    };
    const Case cases[] = {
        {std::nullopt, true, true, true, {false, 0}},
        {E::redAlert, true, true, true, {false, 0}},
        {E::snowfall, true, true, true, {true, 2}},
        {E::snowfall, true, true, false, {true, 0}},
        {E::snowfall, true, false, true, {false, 0}}, // a show that is leaving
        {E::snowfall, false, true, true, {false, 0}}, // a preview or a shortcut play
        {E::cloudyFog, true, true, true, {true, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoverRules::stageStart(c.effect, c.hasShow, c.playing, c.canHandOver), c.expected)
            << (c.effect ? toString(*c.effect) : "none") << c.hasShow << c.playing << c.canHandOver;

    // Shown at 50 on timeline second 2, the cover still waits at 53, where its timeline reads 5,
    // and gives up just after.
    const auto rules = CoverRules::shown(50, 2, 400);
    EXPECT_EQ(rules.timeline(50), 2);
    EXPECT_TRUE(rules.waitsForStage(53));
    EXPECT_FALSE(rules.waitsForStage(53.1));
}

TEST(CoverRules, TheAnnouncementNamesWholeMinutesAtLeastOne)
{
    // Seconds are cut down to whole minutes, not rounded: 119 gives 1 and 120 gives 2. Below a
    // minute the result is raised to 1, so 0 is never announced.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 1}, {30, 1}, {119, 1}, {120, 2}, {300, 5}, {4500, 75}};
    for (const auto& [seconds, minutes] : cases)
        EXPECT_EQ(CoverRules::announcedMinutes(seconds), minutes) << seconds;
}

TEST(CoverRules, TheRoundsNeverStepBack)
{
    using V = std::vector<double>;
    struct Case {
        std::optional<V> shown;
        V next;
        bool moves;
    };
    // With nothing shown yet, even empty bars count as a move. Otherwise equal bars and a smaller
    // sum stay put: 1 + 0.4 is less than 1 + 0.5.
    const Case cases[] = {
        {std::nullopt, {0, 0}, true},
        {V {1, 0.5}, {1, 0.5}, false},
        {V {1, 0.5}, {1, 0.6}, true},
        {V {1, 0.5}, {1, 0.4}, false},
        {V {1, 0.5}, {0.5, 1}, true}, // same sum, another shape
        {V {1, 1}, {0, 0, 0}, false}, // a new day's empty bars wait
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoverRules::roundsMove(c.shown, c.next), c.moves);
}

TEST(CoverRules, TheCountdownEndFollowsTheEngine)
{
    const WallDate now {1000};
    const WallDate end {1300};
    struct Case {
        std::optional<WallDate> shown;
        bool running, paused;
        double remaining;
        std::optional<WallDate> expected;
    };
    // The end is now plus the time remaining. At 300.4 s left that would be 1300.4, within half a
    // second of the shown 1300, so the old end comes back unchanged; 310 s left gives 1310 and
    // replaces it. Not running has two outcomes: a pause clears the end, while a finished break
    // keeps it.
    const Case cases[] = {
        {std::nullopt, true, false, 300, end},
        {end, true, false, 300.4, end},           // jitter below half a second stays
        {end, true, false, 299.6, end},
        {end, true, false, 310, WallDate {1310}}, // resumed after a pause: the end moves
        {end, false, true, 250, std::nullopt},    // paused: the fixed time left shows
        {std::nullopt, false, false, 300, std::nullopt}, // the break has not begun
        {end, false, false, 0, end},              // the break is over: 0:00 stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoverRules::breakEndsAt(c.shown, c.running, c.paused, now, c.remaining), c.expected) << c.remaining;
}

TEST(CoverRules, TheEscHotKeyFromThreeAndAHalfSecondsWithARetryEverySecond)
{
    auto rules = CoverRules::shown(0, 0, 400);
    EXPECT_FALSE(rules.triesHotKey(3.4, false));
    EXPECT_TRUE(rules.triesHotKey(3.5, false));
    // The last argument, when true, stops the tries even though the time has come.
    EXPECT_FALSE(rules.triesHotKey(3.5, true));

    // This call does two things: it stores the time of the refusal, which puts the next try off to
    // 4.5, and it answers whether to log it.
    EXPECT_TRUE(rules.hotKeyRefused(3.5)); // the one refusal that is logged
    EXPECT_FALSE(rules.triesHotKey(4.0, false));
    EXPECT_FALSE(rules.triesHotKey(4.4, false));
    EXPECT_TRUE(rules.triesHotKey(4.5, false));
    // The second refusal is not logged but still moves the retry, now to 5.5: 5.0 is too early and
    // 5.6 is late enough.
    EXPECT_FALSE(rules.hotKeyRefused(4.5));
    EXPECT_FALSE(rules.triesHotKey(5.0, false));
    EXPECT_TRUE(rules.triesHotKey(5.6, false));

    // A new showing logs its first refusal again.
    rules = CoverRules::shown(100, 0, 400);
    EXPECT_EQ(rules.escapeRefusedAt(), std::nullopt);
    EXPECT_TRUE(rules.hotKeyRefused(104));
}

TEST(CoverRules, CatchingFromSixSecondsOnceTheBreakRuns)
{
    const auto rules = CoverRules::shown(0, 0, 400);
    // Both conditions must hold. At 20 s the time has long passed, but the break is not running,
    // so nothing is caught.
    const std::tuple<double, bool, bool> cases[] = {
        {5.9, true, false},
        {6, true, true},
        {20, false, false}, // shown during the focus's lead-in
        {26, true, true},
    };
    for (const auto& [at, running, catches] : cases)
        EXPECT_EQ(rules.catches(at, running), catches) << at;
}

TEST(CoverRules, TheKeyboardIsGrabbedAgainAfterASecondWithoutIt)
{
    auto rules = CoverRules::shown(0, 0, 400);
    rules.keyboardGrabbed(6);
    EXPECT_EQ(rules.lastGrab(), 6);
    // Counted from the grab at 6, 6.5 is only half a second and 7 is the first moment that
    // qualifies. A cover that has the keyboard never grabs again, however long ago the last grab
    // was.
    const std::tuple<double, bool, bool> cases[] = {
        {6.5, false, false},
        {7, true, false},
        {7, false, true},
        {9, true, false},
    };
    for (const auto& [at, hasKeyboard, regrabs] : cases)
        EXPECT_EQ(rules.regrabsKeyboard(at, hasKeyboard), regrabs) << at << hasKeyboard;
}

TEST(CoverRules, NoWayOutForTwoSecondsTakesTheCoverAway)
{
    auto rules = CoverRules::shown(0, 0, 400);
    struct Step {
        double at;
        bool works;
        bool leaves;
    };
    // The steps run in order on one object: the call at 6.1 stores the start of the count that the
    // later ones are measured against.
    const Step steps[] = {
        {6.0, true, false},
        {6.1, false, false}, // the count starts
        {7.0, false, false},
        {8.0, false, false}, // 1.9 s
        {8.1, false, true},  // 2.0 s
    };
    for (const auto& s : steps)
        EXPECT_EQ(rules.noWayOut(s.at, s.works), s.leaves) << s.at;

    // A way out that works, or a window that takes the keyboard, starts the count again.
    rules = CoverRules::shown(0, 0, 400);
    EXPECT_FALSE(rules.noWayOut(6, false));
    // Without this reset the count would still run from 6, and the call at 9.9 would already be
    // past two seconds.
    EXPECT_FALSE(rules.noWayOut(7.5, true));
    EXPECT_FALSE(rules.noWayOut(8, false));
    EXPECT_FALSE(rules.noWayOut(9.9, false));
    // The count running since 8 is dropped here; kept, it would reach two seconds at 10. The next
    // failing call starts a new one, so the cover leaves at 12.
    rules.keyboardGained();
    EXPECT_EQ(rules.brokenSince(), std::nullopt);
    EXPECT_FALSE(rules.noWayOut(10, false));
    EXPECT_FALSE(rules.noWayOut(11.9, false));
    EXPECT_TRUE(rules.noWayOut(12, false));
}

TEST(CoverRules, TheDrawnEscKeyStaysToTwentyOneSecondsAndFiveAfterAClick)
{
    auto rules = CoverRules::shown(0, 0, 400);
    EXPECT_EQ(rules.escapeHideAt(), 21);
    EXPECT_TRUE(rules.escapeShown(20.9));
    EXPECT_FALSE(rules.escapeShown(21));

    rules.revealEscape(10); // inside the first 21 s a click changes nothing
    EXPECT_EQ(rules.escapeHideAt(), 21);
    // A click asks for five more seconds but never shortens the time: at 10 it would give 15, less
    // than 21, while at 30 it gives 35.
    rules.revealEscape(30);
    EXPECT_EQ(rules.escapeHideAt(), 35);
    EXPECT_TRUE(rules.escapeShown(34.9));
    EXPECT_FALSE(rules.escapeShown(35));

    // On a carried-over timeline the times count from timeline second 2.
    auto carried = CoverRules::shown(0, 2, 400);
    // Clock second 19 is timeline second 21 here, so the key is already gone. The hide time is
    // kept in timeline seconds as well: a click at 28 falls on 30 and gives 35.
    EXPECT_FALSE(carried.escapeShown(19));
    carried.revealEscape(28);
    EXPECT_EQ(carried.escapeHideAt(), 35);
}

TEST(CoverRules, BackAfterAWakeOnlyWithThirtySecondsOfARunningBreak)
{
    struct Case {
        bool running, camera, microphone;
        double remaining;
        bool back;
    };
    // Exactly 30 s left is enough. A camera or microphone in use keeps the cover away however much
    // of the break is left.
    const Case cases[] = {
        {true, false, false, 31, true},
        {true, false, false, 30, true},
        {true, false, false, 29, false},
        {false, false, false, 200, false}, // paused, done or no break
        {true, true, false, 200, false},
        {true, false, true, 200, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoverRules::comesBackAfterWake(c.running, c.camera, c.microphone, c.remaining), c.back)
            << c.remaining;
}

TEST(CoverRules, AfterAWakeTheCoverStandsSettledAndCatchesAtOnce)
{
    auto rules = CoverRules::shown(0, 0, 400);
    // Leaves a refusal and a running no-way-out count behind, to show which of them survives the
    // wake.
    rules.hotKeyRefused(4);
    rules.noWayOut(7, false); // the count had begun when the machine slept

    const double wake = 1000;
    // The showing is dated six seconds back, which is the age from which catches says yes, so
    // catching works at the wake itself. The timeline then reads 13.5 + 6 = 19.5, and the Esc key,
    // hidden at 27, stays for another 7.5 s.
    rules.returnAfterWake(wake, 31);
    EXPECT_EQ(rules.timelineStart(), 13.5);
    EXPECT_EQ(rules.shownAt(), wake - 6);
    EXPECT_EQ(rules.timeline(wake), 19.5);
    EXPECT_EQ(rules.escapeHideAt(), 27);
    EXPECT_EQ(rules.limit(), 67);
    EXPECT_TRUE(rules.escapeShown(wake + 7.4));
    EXPECT_FALSE(rules.escapeShown(wake + 7.5));
    EXPECT_TRUE(rules.catches(wake, true));
    // Retried at once; the refusal of this showing was already logged.
    EXPECT_TRUE(rules.triesHotKey(wake, false));
    // Must follow the triesHotKey check: a refusal stored at the wake would put the next try off
    // by a second.
    EXPECT_FALSE(rules.hotKeyRefused(wake));
    // Time asleep does not count towards the no-way-out guard.
    EXPECT_EQ(rules.brokenSince(), std::nullopt);
    // Starts a new count. Had the one from second 7 been kept, the cover would leave right here.
    EXPECT_FALSE(rules.noWayOut(wake, false));
    // 31 + 6 + 30 s from 6 s before the wake: gone 61 s after it at the latest.
    EXPECT_FALSE(rules.pastLimit(wake + 61));
    EXPECT_TRUE(rules.pastLimit(wake + 61.1));
}

} // namespace
} // namespace quillet
