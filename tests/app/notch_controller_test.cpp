/*
 * Runs a controller over fake screens, a clock that tests move by hand and recorded window hints,
 * then checks where islands sit and when they open, resize and go away. The fixture queues the
 * controller's delayed work in the harness, so a timed step waits for a call to advance. Tests
 * change screens through the harness and report hovering straight to the visibility object;
 * results are read from panel geometry, island state and the log. Islands are found by screen id:
 * 7 and 8 for the plain pair, 9 for the notched screen.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include <algorithm>
#include <utility>

#include "app/app_menu.h"
#include "app/notch_controller.h"
#include "notch/companion_view.h"
#include "notch/island_panel.h"
#include "notch/island_state.h"
#include "notch/island_shape.h"
#include "notch/island_view.h"
#include "notch/notch_effect_view.h"
#include "notch/notch_effect_window.h"
#include "platform/fake/fake_window_hints.h"
#include "tests/app/app_harness_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::AppHarness;

// Screens sharing the top edge y = 0 of the window system (y-up -height).
ScreenInfo left() { return FakeScreens::plain(0, -1080, 1920, 1080, 7); }
// Starts at x = 1920, where the left screen ends, so a pill centred here lies at 1920 + (1280 -
// 159) / 2 = 2480 in whole pixels.
ScreenInfo right() { return FakeScreens::plain(1920, -800, 1280, 800, 8); }
// The two 656-wide areas beside the notch leave 1512 - 656 - 656 = 200 for the notch itself, which
// is the width the log reports.
ScreenInfo notched() { return FakeScreens::notched(0, -982, 1512, 982, 32, 656, 656, 9); }

// Member order matters: the menu and the controller are built on the harness's model, so the
// harness is declared before them and outlives them. The controller comes last and is destroyed
// first.
class NotchControllerTest : public ::testing::Test {
protected:
    explicit NotchControllerTest(std::vector<ScreenInfo> screens = {left(), right()})
        : harness(options(std::move(screens)))
        , menu(*harness.model)
    {
        NotchController::Options notch;
        // Each wait is stored with its due time, the harness clock's present plus the delay,
        // instead of starting a real timer.
        notch.schedule = [this](Duration delay, std::function<void()> action) {
            harness.waits.push_back({harness.clock->now() + delay, std::move(action)});
        };
        // Stands in for the blocking menu loop: showMenu gets control back as soon as the hook
        // returns, so whatever a test puts in duringMenu happens while the menu counts as open.
        notch.runMenu = [this](QMenu&, QPoint) {
            if (duringMenu)
                duringMenu();
        };
        // Far outside all the test screens, so the machine's real pointer cannot hover an island
        // by accident.
        notch.pointer = [] { return QPoint(-5000, -5000); };
        notch.hints = hints;
        controller = std::make_unique<NotchController>(*harness.model, menu, notch);
        testing::drainEvents();
    }

    // Static because the constructor calls it to build the harness, before any member exists.
    static AppHarness::Options options(std::vector<ScreenInfo> screens)
    {
        AppHarness::Options o;
        o.screens = std::move(screens);
        // The pill stays in sight unless a test wants it to slide away.
        o.settings = [](QSettings& s) {
            s.setValue(QStringLiteral("pillHiding"), QStringLiteral("show"));
            s.setValue(QStringLiteral("focusLineOn"), true);
        };
        return o;
    }

    // Counts the log lines that begin with the screen summary. Building the controller already
    // writes one, so a test compares with a count taken beforehand and not with zero.
    int rebuilds() const
    {
        int n = 0;
        for (const QString& m : harness.log.messages(QStringLiteral("app")))
            n += m.startsWith(QStringLiteral("Screens: ")) ? 1 : 0;
        return n;
    }
    // The id must belong to a present island: the panel is dereferenced here, as the record is
    // below, without a check.
    QRect frame(std::uint32_t id) const { return controller->panel(id)->geometry(); }
    IslandVisibility::Island& record(std::uint32_t id) { return *controller->visibility().island(id); }

    std::shared_ptr<FakeWindowHints> hints = std::make_shared<FakeWindowHints>();
    AppHarness harness;
    AppMenu menu;
    std::function<void()> duringMenu;
    std::unique_ptr<NotchController> controller;
};

TEST_F(NotchControllerTest, EveryScreenGetsOneClosedPillAtItsTopCentre)
{
    EXPECT_EQ(controller->displays(), (std::vector<std::uint32_t> {7, 8}));
    EXPECT_TRUE(harness.log.contains(QStringLiteral("app"), QStringLiteral("Screens: pill 150×30, pill 150×30")));
    EXPECT_TRUE(harness.model->hasScreenWithoutNotch());
    // 159 x 30: the 150 x 30 body and its flared corners, hanging from the
    // usable top edge (24 below the screen's top on these screens).
    EXPECT_EQ(frame(7), QRect(880, 24, 159, 30));
    EXPECT_EQ(frame(8), QRect(2480, 24, 159, 30));
    for (std::uint32_t id : {7u, 8u}) {
        IslandPanel* panel = controller->panel(id);
        EXPECT_TRUE(panel->isVisible());
        const Qt::WindowFlags flags = panel->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_EQ(panel->windowType(), Qt::Tool);
        EXPECT_DOUBLE_EQ(controller->state(id)->closedWidth(), 159);
    }
}

TEST_F(NotchControllerTest, ABurstOfScreenChangesRebuildsOnceAfterTheLast)
{
    const int before = rebuilds();
    // The three changes come at 0, 100 and 200 ms. At 440 ms the second is 340 ms old and the last
    // 240 ms, and still nothing has been rebuilt, so every change must restart the wait. At 460 ms
    // the last is 260 ms old and the one rebuild has happened.
    harness.screens->set({left()});
    harness.advance(Duration::milliseconds(100));
    harness.screens->set({left()});
    harness.advance(Duration::milliseconds(100));
    harness.screens->set({left()});
    harness.advance(Duration::milliseconds(240));
    EXPECT_EQ(rebuilds(), before);
    EXPECT_EQ(controller->displays().size(), 2u);
    harness.advance(Duration::milliseconds(20));
    EXPECT_EQ(rebuilds(), before + 1);
    EXPECT_EQ(controller->displays(), (std::vector<std::uint32_t> {7}));
    EXPECT_TRUE(harness.log.contains(QStringLiteral("app"), QStringLiteral("Screens: pill 150×30")));
}

TEST_F(NotchControllerTest, UnpluggingTheLastScreenRemovesEveryIsland)
{
    // A QPointer turns null when its object is destroyed, so it can be asked about the panel after
    // the island has gone.
    QPointer<IslandPanel> gone = controller->panel(8);
    harness.screens->set({});
    harness.advance(Duration::milliseconds(250));
    EXPECT_TRUE(controller->displays().empty());
    EXPECT_FALSE(harness.model->hasScreenWithoutNotch());
    EXPECT_TRUE(harness.log.contains(QStringLiteral("app"), QStringLiteral("Screens: ")));
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(NotchControllerTest, ARebuildWithTheSameScreensLeavesTheIslandsAlone)
{
    IslandState* state = controller->state(7);
    IslandPanel* panel = controller->panel(7);
    const QRect before = frame(7);
    int changes = 0;
    // Same addresses alone would not show that the state was left untouched; counting its signal
    // also catches a rebuild that writes to the kept object.
    QObject::connect(state, &IslandState::changed, [&] { ++changes; });
    controller->rebuildIslands();
    EXPECT_EQ(controller->state(7), state);
    EXPECT_EQ(controller->panel(7), panel);
    EXPECT_EQ(frame(7), before);
    EXPECT_EQ(changes, 0);
}

TEST_F(NotchControllerTest, HoveringOpensTheIslandAndLeavingClosesIt)
{
    controller->visibility().hoverChanged(record(7), true);
    harness.advance(Duration::milliseconds(200));
    EXPECT_TRUE(controller->state(7)->isOpen());
    // The open island is centred like the pill: (1920 - 440) / 2 = 740, with the top edge still at
    // 24.
    EXPECT_EQ(frame(7), QRect(740, 24, 440, 160));
    controller->visibility().hoverChanged(record(7), false);
    harness.advance(Duration::milliseconds(350));
    EXPECT_FALSE(controller->state(7)->isOpen());
    // The panel shrinks once the closing animation is over.
    harness.advance(Duration::milliseconds(330));
    EXPECT_EQ(frame(7), QRect(880, 24, 159, 30));
}

TEST_F(NotchControllerTest, AnIslandRemovedWhileItsMenuIsOpenIsLeftAlone)
{
    // The screen goes away while showMenu(8) is still on the stack. When the hook returns, the
    // island's record is no longer listed, so showMenu must look it up again or leave it alone
    // instead of clearing the flag through an old reference.
    duringMenu = [this] {
        EXPECT_TRUE(record(8).isShowingMenu);
        harness.screens->set({left()});
        harness.advance(Duration::milliseconds(250));
    };
    controller->showMenu(8);
    EXPECT_EQ(controller->displays(), (std::vector<std::uint32_t> {7}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The other island's menu flag is set only while its menu runs.
    bool shownDuring = false;
    duringMenu = [&] { shownDuring = record(7).isShowingMenu; };
    controller->showMenu(7);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(record(7).isShowingMenu);
}

TEST_F(NotchControllerTest, TheFocusLinesWindowsAreKeptUnderTheirPanels)
{
    // The line is enabled in the settings, yet it has no window until a timer starts.
    EXPECT_EQ(controller->effectWindow(7), nullptr);
    harness.perform(AppCommand::Kind::start);
    testing::drainEvents();
    for (std::uint32_t id : {7u, 8u}) {
        NotchEffectWindow* effect = controller->effectWindow(id);
        ASSERT_NE(effect, nullptr) << id;
        EXPECT_TRUE(effect->isVisible());
        // The pair is ordered lower window first, then the panel it must stay under.
        const auto kept = std::pair(quintptr(effect->winId()), quintptr(controller->panel(id)->winId()));
        EXPECT_NE(std::find(hints->keptBelow.begin(), hints->keptBelow.end(), kept), hints->keptBelow.end()) << id;
    }

    // The panel brought to the front again: its effect window goes back under it.
    const quintptr effect = quintptr(controller->effectWindow(7)->winId());
    // Emptied so that the single entry found next can come only from orderFront.
    hints->keptBelow.clear();
    record(7).surface->orderFront();
    ASSERT_EQ(hints->keptBelow.size(), 1u);
    EXPECT_EQ(hints->keptBelow[0], std::pair(effect, quintptr(controller->panel(7)->winId())));

    // Hidden with its island, it is let go at once.
    record(7).surface->orderOut();
    // The window id was saved as a number above, because the effect window no longer exists after
    // this call. A zero in the second place of the pair records the release.
    controller->noteScene().updateEffectWindow(record(7));
    EXPECT_EQ(controller->effectWindow(7), nullptr);
    EXPECT_EQ(hints->keptBelow.back(), std::pair(effect, quintptr(0)));
}

TEST_F(NotchControllerTest, TheLineFollowsTheOutlineTheIslandSettlesOn)
{
    harness.perform(AppCommand::Kind::start);
    testing::drainEvents();
    const auto view = [&](std::uint32_t id) { return controller->effectWindow(id)->findChild<NotchEffectView*>(); };
    ASSERT_TRUE(view(7));
    ASSERT_TRUE(view(8));
    testing::ManualAnimations animations;
    controller->visibility().hoverChanged(record(7), true);
    // Moves the clock and the animations together in 10 ms steps, for at most 400 ms, and stops at
    // the first step where the island has begun to open. That leaves it part way, where the state
    // and the line's outline can differ.
    for (int i = 0; i < 40 && controller->state(7)->openness() == 0; ++i) {
        harness.advance(Duration::milliseconds(10));
        animations.step(10);
    }
    ASSERT_GT(controller->state(7)->openness(), 0);
    ASSERT_LT(controller->state(7)->openness(), 1) << "the opening is under way";
    // The line already has the final outline, openness 1, while the island's own openness is still
    // between 0 and 1.
    EXPECT_EQ(view(7)->outline().openness(), 1);
    animations.step(1000);
    EXPECT_EQ(view(7)->outline(), IslandShape(*controller->state(7)));
}

TEST_F(NotchControllerTest, TheFocusLineAndTheCompanionShareOneTimer)
{
    // Both the choice of companion and its switch are set before the start, so line and companion
    // are present together when the clock is examined.
    harness.model->preferences().setCompanion(Companion::quillet);
    harness.model->preferences().setCompanionOn(true);
    harness.perform(AppCommand::Kind::start);
    testing::drainEvents();
    NotchFrameClock& clock = controller->frameClock();
    for (std::uint32_t id : {7u, 8u}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(controller->effectWindow(id));
        const auto* line = controller->effectWindow(id)->findChild<NotchEffectView*>();
        ASSERT_TRUE(line);
        ASSERT_TRUE(line->drawnLight().has_value());
        ASSERT_TRUE(controller->view(id)->leftEarShowsCompanion());
        const CompanionView* companion = controller->view(id)->companionView();
        ASSERT_TRUE(companion);
        EXPECT_TRUE(companion->isLive());
        // The clock is asked by view address, so this shows that both views of an island are
        // registered with the same clock object.
        EXPECT_TRUE(clock.has(line));
        EXPECT_TRUE(clock.has(companion)) << "the mascot steps on the line's clock";
    }
    EXPECT_TRUE(clock.isArmed()) << "armed for the earliest of them";
}

TEST(NotchControllerTexts, TheLogDescribesTheBodyInWholePoints)
{
    // Fractions are cut, not rounded: 200.7 by 32.9 is logged as 200×32, where rounding would give
    // 201×33.
    NotchGeometry notch {NotchGeometry::Kind::notch, {200.7, 32.9}, 0, 0};
    EXPECT_EQ(NotchController::describe(notch), QStringLiteral("notch 200×32"));
    EXPECT_EQ(NotchController::describe(NotchGeometry {}), QStringLiteral("pill 150×30"));
}

class NotchedScreenTest : public NotchControllerTest {
protected:
    NotchedScreenTest() : NotchControllerTest({notched()}) {}
};

TEST_F(NotchedScreenTest, WiderEarsGrowThePanelFirstAndNarrowerOnesShrinkItAfterTheAnimation)
{
    // Widths change at once; the panel still waits for the settle.
    DisplayOptions reduced;
    reduced.reduceMotion = true;
    harness.desktop->set(reduced);
    // Announced after the new options are in place, so a listener that reads them on the notice
    // finds reduced motion on.
    harness.desktop->announceChange();
    EXPECT_TRUE(harness.log.contains(QStringLiteral("app"), QStringLiteral("Screens: notch 200×32")));
    EXPECT_FALSE(harness.model->hasScreenWithoutNotch());
    EXPECT_NEAR(controller->state(9)->closedWidth(), 301.6, 1e-9);
    // The panel has whole pixels and must cover a fractional body: 301.6 needs 302, and 324.6
    // below needs 325.
    EXPECT_EQ(frame(9).width(), 302);

    controller->applyEars(TimerDisplay::Ears::wide);
    EXPECT_EQ(frame(9).width(), 325);
    EXPECT_NEAR(controller->state(9)->closedWidth(), 324.6, 1e-9);

    controller->applyEars(TimerDisplay::Ears::normal);
    EXPECT_EQ(frame(9).width(), 325);
    harness.advance(Duration::milliseconds(200));
    // A change within the settle delay voids the pending shrink.
    controller->applyEars(TimerDisplay::Ears::wide);
    // The first shrink was asked for 570 ms ago, well past its delay, yet the width holds because
    // the ears became wide again 200 ms into the wait.
    harness.advance(Duration::milliseconds(370));
    EXPECT_EQ(frame(9).width(), 325);

    controller->applyEars(TimerDisplay::Ears::normal);
    harness.advance(Duration::milliseconds(360));
    EXPECT_EQ(frame(9).width(), 325);
    // At 360 ms the panel was still wide; these last 10 ms reach the 370 ms at which it shrinks.
    harness.advance(Duration::milliseconds(10));
    EXPECT_EQ(frame(9).width(), 302);
}

TEST_F(NotchedScreenTest, EarsThatChangeWhileOpenOnlyChangeTheClosedWidth)
{
    controller->visibility().hoverChanged(record(9), true);
    harness.advance(Duration::milliseconds(200));
    // The open frame does not depend on the ears, so it must stay identical while the closed width
    // moves to 324.6 for the next closing.
    const QRect open = frame(9);
    controller->applyEars(TimerDisplay::Ears::wide);
    EXPECT_NEAR(controller->state(9)->closedWidth(), 324.6, 1e-9);
    EXPECT_EQ(frame(9), open);
}

} // namespace
} // namespace quillet
