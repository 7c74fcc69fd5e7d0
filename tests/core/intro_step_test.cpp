/*
 * Checks the order of the intro pages and which raw numbers stand for a page.
 */
#include <gtest/gtest.h>

#include "core/intro_step.h"

namespace quillet {
namespace {

TEST(IntroStep, NextStepSkipsTheKeysPageWithoutAShortcut)
{
    using S = IntroStep;
    struct Row {
        S step;
        bool hasShortcut;
        std::optional<S> next;
    };
    // Only carryOn looks at the shortcut: without one it goes straight to effects, past the page
    // about the keys. playKeys still moves on if the shortcut is gone by then, and effects is the
    // end, so it has no next step.
    const Row rows[] = {
        {S::welcome, true, S::breakTimer}, {S::welcome, false, S::breakTimer},
        {S::breakTimer, true, S::carryOn}, {S::breakTimer, false, S::carryOn},
        {S::carryOn, true, S::playKeys}, {S::carryOn, false, S::effects},
        {S::playKeys, true, S::effects}, {S::playKeys, false, S::effects},
        {S::effects, true, std::nullopt}, {S::effects, false, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(nextIntroStep(row.step, row.hasShortcut), row.next)
            << introStepName(row.step) << " hasShortcut " << row.hasShortcut;
}

TEST(IntroStep, OnlyRawValuesZeroToFourMakeASteps)
{
    // A number outside the range gives no step, instead of an enum value that no page handles.
    EXPECT_EQ(introStepFromRaw(-1), std::nullopt);
    EXPECT_EQ(introStepFromRaw(0), IntroStep::welcome);
    EXPECT_EQ(introStepFromRaw(3), IntroStep::playKeys);
    EXPECT_EQ(introStepFromRaw(4), IntroStep::effects);
    EXPECT_EQ(introStepFromRaw(5), std::nullopt);
}

} // namespace
} // namespace quillet
