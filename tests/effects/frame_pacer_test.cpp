/*
 * Checks how a frame rate turns into a range, how a pacer picks its rate, and how a link calls
 * back on time. Most tests use both together: the link's callback notes the time and hands the
 * link to the pacer, which may change the link's range from inside that callback. All time comes
 * from a ManualSchedule, so callbacks can be counted exactly for each second of the show.
 */
#include <gtest/gtest.h>

#include "effects/effect_clock.h"
#include "effects/effect_pacer.h"
#include "effects/frame_link.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "platform/fake/recording_signposter.h"

namespace quillet {
namespace {

TEST(FrameRateRange, AsksForHalfTheRateButNeverBelowTen)
{
    struct Row {
        double fps;
        FrameRateRange range;
    };
    // Half of 15 is 7.5, so that row gets the floor of 10; the others get exactly half their rate
    // as the minimum.
    for (const Row& r : {Row {30, {15, 30, 30}}, Row {15, {10, 15, 15}}, Row {60, {30, 60, 60}},
             Row {120, {60, 120, 120}}}) {
        SCOPED_TRACE(r.fps);
        EXPECT_EQ(FrameRateRange::forFps(r.fps), r.range);
    }
}

TEST(EffectPacer, RoundsTheBaseRateHalvesAwayFromZero)
{
    // 29.5 goes up to 30 and 59.4 down to 59. The current rate starts out equal to the base.
    EXPECT_EQ(EffectPacer::make("a", 29.5f).base, 30);
    EXPECT_EQ(EffectPacer::make("a", 29.5f).current, 30);
    EXPECT_EQ(EffectPacer::make("a", 59.4f).base, 59);
    EXPECT_EQ(EffectPacer::make("a", 60.f).current, 60);
}

// A link on a manual schedule with a pacer applied at every callback, as a
// shader surface does.
class PacedLink : public ::testing::Test {
protected:
    ManualSchedule manual;
    EffectClock clock {manual.clock()->date()};
    std::vector<Duration> callbacks;
    std::optional<EffectPacer> pacer;
    // Declared last because its callback uses all the members above. The callback also refers to
    // the link itself, which is fine as it runs only once the link has been started.
    FrameLink link {manual.schedule(), manual.clock(), [this] {
                        callbacks.push_back(manual.clock()->now());
                        // Empty until start() is called, and then nothing is paced.
                        if (pacer)
                            pacer->update(link, clock, manual.clock()->date());
                    }};

