/*
 * Checks when the island's left ear draws a companion, and that the ear stops asking for frames as
 * soon as it has nothing to move. The first fixture feeds an IslandView from plain fields through
 * lambdas, so a test changes a field and then refreshes the view. The second puts a
 * TimerController and NotchEffects behind the same lambdas and lets their changed signals refresh
 * the view. Two time sources stay apart: a ManualClock drives the engine and the schedules, a
 * HandFrameClock drives the animation. Results are read from the view's state, from the frame
 * clock and from rendered pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <optional>

#include <QSettings>
#include <QTemporaryDir>

#include "core/in_memory_timer_state_store.h"
#include "core/manual_clock.h"
#include "notch/breadcrumb.h"
#include "notch/companion_view.h"
#include "notch/island_view.h"
#include "notch/notch_effects.h"
#include "platform/fake/fake_activity.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/fake_input_idle.h"
#include "platform/fake/fake_system_events.h"
#include "platform/fake/fake_wake_timer.h"
#include "platform/fake/manual_schedule.h"
#include "preferences/preferences.h"
#include "timer/timer_controller.h"
#include "tests/notch/hand_frame_clock_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// The tests compare with the tone the display model hands out, not with a copied literal, so a
// changed palette does not break them. fromRgbF takes channels from 0 to 1.
QColor focusTone()
{
    const TimerDisplay::Color c = TimerDisplay::color(TimerDisplay::Tone::focus);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue));
}

// A note prompt that never asks: the island needs one, these tests do not.
std::unique_ptr<Breadcrumb> quietBreadcrumb(std::shared_ptr<ManualClock> clock)
{
    Breadcrumb::Services s;
    s.clock = std::move(clock);
    s.input = std::make_shared<FakeInputIdle>();
    s.enabled = [] { return true; };
    s.quiet = [] { return false; };
    s.announcer = std::make_shared<FakeAnnouncer>();
    // The callback is dropped, so nothing the breadcrumb schedules runs during these tests.
    s.schedule = [](Duration, Duration, std::function<void()>) {};
    return std::make_unique<Breadcrumb>(std::move(s));
}

NotchGeometry pill() { return {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 500, 1080}; }

// The island's left ear with its own companion view on a hand-moved frame clock.
class CompanionEarTest : public ::testing::Test {
protected:
    // The crumb and the state come before the view: it gets the crumb as a raw pointer and follows
    // later changes to the state, while the fixture keeps ownership of both.
    CompanionEarTest()
    {
        crumb = quietBreadcrumb(clock);
        state = std::make_unique<IslandState>(pill(), TimerDisplay::Ears::normal);
        IslandView::Sources sources;
        // The written return type matters: without it the lambda would deduce a value and hand
        // back a copy instead of the fixture's own engine.
        sources.engine = [this]() -> const FocusEngine& { return engine; };
        sources.displayOptions = [this] { return options; };
        sources.companion = [this] { return companion; };
        sources.hidesEars = [this] { return hidesEars; };
        sources.breadcrumb = crumb.get();
        sources.schedule = redraws.schedule();
        sources.frameClock = &frames.clock;
        view = std::make_unique<IslandView>(*state, std::move(sources), IslandActions {});
        view->resize(700, 260);
        view->show();
        view->finishAnimations();
    }

    // A changed field reaches the view only when it reads its sources again. Finishing the
    // animations afterwards lets a test judge the end state and not a moment of a transition.
    void refresh()
    {
        view->refresh();
        view->finishAnimations();
    }

    // Needs a companion view that is not null, which the first test asserts before it comes here.
    const CompanionView& ear() const { return *view->companionView(); }

    // Tone-coloured pixels inside the ear.
    int earPixels()
    {
        const QImage image = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect box = view->leftEarRect().toAlignedRect();
        int n = 0;
        const QColor focus = focusTone();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                // The comparison adds 0 or 1. Red and blue may each be up to 39 off the tone, so
                // slightly blended edge pixels still count, and the floor on blue keeps dark
                // pixels out. Green is not looked at.
                n += std::abs(c.red() - focus.red()) < 40 && std::abs(c.blue() - focus.blue()) < 40 && c.blue() > 120;
            }
        return n;
    }

    // Order matters in this list: the clock comes before the engine and the redraws built from it.
    // The view is last and so is destroyed first, while everything it reaches through pointers and
    // lambdas still exists.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    testing::HandFrameClock frames {9000.0};
    FocusEngine engine {clock, FocusPlan::standard()};
    ManualSchedule redraws {clock};
    // The view reads this and the two fields below through lambdas, so an assignment shows only
    // after refresh().
    DisplayOptions options;
    std::optional<Companion> companion = Companion::battery;
    bool hidesEars = false;
    std::unique_ptr<Breadcrumb> crumb;
    std::unique_ptr<IslandState> state;
    std::unique_ptr<IslandView> view;
};

TEST_F(CompanionEarTest, MovesOnlyWhileAFocusRunsInSight)
{
    ASSERT_NE(view->companionView(), nullptr);
    EXPECT_FALSE(ear().isTicking()) << "no focus yet: the timer symbol";
    ASSERT_TRUE(engine.handle(FocusCommand::start).hasValue());
    refresh();
    EXPECT_TRUE(view->leftEarShowsCompanion());
    EXPECT_TRUE(ear().isTicking());
    EXPECT_EQ(ear().companion(), Companion::battery);
    EXPECT_GT(earPixels(), 20);
    testing::saveRender(view->grab().toImage(), QStringLiteral("island_companion_ear"));

    struct Case {
        const char* what;
        // Has to return void, because ASSERT_TRUE in a case leaves by a plain return. It leaves
        // only the lambda, so the test goes on after such a failure.
        std::function<void()> change;
        std::function<void()> undo;
        bool shows; // the ear draws the companion, still or live
    };
    // Each case changes one condition of a live ear and then takes it back, so every case starts
    // from the same running focus. A new case needs an undo that restores ticking, or the cases
    // after it fail too.
    const Case cases[] = {
        {"the light goes quiet: no companion", [&] { companion.reset(); }, [&] { companion = Companion::battery; }, false},
        {"paused", [&] { ASSERT_TRUE(engine.handle(FocusCommand::pause).hasValue()); },
            [&] { ASSERT_TRUE(engine.handle(FocusCommand::resume).hasValue()); }, false},
        {"reduce motion: still", [&] { options.reduceMotion = true; }, [&] { options.reduceMotion = false; }, true},
        {"ears hidden until hover", [&] { hidesEars = true; }, [&] { hidesEars = false; }, false},
        {"island open", [&] { state->setIsOpen(true); state->setOpenness(1); }, [&] { state->setIsOpen(false); state->setOpenness(0); },
            false},
        {"slid out of sight", [&] { state->setHiddenAmount(1); }, [&] { state->setHiddenAmount(0); }, false},
        {"window hidden", [&] { view->hide(); }, [&] { view->show(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        refresh();
        EXPECT_FALSE(ear().isTicking());
        // Checked apart from isTicking(), since a wake left armed would still cost work while the
        // ear reports that it stands still.
        EXPECT_FALSE(frames.clock.isArmed());
        if (c.shows) {
            EXPECT_GT(earPixels(), 20);
        }
        // Ticking again after the undo proves that the change alone had stopped the ear, and that
        // the stop is not final.
        c.undo();
        refresh();
        EXPECT_TRUE(ear().isTicking());
    }
}

TEST_F(CompanionEarTest, AFrameRepaintsTheEarAloneAndNothingElseIsLost)
{
    ASSERT_TRUE(engine.handle(FocusCommand::start).hasValue());
    refresh();
    (void)view->grab(); // the ear has been drawn once
    // This rectangle hides the fixture's ear() for the rest of the test.
    const QRect ear = view->leftEarRect().toAlignedRect();
    const QRect time = view->endMarkRect().toAlignedRect();
    const auto drawnIn = [](const QImage& image, const QRect& box) {
        int n = 0;
        // Pixels the paint did not touch stay transparent and count as nothing.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += qAlpha(image.pixel(x, y)) > 0 && qBlue(image.pixel(x, y)) > 120 ? 1 : 0;
        return n;
    };
    const auto paintRegion = [&](const QRegion& region) {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The region's corner lands on the offset.
        view->render(&image, region.boundingRect().topLeft(), region);
        return image;
    };
    frames.advance(1.5); // a cell lights
    // One point more on each side than the ear, so its edge pixels lie within the painted region.
    const QImage earOnly = paintRegion(QRegion(ear.adjusted(-1, -1, 1, 1)));
    EXPECT_GT(drawnIn(earOnly, ear), 10);
    // A paint reaching past the ear draws the time as well.
    const QImage both = paintRegion(QRegion(ear.adjusted(-1, -1, 1, 1)) + QRegion(time));
    EXPECT_GT(drawnIn(both, time), 10);
    // The frame clock has not moved between the two paints, so the ear must come out the same
    // whether it is painted alone or along with the time.
    EXPECT_EQ(drawnIn(both, ear), drawnIn(earOnly, ear));
}

TEST_F(CompanionEarTest, FollowsTheFrameClockAndTheTone)
{
    ASSERT_TRUE(engine.handle(FocusCommand::start).hasValue());
    refresh();
    const int before = ear().frameIndex();
    const int wakes = frames.clock.wakes();
    frames.advance(1.0);
    EXPECT_GT(frames.clock.wakes(), wakes);
    // Only a difference is asked for, not a higher number: the index counts within the loop and
    // drops back when the loop starts over.
    EXPECT_NE(ear().frameIndex(), before);
    EXPECT_EQ(ear().color(), focusTone());
}

// The ear on the notch drawings' model: the companion comes and goes with the light.
class CompanionWithTheLightTest : public ::testing::Test {
protected:
    CompanionWithTheLightTest()
    {
        // Set before effects.start(), so the companion is already chosen and switched on when the
        // effects begin.
        preferences.setCompanion(Companion::fish);
        preferences.setCompanionOn(true);
        crumb = quietBreadcrumb(clock);
        state = std::make_unique<IslandState>(pill(), TimerDisplay::Ears::normal);
        IslandView::Sources sources;
        sources.engine = [this]() -> const FocusEngine& { return timer.engine(); };
        sources.displayOptions = [this] { return options; };
        sources.companion = [this] { return effects.companion(); };
        sources.hidesEars = [this] { return effects.hidesEars(); };
        sources.breadcrumb = crumb.get();
        sources.schedule = manual.schedule();
        sources.frameClock = &frames.clock;
        view = std::make_unique<IslandView>(*state, std::move(sources), IslandActions {});
        // With the view as receiver, Qt ends both connections when the view is destroyed, which
        // happens before the effects and the timer go.
        QObject::connect(&effects, &NotchEffects::changed, view.get(), &IslandView::refresh);
        QObject::connect(&timer, &TimerController::changed, view.get(), &IslandView::refresh);
        view->resize(700, 260);
        view->show();
        // Comes after the connections, so a change signalled during the start already reaches the
        // view.
        effects.start();
    }
    // TearDown runs before the members are destroyed, so the save queue is synced while the
    // controller and its store still exist.
    void TearDown() override { timer.saveQueue().sync(); }

    bool moving() const { return view->companionView()->isTicking(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ManualSchedule manual {clock};
    testing::HandFrameClock frames {5000.0};
    QTemporaryDir dir;
    // Kept in the temporary directory, so the tests do not touch the user's own settings. The
    // directory must be declared first because the path comes from it.
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    std::unique_ptr<FakeWakeTimer> wakeOwned = std::make_unique<FakeWakeTimer>();
    // Taken before the next member moves wakeOwned into the timer. Members are set up in the order
    // they are declared, so below the timer this pointer would be null. The timer owns the object
    // from then on.
    FakeWakeTimer* wake = wakeOwned.get();
    TimerController timer {clock, std::make_shared<InMemoryTimerStateStore>(), FocusPlan::standard(),
        std::move(wakeOwned), std::make_unique<FakeSystemEvents>(), std::make_unique<FakeActivity>()};
    DisplayOptions options;
    bool quiet = false;
    NotchEffects effects {preferences, timer, [this] { return options; }, [this] { return quiet; }, manual.schedule()};
    std::unique_ptr<Breadcrumb> crumb;
    std::unique_ptr<IslandState> state;
    std::unique_ptr<IslandView> view;
};

TEST_F(CompanionWithTheLightTest, ShowsDuringARunningFocusAndNotWhileQuiet)
{
    EXPECT_FALSE(moving()) << "no focus";
    timer.perform(FocusCommand::start);
    view->refresh();
    ASSERT_EQ(effects.companion(), Companion::fish);
    EXPECT_TRUE(view->leftEarShowsCompanion());
    EXPECT_TRUE(moving());

    quiet = true; // a call starts
    // Setting the plain bool tells nobody, so the effects have to be asked to read their inputs
    // again.
    effects.inputsMayHaveChanged();
    EXPECT_FALSE(effects.companion().has_value());
    EXPECT_FALSE(view->leftEarShowsCompanion());
    EXPECT_FALSE(moving());
    EXPECT_FALSE(frames.clock.isArmed());

    quiet = false;
    effects.inputsMayHaveChanged();
    EXPECT_TRUE(moving());

    preferences.setCompanionOn(false);
    effects.inputsMayHaveChanged();
    EXPECT_FALSE(moving());
    preferences.setCompanionOn(true);
    effects.inputsMayHaveChanged();
    EXPECT_TRUE(moving());

    // The focus runs out: the companion goes with it.
    manual.advanceSeconds(25 * 60 + 1);
    // The clock now stands 1501 seconds on, one past the 25 minutes of focus, and the fake wake is
    // fired by hand. No refresh follows, so the view must learn of the end through the signals.
    wake->fire();
    ASSERT_TRUE(timer.engine().isDone());
    EXPECT_FALSE(view->leftEarShowsCompanion());
    EXPECT_FALSE(moving());
    EXPECT_FALSE(frames.clock.isArmed());
}

} // namespace
} // namespace quillet
