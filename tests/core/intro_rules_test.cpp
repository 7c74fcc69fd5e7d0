/*
 * Checks the decisions of the intro window as plain functions from inputs to an answer, mostly
 * with tables of cases. They cover where the window sits, what Esc and trying an effect do, which
 * page teaches the shortcut, when the snow sound plays, when a show is repeated and when the login
 * item is changed. No state is kept between calls, so each row stands by itself.
 */
#include <gtest/gtest.h>

#include "core/intro_rules.h"

namespace quillet {
namespace {

using R = IntroRules;
using S = IntroStep;

TEST(IntroRules, WindowFrameFitsTheScreen)
{
    struct Row {
        S step;
        R::Rect screen;
        R::Rect visible;
        R::Rect frame;
    };
    // The design size is cut to leave 20 free on each side, but not below 200, and then centred.
    // The 640 wide screen leaves 640 - 40 = 600 of the 760. The tiny one is raised to 200, so x =
    // (100 - 200) / 2 = -50. On the second screen x = 1920 + (1281 - 600) / 2 = 2260.5, which
    // rounds to 2261.
    const Row rows[] = {
        // Ordinary screens: the design sizes, centred on the visible frame.
        {S::welcome, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {660, 348, 600, 384}},
        {S::effects, {0, 0, 1920, 1080}, {0, 27, 1920, 1053}, {580, 274, 760, 560}},
        // A short screen caps the height only.
        {S::effects, {0, 0, 1280, 600}, {0, 0, 1280, 600}, {260, 20, 760, 560}},
        {S::welcome, {0, 0, 1280, 600}, {0, 0, 1280, 600}, {340, 108, 600, 384}},
        // A narrow screen caps the width too, so both edges stay on it.
        {S::effects, {0, 0, 640, 480}, {0, 0, 640, 480}, {20, 20, 600, 440}},
        {S::welcome, {0, 0, 640, 480}, {0, 0, 640, 480}, {20, 48, 600, 384}},
        {S::welcome, {0, 0, 600, 400}, {0, 0, 600, 400}, {20, 20, 560, 360}},
        // A tiny visible frame never gives a negative or vanishing window.
        {S::welcome, {0, 0, 100, 30}, {0, 0, 100, 30}, {-50, -85, 200, 200}},
        // A second screen to the right; halves round away from zero.
        {S::welcome, {1920, 0, 1281, 1025}, {1920, 0, 1281, 1025}, {2261, 321, 600, 384}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(R::windowFrame(row.step, row.screen, row.visible), row.frame)
            << introStepName(row.step) << " on " << row.visible.width << "x" << row.visible.height;
}

TEST(IntroRules, EscRetimesOnlyItsOwnPageAndStopsOnlyATriedEffect)
{
    struct Row {
        S step;
        bool hasTried;
        R::EscOutcome outcome;
    };
    // The two answers do not depend on each other: the first is true only on the carryOn page, the
    // second follows hasTried on whatever page is open.
    const Row rows[] = {
        {S::carryOn, false, {true, false}},
        {S::carryOn, true, {true, true}},
        {S::welcome, false, {false, false}},
        {S::effects, true, {false, true}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(R::onEscape(row.step, row.hasTried), row.outcome) << introStepName(row.step) << row.hasTried;
}

TEST(IntroRules, TryingAnEffect)
{
    using T = R::TryOutcome;
    using E = ScreenEffect;
    struct Row {
        E effect;
        std::optional<E> chosen;
        bool playing;
        bool hadTried;
        T outcome;
    };
    // Doing nothing takes three things at once: the same effect, still playing, and tried by the
    // user. Otherwise playing decides: a show that is up has to leave first, and with none up the
    // new one starts at once, even if it is the effect chosen before.
    const Row rows[] = {
        {E::fireflies, E::fireflies, true, true, T::nothing},
        // The untried start-up snowfall gives way to the user's own try.
        {E::snowfall, E::snowfall, true, false, T::leaveThenPlay},
        {E::codeRain, E::fireflies, true, true, T::leaveThenPlay},
        {E::codeRain, std::nullopt, false, false, T::playNow},
        {E::fireflies, E::fireflies, false, true, T::playNow},
    };
    for (const Row& row : rows)
        EXPECT_EQ(R::onTry(row.effect, row.chosen, row.playing, row.hadTried), row.outcome);
}

TEST(IntroRules, ShortcutIsTheKeysLessonOnlyOnItsPage)
{
    for (int raw = 0; raw <= 4; ++raw) {
        // Raw values 0 to 4 all name a step, so the optional holds a value here.
        const S step = *introStepFromRaw(raw);
        EXPECT_EQ(R::shortcutTeachesKeys(step), step == S::playKeys) << introStepName(step);
    }
}

TEST(IntroRules, SnowSoundNeedsEveryInput)
{
    // The one set of inputs that turns the sound on. The cases below each spoil a single input, so
    // a failure points at the condition that was lost.
    const R::SnowInputs all {ScreenEffect::snowfall, true, true, true, false, false};
    EXPECT_TRUE(R::snowSoundOn(all));
    auto without = [&](auto change) {
        // The change is made to a copy, so one case does not leak into the next.
        R::SnowInputs in = all;
        change(in);
        return R::snowSoundOn(in);
    };
    EXPECT_FALSE(without([](R::SnowInputs& in) { in.effectUp = ScreenEffect::fireflies; }));
    EXPECT_FALSE(without([](R::SnowInputs& in) { in.effectUp.reset(); }));
    EXPECT_FALSE(without([](R::SnowInputs& in) { in.stageHasShow = false; }));
    EXPECT_FALSE(without([](R::SnowInputs& in) { in.stageIsHeld = false; }));
    EXPECT_FALSE(without([](R::SnowInputs& in) { in.soundEnabled = false; }));
    // Camera and microphone work the other way round from the inputs above: either one being true
    // silences the snow.
    EXPECT_FALSE(without([](R::SnowInputs& in) { in.camera = true; }));
    EXPECT_FALSE(without([](R::SnowInputs& in) { in.microphone = true; }));
}

TEST(IntroRules, AShowThatEndsAtOnceIsNotReplayed)
{
    // Two seconds is the shortest run that earns a repeat, and it counts itself. Without the
    // limit, a show that ends at once would start again and again.
    EXPECT_FALSE(R::replaysAfter(Duration::zero()));
    EXPECT_FALSE(R::replaysAfter(Duration::milliseconds(1999)));
    EXPECT_TRUE(R::replaysAfter(Duration::seconds(2)));
}

TEST(IntroRules, LoginItemChangesOnlyWhenTheChoiceDiffers)
{
    struct Row {
        bool openAtLogin;
        bool itemOn;
        bool leaving;
        S step;
        bool changes;
    };
    // A change needs the wish and the item to differ. While leaving, the difference counts on the
    // effects page but not on welcome or playKeys.
    const Row rows[] = {
        {true, true, false, S::effects, false},
        {true, false, false, S::effects, true},
        {false, true, false, S::carryOn, true},
        {true, false, true, S::effects, true},
        {true, false, true, S::welcome, false},
        {false, true, true, S::playKeys, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(R::changesLoginItem(row.openAtLogin, row.itemOn, row.leaving, row.step), row.changes)
            << row.openAtLogin << row.itemOn << row.leaving << introStepName(row.step);
}

} // namespace
} // namespace quillet