    void start(int fps)
    {
        // The pacer is in place before the link starts, so the first callback is already paced.
        // The setRange() below counts as the first range change in the tests.
        pacer = EffectPacer::make("Code rain", float(fps));
        link.setRange(FrameRateRange::forFps(fps));
        link.start();
    }
    // Callbacks within [from, to) seconds of the start.
    int countBetween(double from, double to) const
    {
        int n = 0;
        // The end is left out, so a callback on the border of two neighbouring spans is counted in
        // just one of them.
        for (Duration at : callbacks)
            n += at >= Duration::fromSeconds(from) && at < Duration::fromSeconds(to);
        return n;
    }
};

TEST_F(PacedLink, CallsBackAtThirtyAndSixtyWithoutDrift)
{
    start(30);
    manual.advance(Duration::seconds(1));
    ASSERT_EQ(callbacks.size(), 30u);
    // The first callback comes one full interval after the start, not at the start itself.
    EXPECT_EQ(callbacks.front(), Duration::fromAttoseconds(Duration::kAttoPerSecond / 30));
    EXPECT_LE(callbacks.back(), Duration::seconds(1));
    manual.advance(Duration::seconds(9));
    EXPECT_EQ(callbacks.size(), 300u) << "a whole rate divides a second exactly";

    // The range changes while the link is running, and the new rate holds without a restart.
    link.setRange(FrameRateRange::forFps(60));
    callbacks.clear();
    manual.advance(Duration::seconds(1));
    EXPECT_EQ(callbacks.size(), 60u);
}

TEST_F(PacedLink, SettlesALongShowToThirtyAfterTwentySecondsAndSaysSoOnce)
{
    clock.setLong(true);
    clock.setSettles(true);
    PowerConditions conditions = PowerConditions::standard();
    conditions.onBattery = false;
    // Captured by reference, so the pacer sees the values as they are when it asks.
    clock.setConditions([&] { return conditions; });
    auto marks = std::make_shared<RecordingSignposter>();
    Log::setSignposter(marks);
    LogCapture log;

    start(60);
    manual.advance(Duration::seconds(30));
    // The signposter is shared by the whole process, so it is taken out again before the next
    // test.
    Log::setSignposter(nullptr);

    EXPECT_EQ(countBetween(0, 1), 60);
    // The checks keep to either side of the change: 19 to 20 s still has the full rate, 21 to 22 s
    // the settled one. The second in which the rate changes is not checked.
    EXPECT_EQ(countBetween(19, 20), 60);
    EXPECT_EQ(countBetween(21, 22), 30);
    EXPECT_EQ(countBetween(29, 30), 30);
    EXPECT_EQ(link.range(), (FrameRateRange {15, 30, 30}));
    EXPECT_EQ(pacer->current, 30);
    // Shows that the pacer sets the range only when the rate changes, although it is consulted at
    // each callback.
    EXPECT_EQ(link.rangeChanges(), 2) << "the start's range and the settled one";
    EXPECT_EQ(log.messages("effects"),
        std::vector<QString> {QStringLiteral(
            "Code rain paced to 30 fps after 20 s (heat nominal, Low Power Mode off, on AC power)")});
    ASSERT_EQ(marks->marks().size(), 1u);
    EXPECT_EQ(marks->marks()[0].name, "Effect paced");
    EXPECT_EQ(marks->marks()[0].message, "Code rain: 30 fps");
}

TEST_F(PacedLink, KeepsAShortShowAtItsRateAndLeavesTheLinkAlone)
{
    LogCapture log;
    // The clock was not marked as long, so passing the 20 s mark changes nothing. The one range
    // change is the one made by start().
    start(30);
    manual.advance(Duration::seconds(40));
    EXPECT_EQ(countBetween(39, 40), 30);
    EXPECT_EQ(link.rangeChanges(), 1);
    EXPECT_TRUE(log.messages("effects").empty());
}

TEST_F(PacedLink, StepsDownWhenTheMachineRunsHotAndBackWhenItCools)
{
    clock.setLong(true);
    PowerConditions conditions = PowerConditions::standard();
    clock.setConditions([&] { return conditions; });
    LogCapture log;
    start(60);
    manual.advance(Duration::seconds(5));
    // setSettles() is not called here, so the heat alone causes both changes.
    conditions.heat = HeatState::fair;
    manual.advance(Duration::seconds(5));
    conditions.heat = HeatState::nominal;
    manual.advance(Duration::seconds(5));
    EXPECT_EQ(countBetween(4, 5), 60);
    // Each count looks about three seconds after a change of heat, well clear of the callback that
    // switches the rate.
    EXPECT_EQ(countBetween(8, 9), 30);
    EXPECT_EQ(countBetween(13, 14), 60);
    const auto lines = log.messages("effects");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Code rain paced to 30 fps after 5 s (heat fair,")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Code rain paced to 60 fps after 10 s (heat nominal,")));
}

TEST_F(PacedLink, StopsCallingBackOnceInvalidated)
{
    start(30);
    manual.advance(Duration::milliseconds(100));
    const auto seen = callbacks.size();
    link.invalidate();
    manual.advance(Duration::seconds(1));
    EXPECT_EQ(callbacks.size(), seen);
    EXPECT_FALSE(link.isRunning());
}

TEST_F(PacedLink, LetsMissedDeadlinesPassInsteadOfCatchingUp)
{
    // The fixture's advance() would run each callback on time. Here the clock is moved by itself
    // first, so that deadlines pass unserved.
    ManualSchedule late; // a schedule that runs nothing until told
    std::vector<Duration> seen;
    FrameLink slow {late.schedule(), late.clock(), [&] { seen.push_back(late.clock()->now()); }};
    slow.setRange(FrameRateRange::forFps(10));
    slow.start();
    // The main thread was busy for 350 ms: the wait runs late, once.
    late.clock()->advance(Duration::milliseconds(350));
    // The deadlines at 100, 200 and 300 ms have passed, yet only one callback runs, at 350 ms. The
    // next is due at 400 ms, not at 350 + 100 = 450 ms.
    late.runDue();
    ASSERT_EQ(seen.size(), 1u);
    late.advance(Duration::milliseconds(50));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], Duration::milliseconds(400)) << "back on the 100 ms grid";
}

} // namespace
} // namespace quillet
