#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

#include "platform/fake/log_capture.h"
#include "platform/linux/x11_input_idle.h"
#include "tests/support/private_display.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::becomes;

using testing::PrivateDisplay;

// The X server's events reach our own connection a moment after the tool
// that made them has exited.

class X11InputIdleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = testing::missingTool({"Xvfb", "xdotool"});
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        display = std::make_unique<PrivateDisplay>();
        ASSERT_TRUE(display->isUp());
        idle = std::make_unique<X11InputIdle>(display->name());
        ASSERT_EQ(idle->source(), X11InputIdle::Source::inputEvents);
    }

    void xdotool(const QStringList& args) { ASSERT_TRUE(display->run(QStringLiteral("xdotool"), args)) << args.join(' ').toStdString(); }

    // Lets the readings age, so that "just now" and "before" are told apart.
    void age() { QThread::msleep(300); }
    static constexpr Duration kRecent = Duration::milliseconds(250);

    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<X11InputIdle> idle;
};

TEST_F(X11InputIdleTest, EachKindOfInputMovesOnlyItsOwnReadings)
{
    struct Case {
        const char* name;
        QList<QStringList> steps;
        bool typing;
        bool clicking;
    };
    const std::vector<Case> cases {
        {"key press", {{"key", "a"}}, true, false},
        {"left click", {{"click", "1"}}, false, true},
        {"middle click", {{"click", "2"}}, false, true},
        {"wheel is no click", {{"click", "4"}}, false, false},
        // A relative move is made like a real mouse's; xdotool's absolute
        // move warps the pointer, which is no input.
        {"pointer move is no click", {{"mousemove_relative", "10", "10"}, {"mousemove_relative", "5", "0"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        age();
        for (const QStringList& step : c.steps)
            xdotool(step);
        ASSERT_TRUE(becomes([&] { return idle->sinceAnyInput() < kRecent; }));
        EXPECT_EQ(idle->sinceTyping() < kRecent, c.typing) << idle->sinceTyping().toString();
        EXPECT_EQ(idle->sinceClicking() < kRecent, c.clicking) << idle->sinceClicking().toString();
    }
}

TEST_F(X11InputIdleTest, ADragCountsAsClickingUntilTheButtonIsLetGo)
{
    xdotool({"mousemove", "50", "50"});
    xdotool({"mousedown", "3"});
    age();
    // Held and moved: a right-button drag.
    xdotool({"mousemove_relative", "10", "0"});
    ASSERT_TRUE(becomes([&] { return idle->sinceClicking() < kRecent; }));
    xdotool({"mouseup", "3"});
    age();
    // Moving after the release is no drag.
    xdotool({"mousemove_relative", "10", "0"});
    ASSERT_TRUE(becomes([&] { return idle->sinceAnyInput() < kRecent; }));
    EXPECT_GE(idle->sinceClicking(), kRecent);
}

TEST_F(X11InputIdleTest, ReadingsGrowWhileNothingHappens)
{
    xdotool({"key", "a"});
    xdotool({"click", "1"});
    ASSERT_TRUE(becomes([&] { return idle->sinceTyping() < kRecent && idle->sinceClicking() < kRecent; }));
    const Duration typing = idle->sinceTyping();
    age();
    EXPECT_GE(idle->sinceTyping() - typing, Duration::milliseconds(290));
    EXPECT_GE(idle->sinceClicking(), Duration::milliseconds(290));
    EXPECT_GE(idle->sinceAnyInput(), Duration::milliseconds(290));
}

// What a watch heard, in order.
struct Heard {
    std::vector<PressWatch::Press> presses;
    std::function<void(PressWatch::Press)> listener()
    {
        return [this](PressWatch::Press press) { presses.push_back(press); };
    }
};

// Lets queued events and the watch's own calls run for a while.
void runFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

TEST_F(X11InputIdleTest, AWatchHearsClicksAndKeysButNotTheWheelOrMoves)
{
    Heard heard;
    auto watch = idle->watchPresses(heard.listener());
    ASSERT_TRUE(watch);
    const std::vector<std::pair<QStringList, std::vector<PressWatch::Press>>> cases {
        {{"click", "1"}, {PressWatch::Press::button}},
        {{"click", "3"}, {PressWatch::Press::button}},
        {{"key", "x"}, {PressWatch::Press::key}},
        {{"click", "5"}, {}},
        {{"mousemove_relative", "20", "5"}, {}},
    };
    for (const auto& [step, expected] : cases) {
        SCOPED_TRACE(step.join(' ').toStdString());
        heard.presses.clear();
        xdotool(step);
        if (expected.empty())
            runFor(300);
        else
            ASSERT_TRUE(becomes([&] { return !heard.presses.empty(); }));
        runFor(50);
        EXPECT_EQ(heard.presses, expected);
    }
    // Once the watch ends nothing more is heard.
    watch.reset();
    heard.presses.clear();
    xdotool({"click", "1"});
    runFor(300);
    EXPECT_TRUE(heard.presses.empty());
}

TEST_F(X11InputIdleTest, AKeyHeldSinceBeforeTheWatchCountsOnlyWhenPressedAgain)
{
    xdotool({"keydown", "shift"});
    // Long enough for the server to repeat a key that repeats.
    xdotool({"keydown", "b"});
    runFor(100);
    Heard heard;
    auto watch = idle->watchPresses(heard.listener());
    ASSERT_TRUE(watch);
    runFor(900);
    EXPECT_TRUE(heard.presses.empty());
    xdotool({"keyup", "b"});
    xdotool({"keyup", "shift"});
    runFor(200);
    EXPECT_TRUE(heard.presses.empty());
    xdotool({"key", "b"});
    ASSERT_TRUE(becomes([&] { return !heard.presses.empty(); }));
    EXPECT_EQ(heard.presses, std::vector<PressWatch::Press> {PressWatch::Press::key});
    // The idle readings still see the key.
    EXPECT_LT(idle->sinceTyping(), kRecent);
}

TEST(X11InputIdle, NoDisplayHoldsNothingBackAndSaysSoOnce)
{
    LogCapture logs;
    X11InputIdle idle("nonexistent-host:99");
    EXPECT_EQ(idle.source(), X11InputIdle::Source::none);
    EXPECT_GE(idle.sinceTyping(), Duration::seconds(1000));
    EXPECT_GE(idle.sinceClicking(), Duration::seconds(1000));
    // Not away either: a focus never pauses on a reader that cannot tell.
    EXPECT_EQ(idle.sinceAnyInput(), Duration::zero());
    idle.sinceTyping();
    EXPECT_EQ(logs.messages("app").size(), 1u);
    // Nothing to watch either.
    EXPECT_FALSE(idle.watchPresses([](PressWatch::Press) {}));
}

} // namespace
} // namespace quillet
