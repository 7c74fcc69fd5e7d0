// The moments of the focus pictures: their ear texts, the walk through a
// running journey's cycle, where a chosen moment starts, the line picture's
// fill and the sizes drawn for the sample notch.
#include <gtest/gtest.h>

#include <limits>

#include "core/moment_sizes.h"
#include "core/notch_moment.h"

namespace quillet {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
using M = NotchMoment;

TEST(NotchMomentTest, RawValuesAndTitles)
{
    struct Row {
        int raw;
        std::optional<M> moment;
        std::string_view title;
    };
    // Rows without a moment stand for numbers outside the enum. Their title is left empty because
    // it isn't compared.
    const Row rows[] {{0, M::focus, "Focus"}, {1, M::focusEnds, "Focus ends"}, {2, M::onBreak, "Break"},
        {3, M::breakEnds, "Break ends"}, {4, std::nullopt, {}}, {-1, std::nullopt, {}}};
    for (const Row& r : rows) {
        EXPECT_EQ(notchMomentOf(r.raw), r.moment) << r.raw;
        if (r.moment) {
            EXPECT_EQ(rawValue(*r.moment), r.raw);
            EXPECT_EQ(momentTitle(*r.moment), r.title);
        }
    }
}

TEST(NotchMomentTest, RightEarTexts)
{
    struct Row {
        M moment;
        double progress;
        std::string text;
    };
    // Focus counts down from 25 minutes and a break from 5: at 0.6 there are 25 * 0.4 = 10 and 5 *
    // 0.4 = 2 left. Parts of a minute show as a whole one, so 12.5 reads 13:00 and 0.75 reads
    // 1:00. Progress is clamped to 0..1 first and NaN counts as 0. The two end moments ignore
    // progress: one shows a fixed 00:00, the other the counts passed in.
    const Row rows[] {
        {M::focus, 0.6, "10:00"},
        {M::focus, 1, "1:00"}, // never 0:00
        {M::focus, 0, "25:00"},
        {M::focus, 0.97, "1:00"},
        {M::focus, 0.5, "13:00"},
        {M::focus, kNaN, "25:00"},
        {M::focus, -3, "25:00"},
        {M::focus, 7, "1:00"},
        {M::onBreak, 0.6, "2:00"},
        {M::onBreak, 0, "5:00"},
        {M::onBreak, 1, "1:00"},
        {M::focusEnds, 0, "00:00"},
        {M::focusEnds, 0.6, "00:00"},
        {M::breakEnds, 0.6, "3/8"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(momentText(r.moment, r.progress, 3, 8), r.text) << toString(r.moment) << " " << r.progress;
    // A count of zero is shown as it is, without being raised to 1.
    EXPECT_EQ(momentText(M::breakEnds, 0, 0, 12), "0/12");
}

TEST(NotchMomentTest, EarsFollowTheMomentTable)
{
    using T = NotchLight::Tone;
    struct Row {
        M moment;
        std::string_view symbol;
        bool semibold;
        T symbolTone, textTone;
    };
    // Symbol and text have separate tones because focusEnds needs two: its check mark is in the
    // done tone while the text already has the tone of the break to come.
    const Row rows[] {{M::focus, "briefcase", false, T::focus, T::focus},
        {M::focusEnds, "checkmark", true, T::done, T::rest}, {M::onBreak, "cup.and.heat.waves", false, T::rest, T::rest},
        {M::breakEnds, "timer", false, T::ready, T::ready}};
    for (const Row& r : rows) {
        EXPECT_EQ(momentSymbol(r.moment), r.symbol);
        EXPECT_EQ(momentSymbolIsSemibold(r.moment), r.semibold);
        EXPECT_EQ(momentSymbolTone(r.moment), r.symbolTone) << r.symbol;
        EXPECT_EQ(momentTextTone(r.moment), r.textTone) << r.symbol;
    }
}

TEST(NotchMomentTest, CycleWalk)
{
    // The full cycle is 7 s of focus, 2.5 s of its end, 5 s of break and 2.5 s of its end. A
    // reminder leaves out both end moments, which makes 7 + 5 = 12.
    EXPECT_DOUBLE_EQ(cycleLength(false), 17);
    EXPECT_DOUBLE_EQ(cycleLength(true), 12);
    EXPECT_EQ(momentCycle(true), (std::vector<M> {M::focus, M::onBreak}));
    struct Row {
        double seconds;
        bool reminder;
        M moment;
        double progress;
    };
    // Seconds wrap around the cycle, and a moment owns its first instant but not its last, so 7 is
    // already focusEnds. For 16.9 the progress is (16.9 - 14.5) / 2.5 = 0.96, and -4 in a reminder
    // is second 8, or 1 / 5 into the break. Adding 17 to -1e-17 rounds to 17 itself; the result
    // must stay at the end of the last moment and not become a moment past the cycle.
    const Row rows[] {
        {0, false, M::focus, 0},
        {3.5, false, M::focus, 0.5},
        {7, false, M::focusEnds, 0},
        {9.5, false, M::onBreak, 0},
        {16.9, false, M::breakEnds, 0.96},
        {17, false, M::focus, 0},
        {17 * 1000 + 8.25, false, M::focusEnds, 0.5},
        {-1, false, M::breakEnds, 0.6}, // counted back from the cycle's end
        {-1e-17, false, M::breakEnds, 1},
        {kNaN, false, M::focus, 0},
        {kInf, false, M::focus, 0},
        {7, true, M::onBreak, 0},
        {12, true, M::focus, 0},
        {11, true, M::onBreak, 0.8},
        {-4, true, M::onBreak, 0.2},
    };
    for (const Row& r : rows) {
        const MomentAt at = momentAt(r.seconds, r.reminder);
        EXPECT_EQ(at.moment, r.moment) << r.seconds << (r.reminder ? " reminder" : "");
        // The tolerance absorbs the rounding of the wrap, which shows in rows such as the one a
        // thousand cycles in.
        EXPECT_NEAR(at.progress, r.progress, 1e-9) << r.seconds << (r.reminder ? " reminder" : "");
    }
}

TEST(NotchMomentTest, AChosenMomentStartsWhereTheCycleReachesIt)
{
    struct Row {
        M moment;
        bool reminder;
        double start;
    };
    // Pressing "Break" moves the start 9.5 s back.
    const Row rows[] {{M::focus, false, 0}, {M::focusEnds, false, 7}, {M::onBreak, false, 9.5},
        {M::breakEnds, false, 14.5}, {M::focus, true, 0}, {M::onBreak, true, 7}, {M::breakEnds, true, 0}};
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(momentStart(r.moment, r.reminder), r.start) << toString(r.moment);
        // The reminder's cycle has no breakEnds, so its start falls back to 0, where the walk
        // gives focus. Comparing there would fail, hence the limit to starts above 0.
        if (r.start > 0) {
            EXPECT_EQ(momentAt(r.start, r.reminder), (MomentAt {r.moment, 0})) << toString(r.moment);
        }
    }
}

TEST(NotchMomentTest, LineFillsOverSixSecondsThenRests)
{
    struct Row {
        double seconds, p;
    };
    // The period is 7 s: six to fill and one at rest. Negative time counts back from the end of a
    // period, so -1 is second 6, already full, and -4 is second 3, half full.
    const Row rows[] {{0, 0}, {3, 0.5}, {6, 1}, {6.9, 1}, {7, 0}, {10, 0.5}, {-1, 1}, {-4, 0.5}, {kNaN, 0}, {kInf, 0}};
    for (const Row& r : rows)
        EXPECT_NEAR(lineProgress(r.seconds), r.p, 1e-12) << r.seconds;
}

TEST(MomentSizesTest, SampleNotch)
{
    const NotchGeometry notch = MomentSizes::sample();
    EXPECT_EQ(notch.kind, NotchGeometry::Kind::notch);
    // This fits a body of 185 by 32 with ears of 92: 185 + 92 + 0.3 * 32 = 286.6. The frame adds
    // 112 to that width and 26 to the body height.
    EXPECT_DOUBLE_EQ(MomentSizes::closedWidth(notch), 286.6);
    EXPECT_EQ(MomentSizes::openSize(notch), (NotchGeometry::Size {440, 160}));
    EXPECT_DOUBLE_EQ(MomentSizes::frame(notch).width, 398.6);
    EXPECT_DOUBLE_EQ(MomentSizes::frame(notch).height, 58);

    // Without a notch the ears' 92 is left out.
    const NotchGeometry pill {NotchGeometry::Kind::pill, {185, 32}, 756, 982};
    EXPECT_DOUBLE_EQ(MomentSizes::closedWidth(pill), 194.6);
    EXPECT_DOUBLE_EQ(MomentSizes::frame(pill).width, 306.6);
    // A wide notch opens wider than the least open size.
    const NotchGeometry wide {NotchGeometry::Kind::notch, {400, 40}, 756, 982};
    // The width is 400 + 115 + 0.3 * 40 = 527, and the 8 by which the body exceeds 32 raise the
    // height from 160 to 168.
    EXPECT_EQ(MomentSizes::openSize(wide), (NotchGeometry::Size {527, 168}));
}

TEST(MomentSizesTest, LineScaleNeverEnlarges)
{
    const NotchGeometry notch = MomentSizes::sample();
    struct Row {
        double width, scale;
    };
    // The scale is the room divided by the frame width of 398.6, held at 1. Infinite room
    // therefore gives 1, while NaN and negative widths give 0, so the result can be used as a
    // factor without a further check.
    const Row rows[] {{398.6, 1}, {800, 1}, {199.3, 0.5}, {0, 0}, {-5, 0}, {kNaN, 0}, {kInf, 1}};
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(MomentSizes::lineScale(r.width, notch), r.scale) << r.width;
}

TEST(MomentSizesTest, CompanionSide)
{
    struct Row {
        double width, height, side;
    };
    // Width and height each set a limit and the smaller wins. A width of 160 would allow 80, but
    // the height of 100 allows 62. With height to spare the side is half the width, and 80.5
    // becomes 81.
    const Row rows[] {{160, 100, 62}, {100, 300, 50}, {161, 300, 81}, {0, 100, 0}, {kNaN, 100, 0}, {-4, 10, 0}};
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(MomentSizes::companionSide(r.width, r.height), r.side) << r.width << "x" << r.height;
}

} // namespace
} // namespace quillet
