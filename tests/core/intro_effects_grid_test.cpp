/*
 * Checks three sets of small decisions through direct calls, with no window and no shared fixture.
 * The effects grid is held to its tile order, its picture names and the tile that counts as
 * chosen. The welcome page is held to the width where its grid begins and to the button each focus
 * phase gives, and the login card to the look that follows from an item state and an error.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/intro_effects_grid.h"
#include "core/login_card_look.h"
#include "core/welcome_layout.h"

namespace quillet {
namespace {

using S = ScreenEffect;

TEST(IntroEffectsGrid, EveryEffectOnceInRowsOfTwo)
{
    // A set drops repeats, so equal sizes mean that no effect has two tiles.
    const auto& tiles = IntroEffectsGrid::tiles();
    EXPECT_EQ(std::set<S>(tiles.begin(), tiles.end()).size(), tiles.size());
    EXPECT_EQ(int(tiles.size()), IntroEffectsGrid::kRows * IntroEffectsGrid::kColumns);
    // Tiles run row by row. With two columns, index 8 has 8 / 2 = 4 full rows before it and lands
    // in column 0.
    EXPECT_EQ(tiles[8], S::lighthouse) << "row 5 left";
    EXPECT_EQ(IntroEffectsGrid::pictureName(S::snowfall), "IntroTile-snowfall");
    EXPECT_EQ(IntroEffectsGrid::pictureName(S::redAlert), "IntroTile-redAlert");
}

TEST(IntroEffectsGrid, OnlyAFixedChoiceWithEffectsOnIsChosen)
{
    using After = std::optional<std::optional<S>>;
    EXPECT_EQ(IntroEffectsGrid::chosen(After(std::optional<S>(S::wildfire))), S::wildfire);
    EXPECT_EQ(IntroEffectsGrid::chosen(After(std::optional<S>())), std::nullopt) << "random";
    EXPECT_EQ(IntroEffectsGrid::chosen(After()), std::nullopt) << "effects off";
}

TEST(WelcomeLayout, MainButtonAndGridEdge)
{
    // The edge itself belongs to the grid: 820 uses it and 819.5 does not.
    EXPECT_TRUE(WelcomeLayout::usesGrid(820));
    EXPECT_FALSE(WelcomeLayout::usesGrid(819.5));
    EXPECT_EQ(WelcomeLayout::mainButton(FocusPhase::idle), WelcomeLayout::MainButton::startFocusing);
    for (FocusPhase phase : {FocusPhase::focus, FocusPhase::shortBreak, FocusPhase::longBreak})
        EXPECT_EQ(WelcomeLayout::mainButton(phase), WelcomeLayout::MainButton::close);
}

TEST(LoginCardLook, TheSwitchIsOnUnlessOff)
{
    using State = LoginCardLook::State;
    EXPECT_FALSE(LoginCardLook::of(State::off, std::nullopt).switchOn);
    EXPECT_TRUE(LoginCardLook::of(State::on, std::nullopt).switchOn);
    // Waiting for approval already counts as switched on, and the error text passes through
    // unchanged beside the note.
    const LoginCardLook waiting = LoginCardLook::of(State::needsApproval, std::string("refused"));
    EXPECT_TRUE(waiting.switchOn);
    EXPECT_TRUE(waiting.approvalNote);
    EXPECT_EQ(waiting.errorLine, "refused");
}

} // namespace
} // namespace quillet
