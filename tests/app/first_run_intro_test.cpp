#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/first_run_intro.h"
#include "intro/intro_capsule_button.h"
#include "intro/intro_effects_page.h"
#include "intro/intro_effects_page_pick.h"
#include "intro/intro_effects_page_tile.h"
#include "intro/intro_leave_sheet.h"
#include "intro/intro_state.h"
#include "intro/intro_view.h"
#include "intro/intro_window.h"
#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using testing::AppHarness;

void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window, &event);
}

AppHarness::Options newUser(std::optional<BreakModes::Intro> intro = BreakModes::Intro::pending)
{
    AppHarness::Options o;
    o.mode = BreakMode::breakReminder;
    o.intro = intro;
    return o;
}

// A home the program never ran in: not even the usage notice was shown.
AppHarness::Options freshHome()
{
    AppHarness::Options o = newUser();
    o.settings = [](QSettings& s) { s.remove(QStringLiteral("usageNoticeShown")); };
    return o;
}

struct FirstRunIntroTest : ::testing::Test {
    AppHarness app {newUser()};
    FirstRunIntro* intro = nullptr;
    int made = 0;

    void startModes(AppHarness& harness)
    {
        harness.model->setIntroMaker([this](AppModel& model, bool onEffects, std::optional<IntroReturn> returning,
                                         std::function<void()> onClose) -> std::unique_ptr<IntroController> {
            auto intro = std::make_unique<FirstRunIntro>(model, onEffects, std::move(returning), std::move(onClose));
            this->intro = intro.get();
            ++made;
            return intro;
        });
        harness.model->modes().start(*harness.model);
        testing::drainEvents();
    }
    void startModes() { startModes(app); }

    EffectStage& stage() { return app.model->effects().stage(); }
    void turnTo(IntroStep step)
    {
        while (intro->state().step() != step)
            intro->view()->continueButton()->click();
    }
};

TEST_F(FirstRunIntroTest, SnowFallsAloneFirstThenTheWindowComesUpAboveTheEffects)
{
    startModes();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(app.log.contains("app", "Intro shown at welcome"));
    EXPECT_TRUE(app.model->preferences().welcomeSeen());
    ASSERT_TRUE(stage().hasShow());
    EXPECT_TRUE(stage().isHeld());
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::snowfall);
    app.advance(Duration::milliseconds(3900));
    EXPECT_FALSE(intro->window()->isVisible());
    app.advance(Duration::milliseconds(200));
    ASSERT_TRUE(intro->window()->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(intro->window()->size(), QSize(600, 384));
    EXPECT_EQ(intro->window()->geometry().center(), screen.center());
    EXPECT_EQ(app.phase(), FocusPhase::idle);
}

TEST_F(FirstRunIntroTest, WalkThroughToDoneStartsTheReminderAndIsRemembered)
{
    startModes();
    app.advance(Duration::seconds(5));
    turnTo(IntroStep::effects);
    EXPECT_EQ(app.model->modes().intro(), BreakModes::Intro::atEffects);
    EXPECT_EQ(intro->window()->size(), QSize(760, 560));
    const int registers = app.loginItem->registers;
    IntroWindow* window = intro->window();
    intro->finish();
    app.runDue();
    EXPECT_EQ(app.model->modes().intro(), BreakModes::Intro::done);
    EXPECT_EQ(app.model->modes().introController(), nullptr);
    EXPECT_TRUE(window == nullptr || !window->isVisible());
    // The switch starts on for a new user, so finishing turns the item on once.
    EXPECT_EQ(app.loginItem->registers, registers + 1);
    EXPECT_TRUE(app.model->timer().engine().isRunning());
    app.advance(Duration::seconds(10));
    EXPECT_FALSE(stage().hasShow());

    // The next start of the program shows no intro.
    AppHarness again {newUser(app.model->modes().intro())};
    made = 0;
    startModes(again);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(again.model->modes().introController(), nullptr);
}

