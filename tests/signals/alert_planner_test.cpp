// The rule of one batch: which banner and chime a set of timer events asks for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "signals/alert_kind.h"
#include "signals/alert_planner.h"

namespace quillet {
namespace {

using E = FocusEvent;
using P = FocusPhase;
using End = PhaseEnding;

// An alert due `at` seconds on the clock. The sound is the same knock that plan() is given below,
// so expected and planned alerts differ just in what a row varies.
PhaseAlert focusAlert(double at, bool chime = true)
{
    return {AlertKind::focusDone, Duration::fromSeconds(at), chime, "knock"};
}
PhaseAlert breakAlert(double at, bool chime = true)
{
    return {AlertKind::breakOver, Duration::fromSeconds(at), chime, "knock"};
}

// A focus that ran to its goal and led into a short break. It holds both goalReached and a
// completed end, yet it must ask for a single focusDone alert.
const FocusEvents focusCompleted {E::focusEnding(), E::goalReached(), E::phaseEnded(P::focus, End::completed),
    E::sessionRecorded(SessionRecord {}), E::phaseStarted(P::shortBreak)};

// firingAlert() goes through the batch from the front and a later kind replaces an earlier one. A
// missed end leaves the whole batch without an alert, whether it stands before or after the event
// that would have given one.
TEST(AlertKindFiring, ScansTheBatchInOrderAndAMissedEndSilencesIt)
{
    struct Row {
        const char* name;
        FocusEvents events;
        std::optional<AlertKind> kind;
    };
    // With a completed break followed by goalReached, the kind is first breakOver and then
    // focusDone, which stands. With goalReached followed by a missed end, focusDone is dropped
    // again.
    const std::vector<Row> rows {
        {"focus reaching its goal", focusCompleted, AlertKind::focusDone},
        {"break running out", {E::phaseEnded(P::longBreak, End::completed), E::phaseStarted(P::focus)},
            AlertKind::breakOver},
        {"skipped break", {E::phaseEnded(P::shortBreak, End::skipped)}, std::nullopt},
        {"stopped, restarted, away",
            {E::phaseEnded(P::focus, End::stopped), E::phaseEnded(P::focus, End::restarted),
                E::phaseEnded(P::focus, End::away)},
            std::nullopt},
        {"the last kind wins", {E::phaseEnded(P::shortBreak, End::completed), E::goalReached()}, AlertKind::focusDone},
        {"missed ends the scan", {E::goalReached(), E::phaseEnded(P::focus, End::missed)}, std::nullopt},
        {"missed before a completed break",
            {E::phaseEnded(P::focus, End::missed), E::phaseEnded(P::shortBreak, End::completed)}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(firingAlert(row.events), row.kind) << row.name;
}

// Each row puts a planner into a state, runs one plan() and checks the actions in their order, the
// alert left waiting and the chimedAhead mark. The events tell what has just happened, while
// `next` is the alert that should wait from now on.
TEST(AlertPlannerPlan, OneBatchAsksForTheRightBannerAndChime)
{
    const AlertPlanner::Delivery all {true, true, true};
    const AlertPlanner::Delivery silentBanners {true, true, false};
    // Where banners are off, here and in `nothing`, no alert can wait, so the rows that use them
    // have an empty `next`.
    const AlertPlanner::Delivery chimeOnly {false, true, true};
    const AlertPlanner::Delivery nothing {false, false, false};
    using A = AlertAction;
    struct Row {
        const char* name;
        std::optional<PhaseAlert> scheduled;
        // True when the focus chime has already sounded at its mark, before the end. The end must
        // then add no second one.
        bool chimedAhead;
        FocusEvents events;
        std::optional<PhaseAlert> next;
        AlertPlanner::Delivery delivery;
        std::vector<AlertAction> actions;
        bool chimedAheadAfter;
    };
    // A skipped focus first cancels its alert at 1500 and then schedules the break's at 300. A
    // completed focus with its alert waiting gets no cancel, because that banner comes through its
    // own wait; a cancel could take it away. An empty batch may exchange the alert but leaves
    // chimedAhead as it was, so the row that starts with true ends with true.
    const std::vector<Row> rows {
        {"a focus starts: its banner is handed over", std::nullopt, false, {E::phaseStarted(P::focus)},
            focusAlert(1500), all, {A::schedule(focusAlert(1500))}, false},
        {"the chime mark chimes and is remembered", focusAlert(1500), false, {E::focusChime()}, focusAlert(1500), all,
            {A::playChime("knock")}, true},
        {"the chime mark without a chime", focusAlert(1500, false), false, {E::focusChime()}, focusAlert(1500, false),
            silentBanners, {}, false},
        {"the chime mark sounds without banners", std::nullopt, false, {E::focusChime()}, std::nullopt, chimeOnly,
            {A::playChime("knock")}, true},
        {"focus end after the chime mark: no second chime, the break's banner follows", focusAlert(1500), true,
            focusCompleted, breakAlert(1800), all, {A::schedule(breakAlert(1800))}, false},
        {"break end with a waiting chiming banner chimes", breakAlert(1800), false,
            {E::phaseEnded(P::shortBreak, End::completed)}, std::nullopt, all, {A::playChime("knock")}, false},
        {"break end with a silent banner", breakAlert(1800, false), false,
            {E::phaseEnded(P::shortBreak, End::completed)}, std::nullopt, silentBanners, {}, false},
        {"nothing waiting: the banner is posted now with its chime", std::nullopt, false,
            {E::phaseEnded(P::shortBreak, End::completed)}, std::nullopt, all,
            {A::notifyNow(AlertKind::breakOver, true, "knock")}, false},
        {"nothing waiting after the chime mark: a banner without a chime", std::nullopt, true, focusCompleted,
            breakAlert(1800), all, {A::notifyNow(AlertKind::focusDone, false, "knock"), A::schedule(breakAlert(1800))},
            false},
        {"no banners: the break's chime at its end", std::nullopt, false, {E::phaseEnded(P::longBreak, End::completed)},
            std::nullopt, chimeOnly, {A::playChime("knock")}, false},
        {"no banners, the focus chimed ahead", std::nullopt, true, focusCompleted, std::nullopt, chimeOnly, {}, false},
        {"no banners and no sound", std::nullopt, false, focusCompleted, std::nullopt, nothing, {}, false},
        {"a missed focus: no banner, no chime, the waiting one goes", focusAlert(1500), false,
            {E::phaseEnded(P::focus, End::missed)}, std::nullopt, all, {A::cancel()}, false},
        {"pause withdraws", focusAlert(1500), false, {E::paused(P::focus)}, std::nullopt, all, {A::cancel()}, false},
        {"resume hands over the new deadline", std::nullopt, false, {E::resumed(P::focus)}, focusAlert(1600), all,
            {A::schedule(focusAlert(1600))}, false},
        {"skip withdraws and the next running phase gets its own", focusAlert(1500), true,
            {E::phaseEnded(P::focus, End::skipped), E::phaseStarted(P::shortBreak)}, breakAlert(300), all,
            {A::cancel(), A::schedule(breakAlert(300))}, false},
        {"an empty batch only reconciles", focusAlert(1500), true, {}, focusAlert(1500, false), all,
            {A::cancel(), A::schedule(focusAlert(1500, false))}, true},
        {"an empty batch with an equal alert does nothing", focusAlert(1500), false, {}, focusAlert(1500), all, {},
            false},
    };
    for (const Row& row : rows) {
        // A new planner for each row, so no mark or alert leaks from one row into the next.
        AlertPlanner planner;
        planner.scheduled = row.scheduled;
        planner.chimedAhead = row.chimedAhead;
        // The last argument names the chime to use. For a break end with neither a waiting nor a
        // next alert it is the only place the name can come from.
        const auto actions = planner.plan(row.events, row.next, row.delivery, "knock");
        // Compared as text, so a failing row prints both lists in words.
        std::vector<std::string> got, want;
        for (const auto& a : actions)
            got.push_back(a.toString());
        for (const auto& a : row.actions)
            want.push_back(a.toString());
        EXPECT_EQ(got, want) << row.name;
        // Holds in rows without actions too: after plan() the waiting alert is `next`, whatever
        // was there before.
        EXPECT_EQ(planner.scheduled, row.next) << row.name;
        EXPECT_EQ(planner.chimedAhead, row.chimedAheadAfter) << row.name;
    }
}

// schedule() exchanges the waiting alert without looking at events. The cancel comes before the
// new alert and is left out when nothing was waiting, so clearing a fresh planner gives an empty
// list.
TEST(AlertPlannerSchedule, ReplacesTheWaitingAlert)
{
    AlertPlanner planner;
    EXPECT_TRUE(planner.schedule(std::nullopt).empty());
    EXPECT_EQ(planner.schedule(focusAlert(10)), std::vector<AlertAction> {AlertAction::schedule(focusAlert(10))});
    // The alert at 10 is still waiting here, so moving to 20 takes two actions.
    EXPECT_EQ(planner.schedule(focusAlert(20)),
        (std::vector<AlertAction> {AlertAction::cancel(), AlertAction::schedule(focusAlert(20))}));
    EXPECT_EQ(planner.schedule(std::nullopt), std::vector<AlertAction> {AlertAction::cancel()});
    EXPECT_EQ(planner.scheduled, std::nullopt);
}

} // namespace
} // namespace quillet
