/*
 * Runs the settings window's navigation as a table of command sequences and compares the place
 * shown and both history stacks afterwards. A place is a pane with an optional picker or the
 * chimes page; leaving one puts it on the back stack, and going back moves the current one to the
 * forward stack. The remaining tests cover the length limit of the history, the reading of stored
 * pane names and the sidebar groups.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/settings_group.h"
#include "core/settings_navigation_state.h"

namespace quillet {
namespace {

using P = SettingsPane;
using K = EffectPicker;
using Place = SettingsPlace;
using Step = std::function<void(SettingsNavigationState&)>;

// Wraps a command as a value, so that a table row can hold a sequence and replay it on a new
// state. An empty optional clears the pane.
Step pane(std::optional<P> p)
{
    return [p](SettingsNavigationState& s) { s.setPane(p); };
}
Step picker(K k)
{
    return [k](SettingsNavigationState& s) { s.openPicker(k); };
}
const Step chimes = [](SettingsNavigationState& s) { s.openChimes(); };
const Step back = [](SettingsNavigationState& s) { s.back(); };
const Step forward = [](SettingsNavigationState& s) { s.forward(); };

TEST(SettingsNavigationState, MovesThroughPanesPagesAndHistory)
{
    struct Case {
        std::string name;
        std::vector<Step> steps;
        std::optional<P> pane;
        std::optional<K> picker;
        bool chimes;
        // Both stacks are written oldest first: the last entry is the one the next back or forward
        // goes to.
        std::vector<Place> backStack;
        std::vector<Place> forwardStack;
    };
    // The fields are pane, picker and chimes flag. A picker and the chimes page are not open
    // together: opening one closes the other.
    const Place general {P::general, {}, false};
    const Place notch {P::notch, {}, false};
    const Place notchLook {P::notch, K::look, false};
    const Place sound {P::sound, {}, false};
    const Place effects {P::screenEffects, {}, false};
    const std::vector<Step> tour {pane(P::general), pane(P::notch), picker(K::look), pane(P::sound)};
    // Takes the steps by value, so extending the tour for one row leaves it unchanged for the
    // next.
    auto with = [](std::vector<Step> steps, std::vector<Step> more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    // In "back twice", the first back puts sound on the forward stack and shows notch with its
    // look picker; the second puts that place on top of sound and shows plain notch, leaving
    // general behind. A new pane empties the forward stack, but choosing the current pane again
    // does nothing. In the inert row, clearing the pane records general and drops the notch ahead,
    // and the four commands after it change nothing.
    const Case cases[] = {
        {"first pane records nothing", {pane(P::sound)}, P::sound, {}, false, {}, {}},
        {"the same pane keeps its picker", {pane(P::notch), picker(K::look), pane(P::notch)}, P::notch, K::look, false,
            {notch}, {}},
        {"a tour records every place left", tour, P::sound, {}, false, {general, notch, notchLook}, {}},
        {"back restores the picker", with(tour, {back}), P::notch, K::look, false, {general, notch}, {sound}},
        {"back twice", with(tour, {back, back}), P::notch, {}, false, {general}, {sound, notchLook}},
        {"forward twice returns", with(tour, {back, back, forward, forward}), P::sound, {}, false,
            {general, notch, notchLook}, {}},
        {"a new pane empties forward", with(tour, {back, back, pane(P::about)}), P::about, {}, false,
            {general, notch}, {}},
        {"the same pane keeps forward", with(tour, {back, back, pane(P::notch)}), P::notch, {}, false, {general},
            {sound, notchLook}},
        {"the same picker twice records once", {pane(P::notch), picker(K::look), picker(K::look)}, P::notch, K::look,
            false, {notch}, {}},
        {"another picker records the first", {pane(P::notch), picker(K::look), picker(K::companion)}, P::notch,
            K::companion, false, {notch, notchLook}, {}},
        {"chimes twice records once", {pane(P::sound), chimes, chimes}, P::sound, {}, true, {sound}, {}},
        {"chimes close a picker", {pane(P::notch), picker(K::look), chimes}, P::notch, {}, true, {notch, notchLook},
            {}},
        {"a picker closes the chimes", {pane(P::sound), chimes, picker(K::screenEffect)}, P::sound, K::screenEffect,
            false, {sound, Place {P::sound, {}, true}}, {}},
        {"back with nothing behind", {pane(P::general), back, forward}, P::general, {}, false, {}, {}},
        {"clearing the pane records the place", {pane(P::general), pane(P::screenEffects), pane(std::nullopt)}, {},
            {}, false, {general, effects}, {}},
        {"no pane: every command is inert",
            {pane(P::general), pane(P::notch), back, pane(std::nullopt), picker(K::look), chimes, back, forward}, {},
            {}, false, {general}, {}},
        {"a pane after none records nothing more", {pane(P::general), pane(std::nullopt), pane(P::sound)}, P::sound,
            {}, false, {general}, {}},
        {"back walks over a pane shown twice", {pane(P::general), pane(P::sound), pane(P::general), back, back},
            P::general, {}, false, {}, {general, sound}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state has no pane, which is why the first pane set leaves nothing on the back
        // stack.
        SettingsNavigationState state;
        for (const Step& step : c.steps)
            step(state);
        EXPECT_EQ(state.pane(), c.pane);
        EXPECT_EQ(state.picker(), c.picker);
        EXPECT_EQ(state.showsChimes(), c.chimes);
        EXPECT_EQ(state.history().backStack, c.backStack);
        EXPECT_EQ(state.history().forwardStack, c.forwardStack);
    }
}

TEST(SettingsNavigationState, KeepsTheNewestFiftyPlaces)
{
    SettingsNavigationState state;
    const auto panes = allCases<SettingsPane>();
    state.setPane(panes[0]);
    // Neighbouring indices give different panes, so all 51 moves count as leaving a place and go
    // one past the limit.
    for (std::size_t i = 1; i <= 51; ++i)
        state.setPane(panes[i % panes.size()]);
    ASSERT_EQ(state.history().backStack.size(), SettingsHistory::kLimit);
    // 51 places were left, the very first (general) fell off.
    EXPECT_EQ(state.history().backStack.front().pane, panes[1]);
    // The pane shown now is number 51 and isn't in the history; the newest entry is the one left
    // for it, number 50.
    EXPECT_EQ(state.history().backStack.back().pane, panes[50 % panes.size()]);
    // The first 50 calls carry the places over to the forward stack one by one. The other ten find
    // nothing behind and must not lose or add a place.
    for (int i = 0; i < 60; ++i)
        state.back();
    EXPECT_EQ(state.history().backStack.size() + state.history().forwardStack.size(), SettingsHistory::kLimit);
}

TEST(SettingsPaneNames, StoredNamesResolveWithTheOlderOnes)
{
    // Two older names map to today's panes. Matching is exact, so "Stats" with a capital is
    // unknown and falls back to general, as the empty name does.
    const std::pair<std::string_view, P> cases[] = {
        {"appearance", P::notch},
        {"effects", P::screenEffects},
        {"stats", P::stats},
        {"Stats", P::general},
        {"", P::general},
        {"telemetry", P::telemetry},
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(resolvePane(stored), expected) << stored;
}

TEST(SettingsGroups, ListEveryPaneOnceInTheSidebarOrder)
{
    std::vector<P> listed;
    for (const SettingsGroup& g : SettingsGroup::all())
        listed.insert(listed.end(), g.panes.begin(), g.panes.end());
    // One comparison of the flattened list catches a missing pane, a repeated one and a changed
    // order.
    EXPECT_EQ(listed, (std::vector<P> {P::general, P::timer, P::smartPause, P::stats, P::notch, P::screenEffects,
                          P::sound, P::telemetry, P::about}));
    EXPECT_TRUE(SettingsGroup::all().front().title.empty());
}

} // namespace
} // namespace quillet