TEST_F(FirstRunIntroTest, AFreshHomeGoesThroughEveryPageToARunningTimer)
{
    AppHarness fresh {freshHome()};
    startModes(fresh);
    ASSERT_NE(intro, nullptr);
    fresh.advance(Duration::seconds(5));
    ASSERT_TRUE(intro->window()->isVisible());
    while (intro->state().step() != IntroStep::effects)
        press(intro->view(), Qt::Key_Return);
    auto* page = qobject_cast<IntroEffectsPage*>(intro->view()->page());
    ASSERT_TRUE(page);
    EXPECT_EQ(intro->window()->size(), QSize(760, 560));
    // The page carried the usage notice: it is remembered, and counting may begin.
    EXPECT_TRUE(page->notice()->isVisible());
    EXPECT_TRUE(fresh.model->defaults().value(QStringLiteral("usageNoticeShown")).toBool());
    EXPECT_TRUE(fresh.model->usage()->canCollect());

    // Picking goes through the app's command, and the border follows it.
    EXPECT_TRUE(page->tiles()[0]->isChosen());
    page->tiles()[8]->pick()->click();
    EXPECT_EQ(fresh.model->preferences().afterFocusEffect(), std::optional(std::optional(ScreenEffect::lighthouse)));
    EXPECT_TRUE(page->tiles()[8]->isChosen());
    EXPECT_FALSE(page->tiles()[0]->isChosen());
    // Trying plays that effect over the screens.
    page->tiles()[2]->tryButton()->click();
    fresh.advance(Duration::seconds(5));
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::fireflies);

    press(intro->view(), Qt::Key_Return);
    fresh.runDue();
    EXPECT_EQ(fresh.model->modes().intro(), BreakModes::Intro::done);
    EXPECT_EQ(fresh.model->modes().introController(), nullptr);
    EXPECT_EQ(fresh.loginItem->registers, 1);
    EXPECT_TRUE(fresh.model->timer().engine().isRunning());
    EXPECT_FALSE(fresh.model->hasWelcomeWindow()) << "no step of the first run opens the welcome window";
}

TEST_F(FirstRunIntroTest, CloseOnlyAsksAndLeavingEarlyKeepsTheLoginItem)
{
    startModes();
    app.advance(Duration::seconds(5));
    intro->window()->close();
    press(intro->window(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(intro->state().isAskingToLeave());
    EXPECT_TRUE(intro->window()->isVisible());
    ASSERT_TRUE(intro->view()->leaveSheet());
    intro->view()->leaveSheet()->okButton()->click();
    app.runDue();
    EXPECT_EQ(app.model->modes().intro(), BreakModes::Intro::done);
    EXPECT_EQ(app.model->modes().introController(), nullptr);
    EXPECT_EQ(app.loginItem->registers, 0);
    EXPECT_EQ(app.loginItem->unregisters, 0);
    EXPECT_TRUE(app.model->hasSettingsWindow());
}

TEST_F(FirstRunIntroTest, EscStopsOnlyATriedEffect)
{
    startModes();
    app.advance(Duration::seconds(5));
    press(intro->window(), Qt::Key_Escape);
    EXPECT_EQ(intro->chosen(), ScreenEffect::snowfall);
    EXPECT_TRUE(stage().hasShow());

    turnTo(IntroStep::effects);
    intro->tryIt(ScreenEffect::fireflies);
    app.advance(Duration::seconds(5));
    EXPECT_EQ(intro->chosen(), ScreenEffect::fireflies);
    ASSERT_TRUE(stage().hasShow());
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::fireflies);
    press(intro->window(), Qt::Key_Escape);
    app.advance(Duration::seconds(5));
    EXPECT_EQ(intro->chosen(), std::nullopt);
    EXPECT_FALSE(stage().hasShow());
    EXPECT_EQ(intro->state().effectUp(), std::nullopt);
}

TEST_F(FirstRunIntroTest, AnEffectThatEndsAtOnceIsNotPlayedOverAndOver)
{
    startModes();
    ASSERT_TRUE(stage().hasShow());
    // The show ends before it could run: as a scene that fails to prepare.
    stage().stop("test");
    app.runDue();
    EXPECT_FALSE(stage().hasShow());
    EXPECT_TRUE(app.log.contains("app", "Intro: snowfall could not play; not retried"));
}

TEST_F(FirstRunIntroTest, AShowThatRanIsPlayedAgainWhenTheStageEmpties)
{
    startModes();
    app.advance(Duration::seconds(5));
    stage().stop("test");
    app.runDue();
    EXPECT_TRUE(stage().hasShow());
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::snowfall);
    EXPECT_FALSE(app.log.contains("app", "could not play"));
}

TEST_F(FirstRunIntroTest, ShortcutPlaysOutsideTheKeysPage)
{
    startModes();
    app.advance(Duration::seconds(5));
    EXPECT_FALSE(intro->isAtPlayKeys());
    turnTo(IntroStep::playKeys);
    EXPECT_TRUE(intro->isAtPlayKeys());
}

} // namespace
} // namespace quillet
