/*
 * Pins the numbers behind the snowfall: when strain thins the flakes, what the uniform rows hold,
 * which cells each layer covers, and how the veil grows and fades. Inputs from frameAt go through
 * SnowfallUniforms::make, and the resulting rows feed both the layer ranges and the crossing time.
 * The thinning takes that crossing time as a plain number, and forgets turns older than it. The
 * uniform tests address rows by index, so moving an entry to another place fails here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/snowfall_layer.h"
#include "core/snowfall_thinning.h"
#include "core/snowfall_uniforms.h"
#include "core/snowfall_veil_look.h"

namespace quillet {
namespace {

using S = MacStrain;
using Turn = SnowfallThinning::Turn;

// One frame of the thinning: the strain seen, the flakes' time, and what
// the schedule must be after it.
struct Step {
    S strain;
    double now;
    // What update returns. It is not simply "the list differs": dropping old turns or starting
    // over after a clock step also alters the list, yet returns false.
    bool changed;
    // The whole schedule after the frame, as pairs of time and share; between two turns the share
    // runs in a straight line.
    std::vector<Turn> turns;
};

// Carries one thinning through all the steps, so each row depends on those before it. The default
// crossing is longer than the time any table using it spans, which keeps old turns in the list; a
// test of forgetting must pass a shorter one.
void runSteps(const char* name, const std::vector<Step>& steps, double crossing = 47.7)
{
    SnowfallThinning thinning;
    for (const Step& step : steps) {
        EXPECT_EQ(thinning.update(step.strain, step.now, crossing), step.changed) << name << " at " << step.now;
        EXPECT_EQ(thinning.turns, step.turns) << name << " at " << step.now;
    }
}

TEST(SnowfallThinning, FollowsTheStrainDownAtOnceAndUpOnlyAfterThirtyCalmSeconds)
{
    const std::vector<Turn> heavyFromZero {{0, 0.5}};
    runSteps("calm from the start", {{S::none, 0, false, {}}, {S::none, 50, false, {}}});
    // The very first frame has no earlier share to ramp from, so a single turn sets 0.5 at once
    // instead of a three-second ramp.
    runSteps("heavy in the first frame", {{S::heavy, 12, true, {{12, 0.5}}}});
    // At 6 the turn at 8 is still ahead, so the next one is appended three seconds after it, at
    // 11. A hold at 6 would break the ramp from 5 to 8.
    runSteps("worse then worse again: no hold where the ramp is still running",
        {{S::none, 0, false, {}}, {S::some, 5, true, {{5, 1}, {8, 0.75}}},
            {S::heavy, 6, true, {{5, 1}, {8, 0.75}, {11, 0.5}}}});
    // The calm begins at 1, so 30.9 is only 29.9 s in and 31 is exactly enough. The added turn at
    // 31 repeats 0.5; without it the share would climb slowly all the way from 0 to 34.
    runSteps("back to calm only after 30 s, with a hold at the old share",
        {{S::heavy, 0, true, heavyFromZero}, {S::none, 1, false, heavyFromZero},
            {S::none, 30.9, false, heavyFromZero}, {S::none, 31, true, {{0, 0.5}, {31, 0.5}, {34, 1}}}});
    // The milder strain at 10 does not restart the wait, which still ends at 31, but the worst
    // strain seen meanwhile limits the target to 0.75.
    runSteps("a some frame inside the calm makes the way back stop at 0.75",
        {{S::heavy, 0, true, heavyFromZero}, {S::none, 1, false, heavyFromZero},
            {S::some, 10, false, heavyFromZero}, {S::none, 31, true, {{0, 0.5}, {31, 0.5}, {34, 0.75}}}});
    // Heavy at 5 discards the calm begun at 1. The next begins at 6, so 35 is 29 s in and the way
    // back comes at 36.
    runSteps("the same strain again clears the pending calm",
        {{S::heavy, 0, true, heavyFromZero}, {S::none, 1, false, heavyFromZero},
            {S::heavy, 5, false, heavyFromZero}, {S::none, 6, false, heavyFromZero},
            {S::none, 35, false, heavyFromZero}, {S::none, 36, true, {{0, 0.5}, {36, 0.5}, {39, 1}}}});
    // Half a second back is tolerated, while 99.5 to 98 empties the schedule. The step from 98 to
    // 96.5 starts over again, which is why the last turn stands alone without a ramp.
    runSteps("a clock stepped back by more than a second starts over",
        {{S::heavy, 100, true, {{100, 0.5}}}, {S::none, 99.5, false, {{100, 0.5}}},
            {S::none, 98, false, {}}, {S::some, 96.5, true, {{96.5, 0.75}}}});
    // With a crossing of 19, the frame at 20 looks back to 1 and drops the turn at 0, and the
    // frame at 23 looks back to 4 and drops the turn at 1. The last turn stays because its share
    // is not 1.
    runSteps("turns no flake still uses are forgotten", {{S::some, 0, true, {{0, 0.75}}},
        {S::heavy, 1, true, {{0, 0.75}, {1, 0.75}, {4, 0.5}}}, {S::heavy, 20, false, {{1, 0.75}, {4, 0.5}}},
        {S::heavy, 23, false, {{4, 0.5}}}}, 19);
}

// The limit is tested before adding, and one change may add two turns, so a list of 30 can end at
// 32. With the leading count pair that makes 66 floats, which still fits the 68 of the GPU list.
TEST(SnowfallThinning, RefusesTurnsPastThirtyAndKeepsThePendingCalm)
{
    SnowfallThinning thinning;
    for (int i = 0; i < 31; ++i)
        thinning.turns.push_back({double(i), 0.5});
    thinning.last = 30;
    EXPECT_FALSE(thinning.addTurn(0.5, 40));
    EXPECT_EQ(thinning.turns.size(), 31u);
    thinning.calmer = SnowfallThinning::Calmer {0, 1};
    // The pending calm is well over thirty seconds old by 40, so the way back is due. The huge
    // crossing keeps any turn from being forgotten, which would otherwise make room and let the
    // turn in.
    EXPECT_FALSE(thinning.update(S::none, 40, 1e9)) << "the turn back is refused";
    // Keeping the calm lets a later frame try again without another thirty-second wait.
    EXPECT_TRUE(thinning.calmer.has_value());

    SnowfallThinning thirty;
    for (int i = 0; i < 30; ++i)
        thirty.turns.push_back({double(i), 0.5});
    // The newest turn, at 29, is already past at 40, so the old share needs a hold before the ramp
    // to 0.75.
    EXPECT_TRUE(thirty.addTurn(0.75, 40));
    EXPECT_EQ(thirty.turns.size(), 32u) << "a hold and the new share";
}

// A turn is dropped once the next one lies at or before the cutoff, since no time still asked for
// falls between them. The last turn is dropped only if it is past and its share is 1, because an
// empty list means the same.
TEST(SnowfallThinning, ForgetsThePastAndReadsTheShareBetweenTurns)
{
    struct Case {
        std::vector<Turn> turns;
        double cutoff;
        std::vector<Turn> left;
    };
    const Case cases[] = {
        {{{0, 1}, {3, 0.5}}, 2.9, {{0, 1}, {3, 0.5}}},
        {{{0, 1}, {3, 0.5}}, 3, {{3, 0.5}}},
        {{{0, 0.5}, {10, 0.5}, {13, 1}}, 20, {}},
        {{{0, 0.5}, {10, 0.5}, {13, 1}}, 12.9, {{10, 0.5}, {13, 1}}},
        {{{5, 1}}, 5, {}},
        {{{5, 1}}, 4, {{5, 1}}},
    };
    for (const Case& c : cases) {
        SnowfallThinning thinning;
        thinning.turns = c.turns;
        thinning.forgetPast(c.cutoff);
        EXPECT_EQ(thinning.turns, c.left) << c.cutoff;
    }

    // Before the first turn its own share holds, and after the last turn the last share does.
    // Between them, 11.5 is half way from 10 to 13 and gives 0.75, while 41.5 is half way from 0.5
    // to 0.75 and gives 0.625.
    SnowfallThinning ramp;
    ramp.turns = {{10, 1}, {13, 0.5}, {40, 0.5}, {43, 0.75}};
    const std::pair<double, double> shares[] = {{0, 1}, {10, 1}, {11.5, 0.75}, {13, 0.5}, {30, 0.5}, {41.5, 0.625},
        {100, 0.75}};
    for (auto [time, share] : shares)
        EXPECT_DOUBLE_EQ(ramp.shareAt(time), share) << time;
    EXPECT_DOUBLE_EQ(SnowfallThinning().shareAt(5), 1);
}

TEST(SnowfallThinning, HandsTheGPUACountedPaddedListOfPairs)
{
    SnowfallThinning thinning;
    auto empty = thinning.gpuTurns();
    EXPECT_EQ(empty.size(), 68u) << "std140 vec4[17]";
    for (float v : empty)
        EXPECT_EQ(v, 0.0f);
    thinning.turns = {{5, 1}, {8, 0.75}};
    const auto pairs = thinning.gpuTurns();
    // The count and a zero fill the first pair, so the turns start at index 2. The seventh float
    // is the first one after both turns and must be padding.
    const std::vector<float> head(pairs.begin(), pairs.begin() + 7);
    EXPECT_EQ(head, (std::vector<float> {2, 0, 5, 1, 8, 0.75f, 0}));
}

// A plain 16:9 frame on which every other input keeps its default. Tests change only the fields
// they are about, so a new default shows up in many of them at once.
SnowfallUniforms::Inputs frameAt(double t)
{
    SnowfallUniforms::Inputs in;
    in.width = 1152;
    in.height = 648;
    in.pixelsPerPoint = 0.6;
    in.time = t;
    return in;
}

// Each case names the entries that vary, and the loop also checks the constant ones, so an input
// that leaks into a wrong row is caught. Expected drift and wind come from the class itself; their
// relation to each other is checked in the integral test.
TEST(SnowfallUniforms, FillsTheTwelveRowsForTheAnimatedStillAndLighterSnow)
{
    struct Case {
        const char* name;
        SnowfallUniforms::Inputs in;
        // The first value is expected in row 6 and the other four in row 1. Still snow reads its
        // pattern at a fixed 40 whatever the time, with wind and movement at zero.
        double h, drift, fall, wind, moving;
        // Build-up and settling follow the time on screen, not the time plus head start: the intro
        // at 10 s has 70 in row 6 but settling 0, as settling begins after 10 s.
        double intensity, stillFlag, buildUp, settling;
        double row7x, row7y, row7w;
    };
    auto at = [](double t) { return frameAt(t); };
    auto still = [&](double t) {
        auto in = at(t);
        in.still = true;
        return in;
    };
    // The head start turns 10 into 70, the pace scales drift, wind and fall (0.72 × 0.625 = 0.45),
    // and the strength halves three entries of row 7 (0.04 becomes 0.02).
    auto intro = [&](double t) {
        auto in = at(t);
        in.strength = 0.5;
        in.pace = 0.625;
        in.headStart = 60;
        return in;
    };
    // Here e is the seconds already spent in a three-second exit, so 1.5 leaves an intensity of
    // 0.5.
    auto leaving = [&](double t, double e) {
        auto in = at(t);
        in.leaving = e;
        in.leavingDuration = 3;
        return in;
    };
    using U = SnowfallUniforms;
    const Case cases[] = {
        {"animated at 0", at(0), 0, 0, 0.72, U::wind(0), 1, 1, 0, 0, 0, 0.04, 0.4, 0.12},
        {"animated at 75", at(75), 75, U::drift(75), 0.72, U::wind(75), 1, 1, 0, 0.5,
            1 - std::exp(-65.0 / 75) * (1 + 65.0 / 75), 0.04, 0.4, 0.12},
        {"animated at 10, settling not begun", at(10), 10, U::drift(10), 0.72, U::wind(10), 1, 1, 0,
            U::smoothstep(10.0 / 150), 0, 0.04, 0.4, 0.12},
        {"animated at 85", at(85), 85, U::drift(85), 0.72, U::wind(85), 1, 1, 0, U::smoothstep(85.0 / 150),
            1 - std::exp(-1.0) * 2, 0.04, 0.4, 0.12},
        {"half way out", leaving(200, 1.5), 200, U::drift(200), 0.72, U::wind(200), 1, 0.5, 0, 1,
            1 - std::exp(-190.0 / 75) * (1 + 190.0 / 75), 0.04, 0.4, 0.12},
        {"still, rising", still(1.5), 40, U::drift(40), 0.72, 0, 0, 0.5, 1, 0.55, 0.45, 0.04, 0.4, 0.12},
        {"still, risen", still(9), 40, U::drift(40), 0.72, 0, 0, 1, 1, 0.55, 0.45, 0.04, 0.4, 0.12},
        {"the intro's lighter snow", intro(10), 70, U::drift(70) * 0.625, 0.45, U::wind(70) * 0.625, 1, 1, 0,
            U::smoothstep(10.0 / 150), 0, 0.02, 0.2, 0.06},
    };
    for (const Case& c : cases) {
        const auto u = SnowfallUniforms::make(c.in);
        const auto& r = u.rows;
        EXPECT_FLOAT_EQ(r[6][0], float(c.h)) << c.name;
        EXPECT_FLOAT_EQ(r[1][0], float(c.drift)) << c.name;
        EXPECT_FLOAT_EQ(r[1][1], float(c.fall)) << c.name;
        EXPECT_FLOAT_EQ(r[1][2], float(c.wind)) << c.name;
        EXPECT_FLOAT_EQ(r[1][3], float(c.moving)) << c.name;
        EXPECT_NEAR(r[6][1], c.intensity, 1e-6) << c.name;
        EXPECT_FLOAT_EQ(r[6][3], float(c.stillFlag)) << c.name;
        EXPECT_NEAR(r[8][0], c.buildUp, 1e-6) << c.name;
        EXPECT_NEAR(r[9][0], c.settling, 1e-6) << c.name;
        EXPECT_FLOAT_EQ(r[7][0], float(c.row7x)) << c.name;
        EXPECT_FLOAT_EQ(r[7][1], float(c.row7y)) << c.name;
        EXPECT_FLOAT_EQ(r[7][3], float(c.row7w)) << c.name;
        // The rows no step changes.
        EXPECT_EQ(r[0], (SnowfallUniforms::Row {1152, 648, 1, 0.6f})) << c.name;
        // For a width of 1152 this is about 997.661, the length by which the layer and crossing
        // tests divide.
        EXPECT_FLOAT_EQ(r[2][0], float(0.5 * 1152 / 0.5773502691896256)) << c.name;
        EXPECT_EQ(r[3], (SnowfallUniforms::Row {0.35f, 0.06f, 0.12f, 16})) << c.name;
        EXPECT_EQ(r[5], (SnowfallUniforms::Row {12, 27, 0.65f, 1.25f})) << c.name;
        EXPECT_EQ(r[8][1], 0.26f) << c.name;
        EXPECT_EQ(r[8][2], 0.3f) << c.name;
        EXPECT_EQ(r[10], (SnowfallUniforms::Row {1, 1, 1, 1})) << c.name;
        EXPECT_EQ(r[11], (SnowfallUniforms::Row {0.82f, 0.89f, 1, 1})) << c.name;
    }
}

// Build-up lengths of 0 and -5 must behave just like 1: half way at 0.5 s and complete at 1 s.
// Without the floor, zero would be a divisor.
TEST(SnowfallUniforms, TheVeilKnobsMoveTheirEntriesAndATooShortBuildUpTakesOneSecond)
{
    for (double seconds : {0.0, 1.0, -5.0}) {
        LookTable look;
        look.knobs[LookKnob::snowfallVeilSeconds] = seconds;
        look.knobs[LookKnob::snowfallVeilOpacity] = 0.5;
        look.knobs[LookKnob::snowfallVeilCentre] = 0.1;
        const auto half = SnowfallUniforms::make(frameAt(0.5), look);
        EXPECT_NEAR(half.rows[8][0], 0.5, 1e-6) << seconds;
        EXPECT_NEAR(SnowfallUniforms::make(frameAt(1), look).rows[8][0], 1, 1e-6) << seconds;
        EXPECT_EQ(half.rows[8][1], 0.5f);
        EXPECT_EQ(half.rows[8][2], 0.1f);
    }
}

// The drift has a closed form, so changing the wind's terms without integrating them again breaks
// this. If the two disagreed, flakes would slide at a speed other than the wind's.
TEST(SnowfallUniforms, TheDriftIsTheWindsIntegral)
{
    EXPECT_NEAR(SnowfallUniforms::drift(0), 0, 1e-12);
    double sum = 0;
    const double step = 1e-3;
    // Midpoint sum over 60,000 steps. Stopping half a step early keeps rounding in T from adding
    // one step too many.
    for (double T = 0; T < 60 - step / 2; T += step)
        sum += SnowfallUniforms::wind(T + step / 2) * step;
    EXPECT_NEAR(SnowfallUniforms::drift(60), sum, 1e-6);
}

TEST(SnowfallUniforms, CrossingTimeOfTheSlowestFarthestFlake)
{
    struct Case {
        double width, height, pace, seconds;
    };
    // 16:9 at any size crosses in the same time; no pace holds the divisor at 0.01.
    const double sixteenNine = (0.18 + 0.7 + 648 * 32 / (0.5 * 1152 / 0.5773502691896256) + 0.24 + 0.35 + 0.05)
        / (0.72 * 0.65);
    // Only the ratio of height to width enters the distance, so both sizes take about 47.7 s. Half
    // the pace doubles that, and pace 0 gives a long but finite time of about 2,230 s.
    const Case cases[] = {
        {1152, 648, 1, sixteenNine},
        {1920, 1080, 1, sixteenNine},
        {1152, 648, 0.5, sixteenNine * 2},
        {1152, 648, 0, sixteenNine * 0.72 * 0.65 / 0.01},
    };
    for (const Case& c : cases) {
        auto in = frameAt(0);
        in.width = c.width;
        in.height = c.height;
        in.pace = c.pace;
        // The tolerance is relative because the rows are floats and the times range from tens to
        // thousands of seconds.
        EXPECT_NEAR(SnowfallUniforms::make(in).crossingTime(), c.seconds, c.seconds * 1e-5) << c.width << " " << c.pace;
    }
    EXPECT_NEAR(sixteenNine, 47.7, 0.05);
}

// The ranges must cover the visible area plus a margin, or flakes would pop in at the edges;
// larger ranges would only draw flakes nobody sees.
TEST(SnowfallLayer, OnlyTheCellsOnScreenAreDrawnNearestFirst)
{
    for (auto [w, h] : {std::pair {1152.0, 648.0}, std::pair {1920.0, 1080.0}, std::pair {3840.0, 2160.0}}) {
        auto in = frameAt(0);
        in.width = w;
        in.height = h;
        const auto layers = SnowfallLayer::all(SnowfallUniforms::make(in));
        ASSERT_EQ(layers.size(), 10u);
        std::int64_t total = 0;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(layers[i].layer, int(i));
            total += layers[i].instances();
        }
        EXPECT_NEAR(double(total), 9560, 9560 * 0.02) << w << "x" << h << ": independent of the size";
    }

    // The nearest layer at 1152 x 648, worked by hand: depth 2.5, cell 0.35,
    // margin 0.09, visible 2.8868 x 1.6238.
    const auto layers = SnowfallLayer::all(SnowfallUniforms::make(frameAt(0)));
    // Half the visible width plus the margin is 1.4434 + 0.09 = 1.5334, or 4.38 cells. The left
    // edge at -4.38 rounds down to -5, and one spare column makes it -6.
    EXPECT_EQ(layers[0], (SnowfallLayer {0, -6, 9, 12}));
    // The wind pushes the flakes right: the first column moves left with the drift.
    const auto later = SnowfallLayer::all(SnowfallUniforms::make(frameAt(100)));
    const double drift = SnowfallUniforms::drift(100);
    EXPECT_EQ(later[0].firstColumn, int(std::floor((-0.5 * 2.5 / 997.661 * 1152 - 0.09 - 0.85 * drift) / 0.35) - 1));
    // Drift is sideways only, so the rows must not move with it.
    EXPECT_EQ(later[0].rows, layers[0].rows);

    SnowfallUniforms one = SnowfallUniforms::make(frameAt(0));
    // This entry of row 2 sets the number of layers.
    one.rows[2][1] = 1;
    const auto single = SnowfallLayer::all(one);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0], layers[0]) << "one layer is the nearest";
}

TEST(SnowfallVeilLook, GrowsInFadesOutAndSettles)
{
    struct Case {
        const char* name;
        double seconds;
        bool still;
        // Empty means the veil is not leaving, whereas 0.0 means its exit has just begun. The last
        // case relies on that: the look equals the grown one, but it is not settled.
        std::optional<double> leaving;
        double spread, opacity;
        bool settled;
    };
    const Case cases[] = {
        {"at the start", 0, false, std::nullopt, 1.15, 0, false},
        {"half way", 90, false, std::nullopt, 1.05, 0.275, false},
        {"grown", 180, false, std::nullopt, 0.95, 0.55, true},
        {"long after", 1000, false, std::nullopt, 0.95, 0.55, true},
        {"an early exit, half way out", 90, false, 1.5, 1.05, 0.1375, false},
        {"an early exit, over", 90, false, 3.0, 1.05, 0, true},
        {"still, at the start", 0, true, std::nullopt, 1.15, 0, false},
        {"still, grown", 3, true, std::nullopt, 1.04, 0.3025, true},
        {"grown, leaving", 200, false, 0.0, 0.95, 0.55, false},
    };
    // An exit scales the opacity and freezes the spread: 1.5 of 3 s turns 0.275 into 0.1375 and
    // leaves 1.05 alone. Settled means that no later frame will look different, so growing and
    // leaving both rule it out.
    for (const Case& c : cases) {
        const auto look = SnowfallVeilLook::at(c.seconds, c.still, c.leaving, 3);
        EXPECT_NEAR(look.spread, c.spread, 1e-9) << c.name;
        EXPECT_NEAR(look.opacity, c.opacity, 1e-9) << c.name;
        EXPECT_EQ(SnowfallVeilLook::isSettled(c.seconds, c.still, c.leaving, 3), c.settled) << c.name;
    }
    EXPECT_TRUE(SnowfallVeilLook::at(0, false, std::nullopt, 0).isHidden());
    EXPECT_DOUBLE_EQ(SnowfallVeilLook::at(10, false, 0.5, 0).opacity, 0) << "an exit of no length is over";
}

// Either a spread step of 0.002 or an opacity step of 0.004 is enough, in both directions. Steps
// of 0.0019 and 0.0039 together are still not painted.
TEST(SnowfallVeilLook, PaintsOnlyLooksThatMovedEnough)
{
    const SnowfallVeilLook shown {1.0, 0.3};
    struct Case {
        SnowfallVeilLook look;
        bool paint;
    };
    const Case cases[] = {
        {{1.0, 0.3}, false},
        {{1.0019, 0.3039}, false},
        {{1.0, 0.304}, true},
        {{1.002, 0.3}, true},
        {{0.998, 0.296}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnowfallVeilLook::worthApplying(c.look, shown), c.paint) << c.look.spread << " " << c.look.opacity;
    EXPECT_TRUE(SnowfallVeilLook::worthApplying({1.15, 0}, std::nullopt)) << "the first look is always painted";
}

} // namespace
} // namespace quillet
