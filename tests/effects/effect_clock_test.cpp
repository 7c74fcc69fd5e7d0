/*
 * Pins down the effect clock's rules as plain calculation: how far an effect has faded during its
 * exit, what frame pace it gets from its age and the power conditions, and which setters send a
 * change signal. The last two tests check how a screen's frame and notch become the place an
 * effect draws in. No real time passes, since each question is asked with an explicit date.
 */
#include <gtest/gtest.h>

#include "effects/effect_clock.h"
#include "effects/effect_screen.h"

namespace quillet {
namespace {

// The dates below are offsets from this fixed one, so results don't depend on when the tests run.
const WallDate T {800'000'000};

TEST(EffectClockPresence, FadesWithASmoothstepOverTheExit)
{
    struct Row {
        std::optional<EffectLeaving> leaving;
        double at; // seconds after T
        double presence;
    };
    const EffectLeaving twoSeconds {T, 2};
    // With x the part of the exit gone by, presence is 1 - x * x * (3 - 2x): 0.5 s into 2 s, x is
    // 0.25 and the result 0.84375. For a length of 0 that part would be 0 / 0 at the start, hence
    // the rows of their own.
    const Row rows[] = {
        {std::nullopt, -100, 1},
        {std::nullopt, 0, 1},
        {std::nullopt, 1e6, 1},
        {twoSeconds, -1, 1},
        {twoSeconds, 0, 1},
        {twoSeconds, 0.5, 1 - 0.0625 * 2.5},
        {twoSeconds, 1, 0.5},
        {twoSeconds, 2, 0},
        {twoSeconds, 30, 0},
        // An exit of no length is over once it begins.
        {EffectLeaving {T, 0}, -0.1, 1},
        {EffectLeaving {T, 0}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at);
        EXPECT_NEAR(EffectClockRules::presence(row.leaving, T.plusSeconds(row.at)), row.presence, 1e-12);
    }
}

TEST(EffectClockPace, MeasuresTheAgeFromStartAndReadsTheConditionsAtEachAsk)
{
    EffectClock clock(T);
    clock.setLong(true);
    clock.setSettles(true);
    PowerConditions now = PowerConditions::standard();
    now.onBattery = true;
    int reads = 0;
    // The reader captures now by reference, so a later change to it reaches the clock without
    // another setConditions.
    clock.setConditions([&] {
        ++reads;
        return now;
    });

    // Before the start counts as age 0: not settled yet.
    EXPECT_EQ(clock.currentPace(60, T.plusSeconds(-50)), (EffectPace {60, false}));
    EXPECT_EQ(clock.currentPace(60, T.plusSeconds(19.9)), (EffectPace {60, false}));
    // The slower pace begins at exactly 20 seconds of age, not after it.
    EXPECT_EQ(clock.currentPace(60, T.plusSeconds(20)), (EffectPace {20, false}));
    // A head start moves the origin back.
    clock.setStart(T.plusSeconds(-15));
    // Started at -15, the effect is 20 seconds old at 5.
    EXPECT_EQ(clock.currentPace(60, T.plusSeconds(5)), (EffectPace {20, false}));
    now.heat = HeatState::critical;
    // Only 15 seconds old here, so it is the heat and not the age that lowers the pace.
    EXPECT_EQ(clock.currentPace(60, T), (EffectPace {15, true}));
    // One read for each of the five asks: nothing is cached.
    EXPECT_EQ(reads, 5);
}

TEST(EffectClockPace, AFreshClockReadsStandardConditionsAndNoStrain)
{
    EffectClock clock(T);
    EXPECT_EQ(clock.requested(), T);
    EXPECT_EQ(clock.start(), T);
    EXPECT_EQ(clock.conditions(), PowerConditions::standard());
    EXPECT_EQ(clock.strain(), MacStrain::none);
    // A request for 10 is raised to 15.
    EXPECT_EQ(clock.currentPace(10, T.plusSeconds(100)), (EffectPace {15, false}));
}

TEST(EffectClockNotify, OnlyDifferencesNotifyExceptTheTwoReaders)
{
    EffectClock clock(T);
    int changes = 0;
    QObject::connect(&clock, &EffectClock::changed, [&] { ++changes; });
    // The difference can be taken right after the change because the lambda is connected directly
    // and runs before the setter returns.
    const auto notifies = [&](auto&& change) {
        const int before = changes;
        change();
        return changes - before;
    };

    EXPECT_EQ(notifies([&] { clock.setStart(T); }), 0);
    EXPECT_EQ(notifies([&] { clock.setStart(T.plusSeconds(-1)); }), 1);
    EXPECT_EQ(notifies([&] { clock.setLong(false); }), 0);
    EXPECT_EQ(notifies([&] { clock.setLong(true); }), 1);
    EXPECT_EQ(notifies([&] { clock.setSettles(false); }), 0);
    EXPECT_EQ(notifies([&] { clock.setFinished(true); }), 1);
    EXPECT_EQ(notifies([&] { clock.setFinished(true); }), 0);
    EXPECT_EQ(notifies([&] { clock.beginLeaving(T, 2); }), 1);
    EXPECT_EQ(notifies([&] { clock.beginLeaving(T, 2); }), 0);
    // Date and length both count: the same date with another length is a new exit.
    EXPECT_EQ(notifies([&] { clock.beginLeaving(T, 3); }), 1);
    EXPECT_EQ(notifies([&] { clock.beginLeaving(T.plusSeconds(1), 3); }), 1);
    EXPECT_EQ(notifies([&] { clock.setConditions({}); }), 1);
    // Two readers can't be compared, so setting one notifies even when an empty one replaces an
    // empty one.
    EXPECT_EQ(notifies([&] { clock.setConditions({}); }), 1);
    EXPECT_EQ(notifies([&] { clock.setStrain([] { return MacStrain::some; }); }), 1);
    EXPECT_EQ(clock.strain(), MacStrain::some);
    // Moving the start earlier left the requested date alone.
    EXPECT_EQ(clock.requested(), T);
}

TEST(EffectScreenMake, APillScreenHasItsIslandBottomAtHalfTheWidthAnd32)
{
    ScreenInfo screen;
    screen.frame = {1920, 0, 1280, 800};
    const EffectScreen made = EffectScreen::make(screen, 7, 2, std::nullopt, 0.5);
    EXPECT_EQ(made.displayID, 7u);
    // The frame's x of 1920 plays no part: the middle is 1280 / 2 = 640 from the screen's own
    // edge. Below, a headroom of 0.5 is raised to 1.
    EXPECT_EQ(made.place, (OverlayPlace {1280, 800, 640, 32}));
    EXPECT_EQ(made.scale, 2);
    EXPECT_EQ(made.currentHeadroom, 1);
    EXPECT_EQ(made.budget, EffectBudget::standard());
    EXPECT_EQ(EffectScreen::make(screen, 7, 1, std::nullopt, 2.5).currentHeadroom, 2.5);
}

TEST(EffectScreenMake, ANotchedScreenMeasuresFromItsOwnLeftEdge)
{
    ScreenInfo screen;
    screen.frame = {-1512, 0, 1512, 982};
    screen.safeAreaTopInset = 32;
    screen.auxiliaryTopLeft = Rect {-1512, 950, 660, 32};
    screen.auxiliaryTopRight = Rect {-660, 950, 660, 32};
    const EffectScreen made = EffectScreen::make(screen, 1, 2);
    // The gap between the top areas runs from -852 to -660 with its middle at -756, which is 756
    // from the left edge at -1512. The bottom lies 2 below the inset of 32.
    EXPECT_EQ(made.place, (OverlayPlace {1512, 982, 756, 34}));
}

} // namespace
} // namespace quillet
