/*
 * Checks the state object behind the island: the values it starts with, when it announces a
 * change, and the copy a shape takes of it. Setters are called directly or through Qt's property
 * system, while a counter attached to the change signal tells whether a call really altered
 * something. No window or animation takes part, so the results follow from the geometry, the ear
 * setting and the calls made before.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include <functional>

#include "notch/island_shape.h"
#include "notch/island_state.h"

namespace quillet {
namespace {

NotchGeometry notch200x32() { return {NotchGeometry::Kind::notch, {200, 32}, 500, 1080}; }
NotchGeometry pill() { return {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 960, 1080}; }

// Counts the state's change notifications.
struct ChangeCount {
    // The connection's context is the state, but the lambda captures this counter's address. The
    // counter must stay where it is, and the state must not change after the counter is gone. As a
    // local declared after the state, it is destroyed first.
    explicit ChangeCount(IslandState& state)
    {
        QObject::connect(&state, &IslandState::changed, &state, [this] { ++count; });
    }
    void clear() { count = 0; }
    int count = 0;
};

TEST(IslandStateTest, StartsClosedOnTheTimer)
{
    struct Case {
        const char* name;
        NotchGeometry geometry;
        TimerDisplay::Ears ears;
        double closedWidth;
    };
    // For the 200 by 32 notch, normal ears add 92 to the width without ears (46 on each side,
    // 209.6 to 301.6) and wide ears add 115.
    const Case cases[] = {
        {"notch, normal ears", notch200x32(), TimerDisplay::Ears::normal, 301.6},
        {"notch, no ears", notch200x32(), TimerDisplay::Ears::none, 209.6},
        {"notch, wide ears", notch200x32(), TimerDisplay::Ears::wide, 324.6},
        {"pill ignores the ears", pill(), TimerDisplay::Ears::wide, 159},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IslandState state(c.geometry, c.ears);
        EXPECT_EQ(state.geometry(), c.geometry);
        EXPECT_NEAR(state.closedWidth(), c.closedWidth, 1e-9);
        EXPECT_EQ(state.openSize(), (NotchGeometry::Size {440, 160}));
        EXPECT_EQ(state.openness(), 0);
        EXPECT_FALSE(state.isOpen());
        EXPECT_EQ(state.content(), IslandContent::timer);
        EXPECT_EQ(state.hiddenAmount(), 0);
    }
}

TEST(IslandStateTest, OnlyRealChangesNotify)
{
    IslandState state(notch200x32(), TimerDisplay::Ears::normal);
    ChangeCount spy(state);

    struct Step {
        const char* name;
        std::function<void()> set;
        int notifications;
    };
    NotchGeometry moved = notch200x32();
    moved.centreX = 501;
    NotchGeometry taller = notch200x32();
    taller.bodySize.height = 33;
    // The steps share one state, so their order matters: "same" means equal to what the earlier
    // steps left. The closed width is still 301.6 after the taller body, so changing the geometry
    // does not recompute it.
    const Step steps[] = {
        {"same openness", [&] { state.setOpenness(0); }, 0},
        {"new openness", [&] { state.setOpenness(0.5); }, 1},
        {"equal geometry", [&] { state.setGeometry(notch200x32()); }, 0},
        {"moved geometry", [&] { state.setGeometry(moved); }, 1},
        {"taller body", [&] { state.setGeometry(taller); }, 1},
        {"same open size", [&] { state.setOpenSize({440, 160}); }, 0},
        {"open size height only", [&] { state.setOpenSize({440, 236}); }, 1},
        {"same isOpen", [&] { state.setIsOpen(false); }, 0},
        {"open", [&] { state.setIsOpen(true); }, 1},
        {"same content", [&] { state.setContent(IslandContent::timer); }, 0},
        {"ask", [&] { state.setContent(IslandContent::ask); }, 1},
        {"same closed width", [&] { state.setClosedWidth(301.6); }, 0},
        {"closed width", [&] { state.setClosedWidth(209.6); }, 1},
        {"same hidden", [&] { state.setHiddenAmount(0); }, 0},
        {"hidden", [&] { state.setHiddenAmount(1); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        spy.clear();
        step.set();
        EXPECT_EQ(spy.count, step.notifications);
    }
    EXPECT_EQ(state.geometry(), taller);
    EXPECT_EQ(state.openSize(), (NotchGeometry::Size {440, 236}));
}

TEST(IslandStateTest, PropertiesNotifyThroughTheMetaObject)
{
    IslandState state(pill(), TimerDisplay::Ears::normal);
    ChangeCount spy(state);
    // Qt returns true here only for a declared property; an unknown name would become a dynamic
    // property and return false.
    EXPECT_TRUE(state.setProperty("openness", 0.75));
    EXPECT_EQ(state.openness(), 0.75);
    EXPECT_EQ(spy.count, 1);
    EXPECT_EQ(state.property("closedWidth").toDouble(), 159);
}

TEST(IslandStateTest, ShapeCopiesTheState)
{
    IslandState state(notch200x32(), TimerDisplay::Ears::normal);
    state.setOpenness(0.5);
    const IslandShape shape(state);
    EXPECT_EQ(shape.openness(), 0.5);
    EXPECT_NEAR(shape.closedWidth(), 301.6, 1e-9);
    EXPECT_EQ(shape.openSize(), state.openSize());
    EXPECT_EQ(shape.geometry(), state.geometry());
    // Halfway between closed and open: 301.6 + 0.5 * (440 - 301.6) = 370.8.
    EXPECT_NEAR(shape.geometry(QRectF(0, 0, 1000, 300)).frame.width(), 370.8, 1e-9);
}

} // namespace
} // namespace quillet
