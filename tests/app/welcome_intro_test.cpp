/*
 * Runs the welcome intro inside a harness app and checks what it shows and both ways of ending it.
 * startModes() has to come first in each test: it installs the maker, and starting the modes then
 * creates the controller that the tests reach through a borrowed pointer. Events are drained after
 * each action, before any state is read.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/welcome_intro.h"
#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using testing::AppHarness;

struct WelcomeIntroTest : ::testing::Test {
    // A new user: break-reminder mode, the intro pending.
    AppHarness app {[] {
        AppHarness::Options o;
        o.mode = BreakMode::breakReminder;
        o.intro = BreakModes::Intro::pending;
        return o;
    }()};
    // Not owned: the maker hands the unique_ptr to its caller. Once the intro has ended,
    // introController() is null, so don't use this pointer after that.
    WelcomeIntro* intro = nullptr;

    void startModes()
    {
        // The maker has to be in place before start(), which is what asks for the intro.
        app.model->setIntroMaker([this](AppModel& model, bool onEffects, std::optional<IntroReturn> returning,
                                     std::function<void()> onClose) -> std::unique_ptr<IntroController> {
            auto made = std::make_unique<WelcomeIntro>(model, onEffects, std::move(returning), std::move(onClose));
            intro = made.get();
            return made;
        });
        app.model->modes().start(*app.model);
        testing::drainEvents();
    }

    QPushButton* doneButton() const
    {
        // The button is found by its visible text, so a new label makes this return null; the test
        // asserts on that before it clicks.
        for (auto* button : intro->window()->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Done"))
                return button;
        return nullptr;
    }
};

TEST_F(WelcomeIntroTest, ShowsTheWelcomeAndHoldsTheReminderBack)
{
    startModes();
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->window(), nullptr);
    EXPECT_TRUE(intro->window()->isVisible());
    QStringList texts;
    for (auto* label : intro->window()->findChildren<QLabel*>())
        texts << label->text();
    // The whole list is compared in order, so an added, removed or moved label fails here too.
    EXPECT_EQ(texts,
        (QStringList {QStringLiteral("Welcome to Quillet"), QStringLiteral("Little breaks for your eyes and your mind."),
            QStringLiteral("Let's get you set up.")}));
    EXPECT_TRUE(app.log.contains("app", "Intro shown at welcome"));
    // The welcome counts as seen while its window is still open, but the phase stays idle until
    // the intro ends.
    EXPECT_TRUE(app.model->preferences().welcomeSeen());
    EXPECT_EQ(app.phase(), FocusPhase::idle);
}

TEST_F(WelcomeIntroTest, DoneFinishesTheIntroAndStartsTheReminder)
{
    startModes();
    ASSERT_NE(doneButton(), nullptr);
    doneButton()->click();
    testing::drainEvents();
    EXPECT_EQ(app.model->modes().intro(), BreakModes::Intro::done);
    EXPECT_EQ(app.model->modes().introController(), nullptr);
    EXPECT_EQ(app.phase(), FocusPhase::focus);
    EXPECT_TRUE(app.model->timer().engine().isRunning());
}

TEST_F(WelcomeIntroTest, ClosingTheWindowCountsAsDone)
{
    startModes();
    intro->window()->close();
    testing::drainEvents();
    EXPECT_EQ(app.model->modes().intro(), BreakModes::Intro::done);
    EXPECT_EQ(app.phase(), FocusPhase::focus);
}

} // namespace
} // namespace quillet
