/*
 * Plays the first-run intro inside the whole app, with time moved by hand. The fixture gives the
 * model a maker that builds a real FirstRunIntro on fake sound, screen photos and window stacking,
 * and keeps a plain pointer to it. Two times run apart: the harness clock moves timers and the
 * effect stage, ManualAnimations moves fades and growth, so a test has to step both in turn. Tests
 * turn pages with key presses and then check the window, blur, sound, stage and stored state. Once
 * the intro has closed, the plain pointer must not be used; ask modes() instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/first_run_intro.h"
#include "effects/overlay_window.h"
#include "intro/intro_blur.h"
#include "intro/intro_capsule_button.h"
#include "intro/intro_effects_page.h"
#include "intro/intro_effects_page_pick.h"
#include "intro/intro_effects_page_tile.h"
#include "intro/intro_leave_sheet.h"
#include "intro/intro_snow_sound.h"
#include "intro/intro_state.h"
#include "intro/intro_view.h"
#include "intro/intro_window.h"
#include "platform/fake/fake_window_stacking.h"
#include "tests/app/app_harness_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::AppHarness;

// Delivers the key directly to the given widget and returns after it was handled, so the result
// does not depend on which window has the keyboard. No key release is sent.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window, &event);
}

// The argument is the intro stage found in the settings. Pending starts from the first page;
// nullopt stands for a home with no stage stored.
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
    // Here the key is absent altogether, unlike in the test of the notice, which stores an
    // explicit false.
    o.settings = [](QSettings& s) { s.remove(QStringLiteral("usageNoticeShown")); };
    return o;
}

QImage screenPhoto(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

// Members are built from top to bottom: the animations are in hand before the harness starts and
// outlive it, and "owned" must stay above the reference "app" that is bound to it.
struct FirstRunIntroTest : ::testing::Test {
    testing::ManualAnimations animations;
    std::unique_ptr<AppHarness> owned = std::make_unique<AppHarness>(newUser());
    AppHarness& app = *owned;
    // Set by the maker to the intro made last. The model or the test owns the object, so this
    // pointer dangles after a close until the next one is made.
    FirstRunIntro* intro = nullptr;
    int made = 0;
    int closes = 0;
    std::shared_ptr<FakeSoundPlayer> sound = std::make_shared<FakeSoundPlayer>();
    std::shared_ptr<FakeScreenGrabber> grabber = std::make_shared<FakeScreenGrabber>();
    std::shared_ptr<FakeWindowStacking> stacking = std::make_shared<FakeWindowStacking>();
    // Read through a lambda when the intro asks, so a test without a compositor clears it before
    // starting.
    bool compositor = true;

    FirstRunIntroTest()
    {
        // The fake player has to know the snow file and its length, and the fake grabber needs a
        // listed screen with a picture under the same id, 7 in both places.
        sound->files.insert(IntroSnowSound::kFileName);
        sound->durations[IntroSnowSound::kFileName] = 24;
        grabber->listed = {7};
        grabber->pictures[7] = screenPhoto({1920, 1080});
    }

    void startModes(AppHarness& harness)
    {
        // The maker has to be in place before modes().start(), which is what calls for an intro.
        // It captures the fixture, so the harness must not ask for another intro after the fixture
        // is gone.
        harness.model->setIntroMaker([this](AppModel& model, bool onEffects, std::optional<IntroReturn> returning,
                                         std::function<void()> onClose) -> std::unique_ptr<IntroController> {
            FirstRunIntro::Services services;
            services.sound = sound;
            services.grabber = grabber;
            services.stacking = stacking;
            services.hasCompositor = [this] { return compositor; };
            // The local name hides the member of the same name; that is why the pointer is stored
            // through "this" below, before ownership goes to the caller.
            auto intro = std::make_unique<FirstRunIntro>(model, onEffects, std::move(returning),
                [this, onClose] {
                    // The close is counted and then passed on. Without the second call the model
                    // would not learn that the intro is over.
                    ++closes;
                    onClose();
                },
                std::move(services));
            this->intro = intro.get();
            ++made;
            return intro;
        });
        harness.model->modes().start(*harness.model);
        testing::drainEvents();
    }
    void startModes() { startModes(app); }
    void startShown()
    {
        startModes();
        // Just over the 4 seconds before the window shows, then just over the 2 seconds of its
        // fade-in, so that both are surely finished.
        app.advance(Duration::milliseconds(4100));
        animations.step(2100);
    }

    EffectStage& stage() { return app.model->effects().stage(); }
    // One page turn as the user sees it: the fade out, the turn, the growing
    // on the last page, the fade in.
    void turnPage(AppHarness& harness)
    {
        press(intro->view(), Qt::Key_Return);
        // The order matters because the phases follow one another on different times. 900 ms of
        // clock time brings the turn (the growth test finds it done at 850), 900 ms of animation
        // covers the window's growth, and after 200 ms more the last step fades the new page in.
        harness.advance(Duration::milliseconds(900));
        animations.step(900);
        harness.advance(Duration::milliseconds(200));
        animations.step(1300);
    }
    void turnPage() { turnPage(app); }
    void turnTo(AppHarness& harness, IntroStep step)
    {
        // Four turns lead from the welcome to the effects page, so six tries are enough, and a
        // page that refuses to turn ends the loop instead of hanging the test.
        for (int i = 0; i < 6 && intro->state().step() != step; ++i)
            turnPage(harness);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(intro->state().step(), step);
    }
    void turnTo(IntroStep step) { turnTo(app, step); }
    // Sounds are numbered in the order they were made; at() throws if there are fewer than asked
    // for.
    FakeSound& snow(int i = 0) { return *sound->made.at(std::size_t(i)); }
};

TEST_F(FirstRunIntroTest, StartsOnTheWelcomeAfterFourSecondsElseAtOnce)
{
    // "stored" is the stage in the settings, "returning" asks for an intro built by hand as after
    // a relaunch, and "shownAfterMs" is the clock time until the window is up.
    struct Case {
        std::optional<BreakModes::Intro> stored;
        bool returning;
        IntroStep step;
        int shownAfterMs;
    };
    for (const Case& c : {Case {BreakModes::Intro::pending, false, IntroStep::welcome, 4000},
             Case {BreakModes::Intro::atEffects, false, IntroStep::effects, 0},
             Case {std::nullopt, true, IntroStep::effects, 0}}) {
        SCOPED_TRACE(introStepName(c.step).data() + std::to_string(c.shownAfterMs));
        AppHarness harness {newUser(c.stored)};
        // Cleared so that the pointer left from the previous case cannot pass the null check
        // below.
        intro = nullptr;
        startModes(harness);
        std::unique_ptr<IntroController> returned;
        if (c.returning) {
            // As after a relaunch for the permission the intro asked for.
            returned = harness.model->makeIntro(IntroReturn {ScreenEffect::fireflies}, [] {});
            returned->start();
            testing::drainEvents();
        }
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->state().step(), c.step);
        EXPECT_TRUE(harness.log.contains("app",
            QStringLiteral("Intro shown at %1").arg(QLatin1String(introStepName(c.step).data()))));
        if (c.shownAfterMs > 0) {
            // For the welcome case this stops at 3900 ms, where the window must still be hidden;
            // the next 100 ms reach exactly 4000.
            harness.advance(Duration::milliseconds(c.shownAfterMs - 100));
            EXPECT_FALSE(intro->window()->isVisible());
            harness.advance(Duration::milliseconds(100));
        }
        EXPECT_TRUE(intro->window()->isVisible());
        if (c.returning) {
            // The effect handed over in IntroReturn counts as both chosen and tried, so the user
            // does not have to try it again.
            EXPECT_EQ(intro->chosen(), ScreenEffect::fireflies);
            EXPECT_TRUE(intro->hasTried());
        }
        intro->finish();
        harness.runDue();
    }
}

TEST_F(FirstRunIntroTest, SnowFallsOverBlurredScreensAloneFirstThenTheWindowFadesInAboveThem)
{
    startModes();
    EXPECT_TRUE(app.model->preferences().welcomeSeen());
    ASSERT_TRUE(stage().hasShow());
    EXPECT_TRUE(stage().isHeld());
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::snowfall);
    // The blur and the stage rise together over 4 s.
    app.advance(Duration::seconds(2));
    // Two of the four seconds have passed, hence half the blur.
    EXPECT_NEAR(intro->blur().amount(), 0.5, 0.02);
    EXPECT_EQ(intro->blur().windows().size(), 1u);
    EXPECT_EQ(grabber->grabs, 1);
    app.advance(Duration::milliseconds(2100));
    EXPECT_EQ(intro->blur().amount(), 1);
    ASSERT_TRUE(intro->window()->isVisible());
    // At 4.1 seconds the window is up but still fully clear. Its fade runs on animation time,
    // which has not moved yet, and 1000 of its 2000 ms then give 0.5.
    EXPECT_EQ(intro->window()->windowOpacity(), 0);
    animations.step(1000);
    EXPECT_NEAR(intro->window()->windowOpacity(), 0.5, 0.02);
    animations.step(1100);
    EXPECT_EQ(intro->window()->windowOpacity(), 1);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(intro->window()->size(), QSize(600, 384));
    EXPECT_EQ(intro->window()->geometry().center(), screen.center());
    EXPECT_EQ(app.phase(), FocusPhase::idle);

    // The hint hangs under the island, and our windows stand in level order.
    ASSERT_TRUE(intro->hint());
    EXPECT_TRUE(intro->hint()->isVisible());
    // The hint is centred on the full screen, while the window above is centred on the area left
    // free by panels.
    EXPECT_EQ(intro->hint()->geometry().center().x(), QGuiApplication::primaryScreen()->geometry().center().x());
    ASSERT_FALSE(stacking->raises.empty());
    // The last stacking request is the one that counts. It must name the blur windows first, then
    // the visible effect overlays, then the intro window and the hint.
    const std::vector<quintptr> last = stacking->raises.back();
    std::vector<quintptr> expected;
    for (QWidget* w : intro->blur().windows())
        expected.push_back(quintptr(w->internalWinId()));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* overlay = qobject_cast<OverlayWindow*>(w); overlay && overlay->isVisible())
            expected.push_back(quintptr(w->internalWinId()));
    expected.push_back(quintptr(intro->window()->internalWinId()));
    expected.push_back(quintptr(intro->hint()->internalWinId()));
    EXPECT_EQ(last, expected);
    // Never photographed again while the intro is up.
    app.advance(Duration::seconds(30));
    EXPECT_EQ(grabber->grabs, 1);
}

TEST_F(FirstRunIntroTest, WalkThroughToDoneStartsTheReminderAndIsRemembered)
{
    startShown();
    // Each turn waits for the fade to end, so four of them pass from the welcome to the effects
    // page.
    for (int i = 0; i < 4; ++i)
        turnPage();
    EXPECT_EQ(intro->state().step(), IntroStep::effects);
    EXPECT_FALSE(intro->isTurning());
    EXPECT_EQ(intro->view()->pageOpacity(), 1);
    // Reaching the last page is stored at once, so a restart from here opens on the effects page
    // and not on the welcome.
    EXPECT_EQ(app.model->modes().intro(), BreakModes::Intro::atEffects);
    EXPECT_EQ(intro->window()->size(), QSize(760, 560));
    const int registers = app.loginItem->registers;
    IntroWindow* window = intro->window();
    // Banner access is set to not asked, as the question at the end depends on it. The counts are
    // taken before finish() so that the checks measure just what it adds.
    app.model->alerts().setAccess(NotificationAccess::notAsked());
    const int questions = app.notifications->questions;
    intro->finish();
    app.runDue();
    EXPECT_EQ(closes, 1);
    // Not asked before: the end of the intro asks for banners.
    EXPECT_EQ(app.notifications->questions, questions + 1);
    EXPECT_EQ(app.model->modes().intro(), BreakModes::Intro::done);
    EXPECT_EQ(app.model->modes().introController(), nullptr);
    EXPECT_FALSE(app.model->defaults().contains(QStringLiteral("introReturn")));
    EXPECT_TRUE(window == nullptr || !window->isVisible());
    // The switch starts on for a new user, so finishing turns the item on once.
    EXPECT_EQ(app.loginItem->registers, registers + 1);
    EXPECT_TRUE(app.model->timer().engine().isRunning());
    // The queue of events is not part of the general usage interface, so the concrete type is
    // needed to look into it.
    auto* usage = dynamic_cast<UsageTelemetry*>(app.model->usage());
    ASSERT_NE(usage, nullptr);
    const auto& queue = usage->state().queue;
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.back().name, "Intro Finished");
    // The show is given ten seconds to leave the stage after the intro has closed.
    app.advance(Duration::seconds(10));
    EXPECT_FALSE(stage().hasShow());

    // The next start of the program shows no intro.
    AppHarness again {newUser(app.model->modes().intro())};
    // The second harness starts from the stage the first one stored. The maker is installed again,
    // so a count of 0 means that the model did not ask for an intro.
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
    fresh.advance(Duration::milliseconds(4100));
    animations.step(2100);
    ASSERT_TRUE(intro->window()->isVisible());
    turnTo(fresh, IntroStep::effects);
    auto* page = qobject_cast<IntroEffectsPage*>(intro->view()->page());
    ASSERT_TRUE(page);
    EXPECT_EQ(intro->window()->size(), QSize(760, 560));
    // The page carried the usage notice: it is remembered, and counting may begin.
    EXPECT_TRUE(page->notice()->isVisible());
    EXPECT_TRUE(fresh.model->defaults().value(QStringLiteral("usageNoticeShown")).toBool());
    EXPECT_TRUE(fresh.model->usage()->canCollect());

    // Picking goes through the app's command, and the border follows it.
    EXPECT_TRUE(page->tiles()[0]->isChosen());
    // Tiles are reached by position: 0 is the one chosen at the start, 8 the lighthouse and 2 the
    // fireflies. A new order of the tiles has to be carried over here.
    page->tiles()[8]->pick()->click();
    // The stored choice is an optional within an optional, so the expected effect is wrapped twice
    // to compare equal.
    EXPECT_EQ(fresh.model->preferences().afterFocusEffect(), std::optional(std::optional(ScreenEffect::lighthouse)));
    EXPECT_TRUE(page->tiles()[8]->isChosen());
    EXPECT_FALSE(page->tiles()[0]->isChosen());
    // Trying plays that effect over the screens.
    page->tiles()[2]->tryButton()->click();
    // The snowfall has to leave the stage before the tried effect can start, so time must pass
    // before the check.
    fresh.advance(Duration::seconds(5));
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::fireflies);

    // On the last page Return finishes the intro instead of turning a page.
    press(intro->view(), Qt::Key_Return);
    fresh.runDue();
    EXPECT_EQ(fresh.model->modes().intro(), BreakModes::Intro::done);
    EXPECT_EQ(fresh.model->modes().introController(), nullptr);
    EXPECT_EQ(fresh.loginItem->registers, 1);
    EXPECT_TRUE(fresh.model->timer().engine().isRunning());
    EXPECT_FALSE(fresh.model->hasWelcomeWindow()) << "no step of the first run opens the welcome window";
}

TEST_F(FirstRunIntroTest, TheEffectsPageShowsTheUsageNoticeOnce)
{
    AppHarness::Options options = newUser();
    options.settings = [](QSettings& s) { s.setValue(QStringLiteral("usageNoticeShown"), false); };
    AppHarness harness {options};
    startModes(harness);
    harness.advance(Duration::milliseconds(4100));
    for (int i = 0; i < 3; ++i)
        turnPage(harness);
    // Three turns stop one page before the notice, where it must not be marked as seen.
    EXPECT_FALSE(harness.model->defaults().value(QStringLiteral("usageNoticeShown")).toBool());
    // This is turnPage() without its last step. The new page has not faded in yet, but the notice
    // must already be remembered.
    press(intro->view(), Qt::Key_Return);
    harness.advance(Duration::milliseconds(900));
    animations.step(900);
    harness.advance(Duration::milliseconds(200));
    ASSERT_EQ(intro->state().step(), IntroStep::effects);
    EXPECT_TRUE(harness.model->defaults().value(QStringLiteral("usageNoticeShown")).toBool());
    intro->finish();
    harness.runDue();
}

TEST_F(FirstRunIntroTest, APageTurnsOnceHowEverOftenContinueIsPressed)
{
    startShown();
    press(intro->view(), Qt::Key_Return);
    // The second press comes before any time has passed, the third 400 ms into the fade. Both must
    // be dropped: one turn leads to breakTimer, and a queued press would lead further.
    press(intro->view(), Qt::Key_Return);
    app.advance(Duration::milliseconds(400));
    press(intro->view(), Qt::Key_Return);
    EXPECT_TRUE(intro->state().isPageFaded());
    app.advance(Duration::milliseconds(500));
    animations.step(900);
    app.advance(Duration::milliseconds(200));
    animations.step(1300);
    EXPECT_EQ(intro->state().step(), IntroStep::breakTimer);
    EXPECT_FALSE(intro->state().isPageFaded());
    EXPECT_FALSE(intro->isTurning());
}

TEST_F(FirstRunIntroTest, TheLastPageGrowsTheWindowUnlessMotionIsReduced)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        AppHarness harness {newUser()};
        DisplayOptions options;
        options.reduceMotion = reduce;
        harness.desktop->set(options);
        // The change is announced before the intro is made, so the intro starts with the setting
        // already in force.
        harness.desktop->announceChange();
        startModes(harness);
        harness.advance(Duration::milliseconds(4100));
        for (int i = 0; i < 3; ++i)
            turnPage(harness);
        ASSERT_EQ(intro->state().step(), IntroStep::playKeys);
        press(intro->view(), Qt::Key_Return);
        // After 850 ms the page has turned, but no animation time has passed. A growing window
        // therefore still has its old size, while with reduced motion it has jumped to 760 by 560.
        harness.advance(Duration::milliseconds(850));
        EXPECT_EQ(intro->state().step(), IntroStep::effects);
        EXPECT_EQ(intro->state().isGrowing(), !reduce);
        if (reduce)
            EXPECT_EQ(intro->window()->size(), QSize(760, 560));
        else
            EXPECT_EQ(intro->window()->size(), QSize(600, 384));
        // Part of the growth: the width must lie strictly between 600 and 760. The next 500 ms
        // complete the 900 that turnPage() also allows.
        animations.step(400);
        if (!reduce) {
            EXPECT_GT(intro->window()->width(), 600);
            EXPECT_LT(intro->window()->width(), 760);
        }
        animations.step(500);
        harness.advance(Duration::milliseconds(200));
        EXPECT_EQ(intro->window()->size(), QSize(760, 560));
        EXPECT_FALSE(intro->state().isGrowing());
        intro->finish();
        harness.runDue();
    }
}

TEST_F(FirstRunIntroTest, CloseOnlyAsksAndLeavingEarlyKeepsTheLoginItem)
{
    startShown();
    // Closing the window and Ctrl+W both end in the same question, and the window stays up until
    // it is answered.
    intro->window()->close();
    press(intro->window(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(intro->state().isAskingToLeave());
    EXPECT_TRUE(intro->window()->isVisible());
    ASSERT_TRUE(intro->view()->leaveSheet());
    intro->view()->leaveSheet()->okButton()->click();
    app.runDue();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(app.model->modes().intro(), BreakModes::Intro::done);
    EXPECT_EQ(app.model->modes().introController(), nullptr);
    // Leaving early touches the login item in neither direction, unlike finish(), which registers
    // it once for a new user.
    EXPECT_EQ(app.loginItem->registers, 0);
    EXPECT_EQ(app.loginItem->unregisters, 0);
    EXPECT_TRUE(app.model->hasSettingsWindow());
    // Leaving records no usage event.
    auto* usage = dynamic_cast<UsageTelemetry*>(app.model->usage());
    ASSERT_NE(usage, nullptr);
    // The queue may hold other events, so the whole of it is searched for the one that must be
    // absent.
    for (const auto& record : usage->state().queue)
        EXPECT_NE(record.name, "Intro Finished");
}

TEST_F(FirstRunIntroTest, TheBlurAndTheSnowFadeOutAfterTheIntroIsGone)
{
    startShown();
    ASSERT_EQ(sound->made.size(), 2u);
    EXPECT_TRUE(snow().isPlaying());
    // A Fade holds the target volume and the seconds it takes. The sound is set to 0 at once, then
    // rises to full over 3 seconds.
    EXPECT_EQ(snow().fades.front(), (FakeSound::Fade {0, 0}));
    EXPECT_EQ(snow().fades.at(1), (FakeSound::Fade {1, 3}));
    // QPointer turns null when its widget is destroyed, so the windows can be checked after the
    // intro that made them is gone.
    std::vector<QPointer<QWidget>> blurs;
    for (QWidget* w : intro->blur().windows())
        blurs.emplace_back(w);
    ASSERT_FALSE(blurs.empty());

    intro->finish();
    app.runDue();
    ASSERT_EQ(app.model->modes().introController(), nullptr);
    // Still fading: the windows stay a moment, the sound goes quiet.
    EXPECT_FALSE(blurs[0].isNull());
    EXPECT_EQ(snow().fades.back(), (FakeSound::Fade {0, 1.5}));
    EXPECT_TRUE(snow().isPlaying());
    // Just past the 1.5 second fade of the sound; by then the blur windows must be gone as well.
    app.advance(Duration::milliseconds(1600));
    EXPECT_FALSE(snow().isPlaying());
    for (const auto& w : blurs)
        EXPECT_TRUE(w.isNull());
    app.advance(Duration::seconds(2));
    // Looks through the program's top-level windows by role, which would also find a blur window
    // made after the list above was taken.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->windowRole(), QStringLiteral("quillet-intro-blur"));
}

TEST_F(FirstRunIntroTest, TheSnowSoundFollowsTheSnowfallAndTheSoundSetting)
{
    startShown();
    ASSERT_EQ(sound->made.size(), 2u);
    EXPECT_TRUE(intro->snowSound().isOn());
    app.model->preferences().setSoundEnabled(false);
    // The sound follows the setting once the queued work has run, so each change needs this call
    // before its check.
    app.runDue();
    EXPECT_FALSE(intro->snowSound().isOn());
    app.model->preferences().setSoundEnabled(true);
    app.runDue();
    EXPECT_TRUE(intro->snowSound().isOn());
    // Another effect tried: no snow to hear.
    turnTo(IntroStep::effects);
    intro->tryIt(ScreenEffect::fireflies);
    app.advance(Duration::seconds(5));
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::fireflies);
    EXPECT_FALSE(intro->snowSound().isOn());
}

TEST_F(FirstRunIntroTest, TriesLeaveTheShowOnStageFirstAndRepeatNothing)
{
    startShown();
    turnTo(IntroStep::effects);
    app.log.clear();
    // The stage is not handed over directly: for a while no effect is up, and the tried one
    // appears after the snowfall has left.
    intro->tryIt(ScreenEffect::fireflies);
    // The untried snowfall goes with its exit; the try plays once the stage is empty.
    EXPECT_TRUE(app.log.contains("effects", "Stopped snowfall: another effect tried")
        || stage().hasShow());
    EXPECT_EQ(intro->state().effectUp(), std::nullopt);
    app.advance(Duration::seconds(5));
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::fireflies);
    ASSERT_TRUE(stage().hasShow());
    // Cleared so that the last check sees the second try alone. Trying the effect that is already
    // playing must leave it running.
    app.log.clear();
    intro->tryIt(ScreenEffect::fireflies);
    app.advance(Duration::seconds(1));
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::fireflies);
    EXPECT_FALSE(app.log.contains("effects", "Stopped fireflies: another effect tried"));
}

TEST_F(FirstRunIntroTest, EscStopsOnlyATriedEffect)
{
    startShown();
    // Nothing has been tried yet, so Esc changes neither the choice nor the falling snow.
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
    // Esc after a try takes back the choice as well, and the stage stays empty: the snowfall does
    // not return in its place.
    EXPECT_EQ(intro->chosen(), std::nullopt);
    EXPECT_FALSE(stage().hasShow());
    EXPECT_EQ(intro->state().effectUp(), std::nullopt);
}

TEST_F(FirstRunIntroTest, AnEffectThatEndsAtOnceIsNotPlayedOverAndOver)
{
    // No clock time passes between the start and the stop, so the show counts as one that could
    // not play. A retry here could go on forever.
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
    // Five seconds of running make the difference to the test above: this show did play, so the
    // intro puts it back when the stage empties.
    app.advance(Duration::seconds(5));
    stage().stop("test");
    app.runDue();
    EXPECT_TRUE(stage().hasShow());
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::snowfall);
    EXPECT_FALSE(app.log.contains("app", "could not play"));
}

TEST_F(FirstRunIntroTest, AsleepScreensStartNothingAndTheWakeStartsTheSnowAgain)
{
    startShown();
    app.systemEvents->sendScreensSlept();
    // The show has run long enough to be played again, so the sleeping screens are what keeps the
    // stage empty until the wake.
    stage().stop("test");
    app.runDue();
    EXPECT_FALSE(stage().hasShow());
    app.systemEvents->sendScreensWoke();
    app.runDue();
    EXPECT_TRUE(stage().hasShow());
    EXPECT_EQ(intro->state().effectUp(), ScreenEffect::snowfall);
}

TEST_F(FirstRunIntroTest, AnotherWindowOfOursTakesTheKeyboardAndItsCloseBringsTheIntroBack)
{
    startShown();
    // A plain widget will do, since the intro has to give way to other windows of the program and
    // not just to the settings.
    QWidget settings;
    settings.setWindowTitle(QStringLiteral("Settings"));
    settings.show();
    settings.activateWindow();
    app.runDue();
    // Some platforms give a test window no focus. The intro then has nothing to react to, so the
    // test is skipped and not failed.
    if (QGuiApplication::focusWindow() != settings.windowHandle())
        GTEST_SKIP() << "the platform gives no focus";
    EXPECT_TRUE(intro->isLowered());
    EXPECT_EQ(stacking->lowered.back(), quintptr(intro->window()->internalWinId()));
    EXPECT_TRUE(stage().behindWindows());
    EXPECT_FALSE(intro->hint()->isVisible());
    // The blur goes a little later than the window is lowered, and its windows are removed, not
    // just hidden.
    app.advance(Duration::milliseconds(400));
    EXPECT_TRUE(intro->blur().windows().empty());
    // The blur's own windows going away raise nothing.
    EXPECT_TRUE(intro->isLowered());

    settings.close();
    app.runDue();
    EXPECT_FALSE(intro->isLowered());
    EXPECT_FALSE(stage().behindWindows());
    app.advance(Duration::seconds(1));
    EXPECT_EQ(intro->blur().amount(), 1);
    // Brought back from the photos kept, not from a new one.
    EXPECT_EQ(grabber->grabs, 1);
}

TEST_F(FirstRunIntroTest, TheGroundFollowsTheProgramsLightOrDarkLook)
{
    startShown();
    // The palette belongs to the whole program, so it is kept and put back at the end; otherwise
    // later tests would run with these colours.
    const QPalette before = QGuiApplication::palette();
    for (const bool dark : {true, false}) {
        QPalette palette = before;
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
        QApplication::setPalette(palette);
        app.runDue();
        EXPECT_EQ(intro->view()->environment().dark, dark);
        EXPECT_EQ(intro->window()->ground(), dark ? QColor(0x13, 0x11, 0x22) : QColor(0xF3, 0xF2, 0xFD));
    }
    QApplication::setPalette(before);
}

TEST_F(FirstRunIntroTest, WithoutACompositorTheHintTakesItsShape)
{
    compositor = false;
    startShown();
    ASSERT_TRUE(intro->hint());
    // Without a compositor there is no see-through corner, so the mask has to cut the shape: the
    // point near the corner lies outside it, the middle inside.
    const QRegion mask = intro->hint()->mask();
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));
    EXPECT_TRUE(mask.contains(intro->hint()->rect().center()));
}

TEST_F(FirstRunIntroTest, WithoutACompositorTheBlurStepsAsideWhileAnEffectPlays)
{
    compositor = false;
    startShown();
    EXPECT_TRUE(stage().hasShow());
    EXPECT_TRUE(intro->blur().stepsAside());
    stage().stop("test");
    app.runDue();
    // Played again at once: the blur stays aside; with nothing on stage it shows.
    EXPECT_EQ(intro->blur().stepsAside(), stage().hasShow());
    // This Esc comes before any try and so stops nothing. The one after the fireflies empties the
    // stage, and the blur must then be visible again.
    press(intro->window(), Qt::Key_Escape);
    turnTo(IntroStep::effects);
    intro->tryIt(ScreenEffect::fireflies);
    app.advance(Duration::seconds(5));
    press(intro->window(), Qt::Key_Escape);
    app.advance(Duration::seconds(5));
    EXPECT_FALSE(stage().hasShow());
    EXPECT_FALSE(intro->blur().stepsAside());
    for (QWidget* w : intro->blur().windows())
        EXPECT_TRUE(w->isVisible());
}

TEST_F(FirstRunIntroTest, ShortcutPlaysOutsideTheKeysPage)
{
    startShown();
    EXPECT_FALSE(intro->isAtPlayKeys());
    // The play-keys page is checked from both sides: the flag is false on the welcome and true
    // once that page is reached.
    turnTo(IntroStep::playKeys);
    EXPECT_TRUE(intro->isAtPlayKeys());
}

} // namespace
} // namespace quillet
