// The effect view on a hand-moved frame clock: its fades, its change
// animations, and that nothing ticks while nothing visible moves.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <optional>

#include "notch/island_state.h"
#include "notch/notch_effect_view.h"
#include "notch/notch_frame_clock.h"
#include "tests/notch/notch_light_support.h"

namespace quillet {
namespace {

const NotchGeometry kPill {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 268, 0};

// The moving line, still or gliding to its new length.
NotchLight lineAt(OutlineLook look, double progress, bool still = false)
{
    NotchLight light = testing::lineAt(look, progress);
    light.still = still;
    if (!still)
        light.glide = 600;
    return light;
}

// Counts the paints a widget gets.
class Paints final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class NotchEffectViewTest : public ::testing::Test {
protected:
    std::unique_ptr<NotchEffectView> make(std::optional<NotchLight> light, bool isOpen = false)
    {
        auto view = std::make_unique<NotchEffectView>(light, IslandShape(state), isOpen, &clock);
        view->resize(536, 208);
        view->show();
        return view;
    }
    // Runs the clock's frames up to `t`, as its timer would.
    void runTo(double t)
    {
        frames = 0;
        while (clock.armedFor() && *clock.armedFor() <= t && frames < 100000) {
            now = std::max(now, *clock.armedFor());
            clock.tick();
            QCoreApplication::processEvents();
            ++frames;
        }
        ASSERT_LT(frames, 100000) << "the clock keeps asking for the same moment";
        now = t;
        clock.rearm();
    }

    IslandState state {kPill, TimerDisplay::Ears::normal};
    double now = 1000;
    int frames = 0;
    NotchFrameClock clock {[this] { return now; }};
};

TEST_F(NotchEffectViewTest, FirstAppearanceFadesInAfterADelay)
{
    auto view = make(lineAt(OutlineLook::sapphire, 0.3));
    Paints paints;
    view->installEventFilter(&paints);
    EXPECT_TRUE(view->hasAppeared());
    EXPECT_EQ(view->drawnLight(), view->light());
    struct Row {
        double at, opacity, within;
    };
    const Row rows[] {{0.05, 0, 0}, {0.275, 0.5, 0.02}, {0.45, 1, 0}};
    for (const Row& r : rows) {
        runTo(1000 + r.at);
        EXPECT_NEAR(view->opacity(), r.opacity, r.within) << r.at;
    }
    // Painted on the clock's frames while it fades: about 60 a second.
    EXPECT_GE(paints.count, 15);
    EXPECT_LE(paints.count, 30);
}

TEST_F(NotchEffectViewTest, OpeningFadesOutAndThenNothingTicks)
{
    auto light = lineAt(OutlineLook::sapphire, 0.3);
    light.glide.reset(); // a line that rests: only the pulse moves
    auto view = make(light);
    runTo(1001);
    ASSERT_EQ(view->opacity(), 1);
    EXPECT_TRUE(clock.isArmed()) << "the pulse runs";
    view->setIsOpen(true);
    runTo(1001.1);
    EXPECT_GT(view->opacity(), 0);
    runTo(1001.2);
    EXPECT_EQ(view->opacity(), 0);
    EXPECT_FALSE(clock.isArmed());
    view->setIsOpen(false);
    EXPECT_TRUE(clock.isArmed());
}

TEST_F(NotchEffectViewTest, AVanishedLightStaysDrawnAndTheSameLookComesBackFromIt)
{
    auto view = make(lineAt(OutlineLook::ruby, 0.4));
    runTo(1001);
    const OutlineLookView* drawing = view->lookView();
    view->setLight(std::nullopt);
    EXPECT_EQ(view->drawnLight(), lineAt(OutlineLook::ruby, 0.4));
    runTo(1001.3);
    EXPECT_EQ(view->opacity(), 0);
    EXPECT_FALSE(clock.isArmed()) << "a faded line costs nothing";
    // The same look returns: no cross-fade, the same drawing moves on.
    view->setLight(lineAt(OutlineLook::ruby, 0.45));
    EXPECT_EQ(view->lookView(), drawing);
    // A new look replaces it.
    view->setLight(lineAt(OutlineLook::aurora, 0.45));
    EXPECT_NE(view->lookView(), drawing);
}

TEST_F(NotchEffectViewTest, StillLinesAndPausedOnesAskForNoFrames)
{
    for (const bool still : {true, false}) {
        auto light = lineAt(OutlineLook::emerald, 0.5, still);
        light.flows = still; // paused when it moves
        if (!still)
            light.glide.reset();
        auto view = make(light);
        runTo(now + 1);
        EXPECT_EQ(view->opacity(), 1);
        EXPECT_FALSE(clock.isArmed()) << (still ? "still" : "paused");
        view->hide();
    }
    // Hidden, even a running line ticks no more.
    auto view = make(lineAt(OutlineLook::emerald, 0.5));
    runTo(now + 1);
    EXPECT_TRUE(clock.isArmed());
    view->hide();
    EXPECT_FALSE(clock.isArmed());
}

TEST_F(NotchEffectViewTest, TwoViewsOnOneClockShowThePulseInOnePlace)
{
    auto a = make(lineAt(OutlineLook::rainbow, 0.8));
    runTo(now + 0.5);
    auto b = make(lineAt(OutlineLook::rainbow, 0.8));
    Paints paints;
    b->installEventFilter(&paints);
    runTo(now + 3.3);
    EXPECT_DOUBLE_EQ(a->lookView()->head(now), b->lookView()->head(now));
    // The pulse steps at 30 fps at most, and it did step.
    EXPECT_GE(paints.count, 10);
    EXPECT_LE(paints.count, 3.3 * 30 + 25) << "the fade's own 60 fps included";
}

TEST(NotchEffectViewChange, FollowsTheTable)
{
    using C = NotchEffectView::Change;
    const auto ease = UnitBezier::ease();
    const auto inOut = UnitBezier::easeInEaseOut();
    auto toned = [](NotchLight l) {
        l.tone = NotchLight::Tone::rest;
        return l;
    };
    const NotchLight moving = lineAt(OutlineLook::ruby, 0.41);
    const NotchLight still = lineAt(OutlineLook::ruby, 0.41, true);
    struct Row {
        std::optional<NotchLight> previous;
        NotchLight next;
        std::optional<C> change;
    };
    const Row rows[] {
        {std::nullopt, still, C {inOut, 0.5, true}},
        {lineAt(OutlineLook::aurora, 0.4, true), still, C {inOut, 0.5, true}},
        {std::nullopt, moving, C {ease, 0.8, true}},
        {lineAt(OutlineLook::aurora, 0.4), moving, C {ease, 0.8, true}},
        {lineAt(OutlineLook::ruby, 0.42, true), still, std::nullopt}, // a percent step
        {toned(lineAt(OutlineLook::ruby, 0.41, true)), still, C {inOut, 0.5, true}},
        {lineAt(OutlineLook::ruby, 0.4), moving, C {ease, 0.6, false}}, // the minute's refresh
        {toned(moving), moving, C {ease, 0.8, true}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NotchEffectView::changeAnimation(r.previous, r.next), r.change);
}

} // namespace
} // namespace quillet
