/*
 * Checks the rain's calculation step by step, from hashed numbers to the arrays built for a frame.
 * A screen size gives twelve planes, a plane and a seed give a Rain, and a column and a time give
 * that column's streaks. The streaks are packed into one flat slot array, from which the record
 * functions make cell levels or lists of lit cells. Planes, first slots and slot array must come
 * from the same plane list in the same order, because each offset is a running sum over the planes
 * before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/code_rain.h"
#include "core/code_rain_records.h"

namespace quillet {
namespace {

using Band = CodeRain::Plane::Band;

// An input of 0 must not give 0: SplitMix64 adds its constant before it scrambles the bits, and
// the scrambling alone would leave 0 as it is. Every seeded value further down changes if one of
// these outputs does.
TEST(CodeRainMix, GivesSplitMix64sReferenceOutputs)
{
    struct Row {
        std::uint64_t in;
        std::uint64_t out;
    };
    for (const Row& row : {Row {0, 0xE220A8397B1DCDAFull}, Row {1, 0x910A2DEC89025CC1ull},
             Row {1ull << 63, 0x481EC0A212A9F3DBull}})
        EXPECT_EQ(CodeRain::mix(row.in), row.out) << row.in;
    // The top 53 bits of the hash over 2^53 (9007199254740992). A double holds 53 significant
    // bits, so the division is exact and the largest result is 1 - 2^-53, which is why unit stays
    // below 1.
    EXPECT_DOUBLE_EQ(CodeRain::unit(0), double(0xE220A8397B1DCDAFull >> 11) / 9007199254740992.0);
    for (std::uint64_t x : {0ull, 1ull, 42ull, ~0ull}) {
        EXPECT_GE(CodeRain::unit(x), 0.0);
        EXPECT_LT(CodeRain::unit(x), 1.0);
    }
}

TEST(CodeRainGrid, BaseCellAndPlaneColumnsForScreensOfEverySize)
{
    struct Row {
        double width, height;
        CodeRain::Grid base;
        std::vector<int> columns;
        std::vector<int> rows;
    };
    // Rows are rounded up so that the last one reaches the bottom edge. For 1512 x 982 the base
    // cell is 1512 / 90 = 16.8, and 982 / 16.8 = 58.45 gives 59 rows. Plane 0 has cells of 1512 /
    // 315 = 4.8, and 982 / 4.8 = 204.6 gives 205.
    const Row rows[] = {
        {1512, 982, {16.8, 90, 59}, {315, 236, 176, 132, 99, 74, 66, 60, 55, 50, 45, 41},
            {205, 154, 115, 86, 65, 49, 43, 39, 36, 33, 30, 27}},
        {1920, 1080, {1920.0 / 90, 90, 51}, {315, 236, 176, 132, 99, 74, 66, 60, 55, 50, 45, 41},
            {178, 133, 100, 75, 56, 42, 38, 34, 31, 29, 26, 24}},
        // One point wide: target 15, one base column; planes keep a column and a row.
        {1, 1, {1, 1, 1}, {4, 3, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1}, {4, 3, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1}},
        {0, 0, {1, 1, 1}, {4, 3, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1}, {4, 3, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1}},
        // Very wide: the base grid stops at 160 columns, a plane at 520.
        {20000, 100, {125, 160, 1}, {520, 419, 313, 234, 175, 131, 117, 106, 97, 88, 80, 73},
            {3, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
        const CodeRain::Grid base = CodeRain::baseCell(row.width, row.height);
        EXPECT_NEAR(base.cell, row.base.cell, 1e-9);
        EXPECT_EQ(base.columns, row.base.columns);
        EXPECT_EQ(base.rows, row.base.rows);
        const auto planes = CodeRain::planes(row.width, row.height);
        // An ASSERT, since the loop below indexes twelve planes and must not run on a shorter
        // list.
        ASSERT_EQ(planes.size(), 12u);
        for (int n = 0; n < 12; ++n) {
            EXPECT_EQ(planes[n].columns, row.columns[n]) << n;
            EXPECT_EQ(planes[n].rows, row.rows[n]) << n;
            // A width of 0 is measured as 1, so a plane's cell is never zero wide. This is why the
            // 0 x 0 row expects the same grid as the 1 x 1 row.
            EXPECT_NEAR(planes[n].cell, std::max(row.width, 1.0) / row.columns[n], 1e-9) << n;
        }
    }
    // The twelve column counts for this screen add up to 1349. With four slots a column that is
    // 5396 slots, and with four floats, or 16 bytes, a slot it is 86,336 bytes.
    EXPECT_EQ(CodeRain::slotCount(CodeRain::planes(1920, 1080)), 5396) << "86,336 bytes of slots a frame";
}

TEST(CodeRainGrid, TheTwelvePlanesFixedValues)
{
    struct Row {
        Band band;
        double z, depth, secondsAcross, presence, brightness, colourStrength, softness;
        bool heads;
    };
    // The columns depend on one another: as depth climbs from 0 to 1, presence falls as 0.6 - 0.38
    // * depth while brightness rises as 0.35 + 0.65 * depth. For the second row, depth 0.1429
    // gives 0.5457 and 0.4429. Softness is above 0 only in the near band, where it drops by 0.12 a
    // plane to reach 0 at the last.
    const Row rows[] = {
        {Band::far, 7.7, 0, 17.03, 0.6, 0.35, 0.3, 0, false},
        {Band::far, 5.752, 0.1429, 13.48, 0.5457, 0.4429, 0.4, 0, false},
        {Band::far, 4.297, 0.2857, 10.68, 0.4914, 0.5357, 0.5, 0, false},
        {Band::far, 3.211, 0.4286, 8.456, 0.4371, 0.6286, 0.6, 0, false},
        {Band::middle, 2.398, 0.5714, 6.696, 0.3829, 0.7214, 0.7, 0, false},
        {Band::middle, 1.792, 0.7143, 5.303, 0.3286, 0.8143, 0.8, 0, false},
        {Band::near, 1.6, 0.7697, 4.844, 0.3075, 0.8503, 0.8388, 0.6, true},
        {Band::near, 1.457, 0.8158, 4.493, 0.29, 0.8803, 0.8711, 0.48, true},
        {Band::near, 1.326, 0.8618, 4.168, 0.2725, 0.9102, 0.9033, 0.36, true},
        {Band::near, 1.207, 0.9079, 3.866, 0.255, 0.9401, 0.9355, 0.24, true},
        {Band::near, 1.099, 0.9539, 3.586, 0.2375, 0.9701, 0.9678, 0.12, true},
        {Band::near, 1, 1, 3.326, 0.22, 1, 1, 0, true},
    };
    const auto planes = CodeRain::planes(1512, 982);
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        const Row& r = rows[n];
        const CodeRain::Plane& p = planes[n];
        // Four significant digits, as the table gives them.
        const auto near4 = [](double value, double expected) {
            // The allowance is relative for values above 1 and a flat 0.0006 below it. For 17.03
            // it is about 0.01, wide enough for the rounding of the table's last digit.
            EXPECT_NEAR(value, expected, std::max(std::abs(expected), 1.0) * 6e-4);
        };
        EXPECT_EQ(p.index, n);
        EXPECT_EQ(p.band, r.band);
        near4(p.z, r.z);
        near4(p.depth, r.depth);
        near4(p.secondsAcross, r.secondsAcross);
        near4(p.presence, r.presence);
        near4(p.brightness, r.brightness);
        near4(p.colourStrength, r.colourStrength);
        near4(p.softness, r.softness);
        EXPECT_EQ(p.hasHeads, r.heads);
    }
    // Raw values count from 0, so 2 is the last band and 3 must give an empty optional instead of
    // a band that does not exist.
    EXPECT_EQ(CodeRain::bandFromRaw(2), Band::near);
    EXPECT_EQ(CodeRain::bandFromRaw(3), std::nullopt);
}

// The decimals here pin the exact sequence of hashed draws. Taking one draw more, or the same
// draws in another order, moves these values even when the rain still looks right.
TEST(CodeRainStreaks, GoldenStreaksOfOneColumnAndItsLane)
{
    const auto planes = CodeRain::planes(1920, 1080);
    const CodeRain::Rain rain(planes[11], 1);
    // The plane's index is mixed into the seed, here 1 + 11 * 7919 = 87110, so planes built from
    // one seed do not all show the same rain.
    EXPECT_EQ(rain.seed(), 1 + 11 * 7919);
    EXPECT_EQ(rain.rows(), 24);
    EXPECT_EQ(rain.columns(), 41);
    EXPECT_NEAR(rain.presence(), 0.22, 1e-12);
    ASSERT_EQ(rain.lanes().size(), 41u);
    EXPECT_NEAR(rain.lanes()[0].speed, 6.207101933319433, 1e-9);
    EXPECT_NEAR(rain.lanes()[0].pitch, 18.68167882919933, 1e-9);
    EXPECT_NEAR(rain.lanes()[0].phase, 4.309526574108432, 1e-9);

    // A head at 13.27 with a length of 10.32 reaches back to 2.95, so this streak covers rows 3 to
    // 13 of the plane's 24.
    const auto at20 = rain.streaks(0, 20);
    ASSERT_EQ(at20.size(), 1u);
    EXPECT_NEAR(at20[0].head, 13.265991249902267, 1e-9);
    EXPECT_NEAR(at20[0].length, 10.31648362830589, 1e-9);
    EXPECT_FALSE(at20[0].isCursor);
    const auto column1 = rain.streaks(1, 20);
    ASSERT_EQ(column1.size(), 1u);
    EXPECT_NEAR(column1[0].head, 7.681341460461432, 1e-9);
    EXPECT_NEAR(column1[0].length, 6.67719557418207, 1e-9);
    // A column without any streak is a normal result, and callers have to accept an empty list.
    EXPECT_TRUE(rain.streaks(2, 20).empty());

    EXPECT_EQ(CodeRain::Rain(planes[11], 1).streaks(0, 20), at20) << "the same inputs give the same streaks";
    // A column left or right of the plane gives an empty list. Column 41 is the first one past the
    // end, as the columns run from 0 to 40.
    EXPECT_TRUE(rain.streaks(-1, 20).empty());
    EXPECT_TRUE(rain.streaks(41, 20).empty());
    for (int c = 0; c < 41; ++c)
        EXPECT_EQ(rain.streaks(c, -5), rain.streaks(c, 0)) << "a negative time counts as 0";
}

TEST(CodeRainStreaks, EveryKeptStreakIsPartlyOnScreenAndHeadsMoveDown)
{
    const auto planes = CodeRain::planes(1512, 982);
    for (const auto& plane : planes) {
        const CodeRain::Rain rain(plane, 123456789);
        for (int c = 0; c < rain.columns(); c += 7)
            for (double t : {0.0, 3.0, 20.0, 600.0})
                for (const auto& s : rain.streaks(c, t)) {
                    // Together the two bounds say that the streak overlaps the screen: its head
                    // has entered at the top, and its tail, at head - length, has not yet left
                    // past the last row.
                    EXPECT_GE(s.head, 0);
                    EXPECT_LT(s.head - s.length, rain.rows());
                    // The length is later used as a divisor and a length of 0 marks an empty slot,
                    // so a kept streak has to be clearly longer than 0.
                    EXPECT_GE(s.length, 4);
                }
    }
    // More streaks are kept once the first 14 s are over: 0.08 of presence
    // at first, 0.95 of it later.
    const CodeRain::Rain rain(planes[0], 5);
    std::size_t early = 0;
    std::size_t late = 0;
    for (int c = 0; c < rain.columns(); ++c) {
        early += rain.streaks(c, 0.5).size();
        late += rain.streaks(c, 100).size();
    }
    // The two shares differ by a factor of nearly 12. Asking for only 3 leaves room for the chance
    // in a single seed.
    EXPECT_LT(early * 3, late);
}

TEST(CodeRainLook, VeilAndColourRamp)
{
    struct VeilRow {
        double t, veil;
    };
    // The veil is 0 up to time 0, half of its most at 7 s, and stays at its most from 14 s on.
    for (const VeilRow& row : {VeilRow {-1, 0}, VeilRow {0, 0}, VeilRow {7, 0.225}, VeilRow {14, 0.45},
             VeilRow {100, 0.45}})
        EXPECT_NEAR(CodeRain::veil(row.t), row.veil, 1e-12) << row.t;
    // A look table passed in replaces the built-in most of 0.45. The time course stays the same,
    // so at 14 s the veil equals the knob's 0.8.
    LookTable look;
    look.knobs[LookKnob::codeRainVeilMost] = 0.8;
    EXPECT_NEAR(CodeRain::veil(14, look), 0.8, 1e-12);

    struct ColourRow {
        double level;
        LookRgb colour;
    };
    // The ramp has two stretches that meet at level 0.55, and levels outside 0 to 1 take the end
    // colours. Level 0.275 is half way along the first stretch, so its green is (0.19 + 0.6) / 2 =
    // 0.395 and its blue (0.04 + 0.043) / 2 = 0.0415.
    const ColourRow rows[] = {
        {-1, {0, 0.19, 0.04}},
        {0, {0, 0.19, 0.04}},
        {0.275, {0, 0.395, 0.0415}},
        {0.55, {0, 0.6, 0.043}},
        {1, {0.263, 1.0, 0.2}},
        {2, {0.263, 1.0, 0.2}},
    };
    for (const ColourRow& row : rows) {
        const LookRgb c = CodeRain::colour(row.level);
        EXPECT_NEAR(c.red, row.colour.red, 1e-12) << row.level;
        EXPECT_NEAR(c.green, row.colour.green, 1e-12) << row.level;
        EXPECT_NEAR(c.blue, row.colour.blue, 1e-12) << row.level;
    }
}

TEST(CodeRainSlots, EachPlaneStartsAfterFourSlotsPerColumnBeforeItAndHoldsTheFirstStreaks)
{
    const auto planes = CodeRain::planes(1920, 1080);
    const auto first = CodeRain::firstSlots(planes);
    ASSERT_EQ(first.size(), 12u);
    // These offsets count slots, not floats, so every use multiplies by 4 once more. Plane 6
    // starts at 4 * 1032 = 4128 and plane 11 at 5396 - 164 = 5232.
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[1], 4 * 315);
    EXPECT_EQ(first[6], 4 * (315 + 236 + 176 + 132 + 99 + 74));
    EXPECT_EQ(first[11], 5396 - 4 * 41);

    std::vector<CodeRain::Rain> rains;
    for (const auto& p : planes)
        rains.emplace_back(p, 77);
    // Filled with -1 so that a slot fillSlots forgets to write is noticed. The buffer is reused
    // from frame to frame, and a streak left over in an unused slot would be drawn again.
    std::vector<float> slots(std::size_t(CodeRain::slotCount(planes)) * 4, -1.f);
    CodeRain::fillSlots(rains, first, 30, slots);
    int streaks = 0;
    for (std::size_t p = 0; p < planes.size(); ++p)
        for (int c = 0; c < rains[p].columns(); ++c) {
            const auto expected = rains[p].streaks(c, 30);
            for (int s = 0; s < 4; ++s) {
                // Column 2's slot 3 in plane 1 is slot 1260 + 4 * 2 + 3 = 1271, so its floats
                // begin at 5084.
                const float* slot = &slots[std::size_t(first[p] + 4 * c + s) * 4];
                // Only four streaks fit in a column's slots. If a column has more, the first four
                // are kept in their order and the rest are dropped.
                if (s < int(expected.size())) {
                    ++streaks;
                    EXPECT_FLOAT_EQ(slot[0], float(expected[std::size_t(s)].head));
                    EXPECT_FLOAT_EQ(slot[1], float(expected[std::size_t(s)].length));
                    EXPECT_EQ(slot[2], expected[std::size_t(s)].isCursor ? 1.f : 0.f);
                } else {
                    EXPECT_EQ(slot[0], 0.f);
                    EXPECT_EQ(slot[1], 0.f);
                    EXPECT_EQ(slot[2], 0.f);
                }
                EXPECT_EQ(slot[3], 0.f);
            }
        }
    // Without this the loop above would also pass on rain with no streaks at all.
    EXPECT_GT(streaks, 100);
}

TEST(CodeRainRecords, RowsOfTheMainAndPicturePassesAndTheFrameLevels)
{
    const auto planes = CodeRain::planes(1512, 982);
    // The ranges are half open and together cover all twelve planes: far 0 to 3, middle 4 and 5,
    // near 6 to 11.
    EXPECT_EQ(CodeRainRecords::mainPlanes(planes), (CodeRainRecords::Range {6, 12}));
    EXPECT_EQ(CodeRainRecords::farPlanes(planes), (CodeRainRecords::Range {0, 4}));
    EXPECT_EQ(CodeRainRecords::middlePlanes(planes), (CodeRainRecords::Range {4, 6}));

    CodeRainRecords::Frame frame;
    frame.width = 1152;
    frame.height = 648;
    frame.pictureWidth = 576;
    frame.pictureHeight = 324;
    frame.time = 20;
    const auto main = CodeRainRecords::uniforms(frame, 6, 12);
    EXPECT_EQ(main.rows[0], (std::array<float, 4> {1152, 648, 1, 1}));
    EXPECT_EQ(main.rows[1], (std::array<float, 4> {53, 2.2f, 0.08f, 20}));
    EXPECT_EQ(main.rows[2], (std::array<float, 4> {1.2f, 0.15f, 0.55f, 0.45f}));
    // The plane range passed to uniforms arrives here unchanged, with 12 as the end that is no
    // longer drawn.
    EXPECT_EQ(main.rows[3], (std::array<float, 4> {6, 12, 4, 0}));
    EXPECT_EQ(main.rows[7], (std::array<float, 4> {0.878f, 0.988f, 0.851f, 1}));
    EXPECT_EQ(main.rows[8], (std::array<float, 4> {0.008f, 0.035f, 0.016f, 1}));
    // The picture's size comes first, then how many drawable pixels one picture pixel spans in
    // each direction: 1152 / 576 = 2 and 648 / 324 = 2.
    EXPECT_EQ(main.rows[9], (std::array<float, 4> {576, 324, 2, 2}));

    struct Row {
        bool still;
        double time;
        std::optional<double> leaving;
        double duration;
        double rainTime;
        double intensity;
    };
    // The intensity rises from 0 after the start and falls once leaving is set: 1.25 s into a 2.5
    // s departure leaves 1 - 1.25 / 2.5 = 0.5, and past the end it stays at 0. A duration of 0
    // must not be divided by; it gives 1 at the moment of leaving and 0 after it. A still frame
    // keeps its rain at 8 s whatever the time, but its intensity still rises, reaching half at 1.5
    // s instead of 0.5 s.
    const Row rows[] = {
        {false, 0, {}, 0, 0, 0},
        {false, 0.5, {}, 0, 0.5, 0.5},
        {false, 1, {}, 0, 1, 1},
        {false, 30, 1.25, 2.5, 30, 0.5},
        {false, 30, 3, 2.5, 30, 0},
        {false, 30, 0, 0, 30, 1},
        {false, 30, 1, 0, 30, 0},
        {true, 0, {}, 0, 8, 0},
        {true, 1.5, {}, 0, 8, 0.5},
        {true, 100, {}, 0, 8, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.still << " " << row.time);
        // One frame object serves all rows, so each row sets all four fields. A leaving time kept
        // from the row before would dim the next one.
        frame.still = row.still;
        frame.time = row.time;
        frame.leaving = row.leaving;
        frame.leavingDuration = row.duration;
        EXPECT_DOUBLE_EQ(CodeRainRecords::rainTime(frame), row.rainTime);
        EXPECT_NEAR(CodeRainRecords::intensity(frame), row.intensity, 1e-12);
    }
}

TEST(CodeRainRecords, PlaneListInDrawablePixels)
{
    const auto planes = CodeRain::planes(1920, 1080);
    const auto list = CodeRainRecords::planeList(planes, CodeRain::firstSlots(planes), 1152, 1920);
    ASSERT_EQ(list.size(), 12u);
    // Cells are in points until here. The drawable has 1152 / 1920 = 0.6 pixels a point, so a cell
    // of 46.83 points becomes about 28.1 pixels.
    EXPECT_FLOAT_EQ(list[11].grid[0], float(1920.0 / 41 * 0.6));
    EXPECT_EQ(list[11].grid[1], 41);
    EXPECT_EQ(list[11].grid[2], 24);
    EXPECT_EQ(list[11].grid[3], 5396 - 164);
    // The flag for heads switches between planes 5 and 6, where the near band begins.
    EXPECT_EQ(list[6].look[3], 1);
    EXPECT_EQ(list[5].look[3], 0);
    EXPECT_FLOAT_EQ(list[6].look[2], 0.6f);
    EXPECT_EQ(list[3].depth[0], 3);
    // A screen one point wide: its cell times the drawable width.
    const auto narrow = CodeRain::planes(1, 1);
    const auto one = CodeRainRecords::planeList(narrow, CodeRain::firstSlots(narrow), 2, 1);
    EXPECT_FLOAT_EQ(one[11].grid[0], 2);
}

// Two planes by hand: 3 columns x 4 rows (far) and 2 x 5 (near, with heads).
struct HandPlanes {
    std::vector<CodeRain::Plane> planes;
    std::vector<int> first;
    std::vector<float> slots;

    HandPlanes()
    {
        CodeRain::Plane far;
        far.index = 0;
        far.columns = 3;
        far.rows = 4;
        CodeRain::Plane near;
        near.index = 1;
        near.band = Band::near;
        near.columns = 2;
        near.rows = 5;
        near.hasHeads = true;
        planes = {far, near};
        first = CodeRain::firstSlots(planes);
        slots.assign(std::size_t(CodeRain::slotCount(planes)) * 4, 0.f);
    }
    // Writes one slot without checking its place: column has to be inside the plane and k from 0
    // to 3, or the write lands in another column's slots. Slot 1 of column 1 in plane 1 begins at
    // float (12 + 4 + 1) * 4 = 68.
    void streak(int plane, int column, int k, float head, float length, bool cursor = false)
    {
        float* at = &slots[std::size_t(first[std::size_t(plane)] + 4 * column + k) * 4];
        at[0] = head;
        at[1] = length;
        at[2] = cursor ? 1.f : 0.f;
    }
};

// With d = head - row, a streak lights a row when 0 <= d < length, at level 1 - d / length. The
// level is therefore highest at the head and fades up the tail.
TEST(CodeRainCellLevels, EachLitCellHoldsItsStrongestStreaksLevelAndDarkCellsHoldNothing)
{
    HandPlanes h;
    h.streak(0, 0, 0, 2.5f, 2); // rows 1 (d 1.5) and 2 (d 0.5)
    h.streak(0, 0, 1, 1.25f, 4); // rows 0 and 1, stronger at row 1 than the first
    h.streak(0, 2, 0, 9, 20); // past the bottom: rows 0 ... 3 only
    h.streak(0, 1, 1, 3, 2); // after an empty slot: never read
    h.streak(1, 0, 0, 1, 1); // the near plane is outside the range
    auto levels = CodeRainRecords::cellLevels(h.planes, {0, 1});
    // Firsts has one entry for each plane of the range, not for each plane of the list, and counts
    // texels. Plane 0 needs 3 * 4 = 12 of them.
    ASSERT_EQ(levels.firsts, std::vector<int> {0});
    ASSERT_EQ(levels.texels.size(), 12u);
    levels.texels.assign(12, 7); // what a frame before left
    CodeRainRecords::fillCellLevels(levels, h.planes, h.first, h.slots);
    auto level = [&](int column, int row) { return CodeRainRecords::levelOf(levels.texels[std::size_t(row * 3 + column)]); };
    EXPECT_NEAR(level(0, 0), 1 - 1.25 / 4, 1e-4);
    // The first streak gives 1 - 1.5 / 2 = 0.25 here and the second 1 - 0.25 / 4 = 0.9375. The
    // larger one counts; the levels are not added up.
    EXPECT_NEAR(level(0, 1), std::max(1 - 1.5 / 2, 1 - 0.25 / 4), 1e-4);
    EXPECT_NEAR(level(0, 2), 1 - 0.5 / 2, 1e-4);
    EXPECT_EQ(level(0, 3), -1) << "below the head";
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(level(1, row), -1) << "an empty first slot ends the column";
        EXPECT_NEAR(level(2, row), 1 - (9.0 - row) / 20, 1e-4);
    }
    // A barely lit cell stays apart from a dark one.
    EXPECT_EQ(CodeRainRecords::levelOf(1), 0);
    // Texel 0 is reserved for dark cells, so the lit levels 0 to 1 are spread over the texels 1 to
    // 65535.
    EXPECT_EQ(CodeRainRecords::levelOf(0), -1);
    EXPECT_EQ(CodeRainRecords::levelOf(65535), 1);

    std::vector<CodeRainPlaneGPU> list(2);
    list[0].grid[0] = 3.66f; // a far cell of a 1080p screen's drawable
    CodeRainRecords::noteCellLevels(list, CodeRainRecords::cellLevels(h.planes, {0, 2}));
    EXPECT_EQ(list[0].depth[2], 0);
    EXPECT_EQ(list[0].depth[3], 3) << "64 texels over 1.8 pixels: the smallest level";
    // By the same measure a cell of 32 covers 16 pixels, and 64 / 16 = 4 = 2^2 gives level 2. The
    // far cell would ask for about level 5, but 3 is the last one.
    list[1].grid[0] = 32;
    CodeRainRecords::noteCellLevels(list, CodeRainRecords::cellLevels(h.planes, {0, 2}));
    EXPECT_EQ(list[1].depth[2], 12) << "after the first plane's 3 x 4 cells";
    EXPECT_EQ(list[1].depth[3], 2);
}

TEST(CodeRainCellLevels, MatchTheSlotsOfAFullScreenCellByCell)
{
    const auto planes = CodeRain::planes(1920, 1080);
    const auto first = CodeRain::firstSlots(planes);
    std::vector<CodeRain::Rain> rains;
    for (const auto& p : planes)
        rains.emplace_back(p, 4242);
    std::vector<float> slots(std::size_t(CodeRain::slotCount(planes)) * 4);
    CodeRain::fillSlots(rains, first, 20, slots);
    auto levels = CodeRainRecords::cellLevels(planes, {0, 6});
    CodeRainRecords::fillCellLevels(levels, planes, first, slots);
    int lit = 0;
    for (int p = 0; p < 6; ++p)
        for (int c = 0; c < planes[std::size_t(p)].columns; ++c)
            for (int row = 0; row < planes[std::size_t(p)].rows; ++row) {
                // The expected level is worked out straight from the slots: the strongest of up to
                // four streaks, stopping at the first slot with length 0, and -1 if none covers
                // the row.
                float want = -1;
                for (int k = 0; k < 4; ++k) {
                    const float* s = &slots[std::size_t(first[std::size_t(p)] + 4 * c + k) * 4];
                    if (s[1] <= 0)
                        break;
                    const float d = s[0] - float(row);
                    if (d >= 0 && d < s[1])
                        want = std::max(want, 1 - d / s[1]);
                }
                const auto texel = levels.texels[std::size_t(levels.firsts[std::size_t(p)]
                    + row * planes[std::size_t(p)].columns + c)];
                lit += texel != 0;
                // A dark cell has to match exactly, while a lit one may be off by the rounding to
                // 16 bits. An ASSERT stops at the first wrong cell instead of reporting thousands.
                ASSERT_NEAR(CodeRainRecords::levelOf(texel), want, want < 0 ? 0 : 1e-4) << p << " " << c << " " << row;
            }
    EXPECT_GT(lit, 1000);
}

TEST(CodeRainNearCells, ListsTheLitCellsInDrawingOrderWithTheirGlyphsAndHeads)
{
    HandPlanes h;
    h.streak(1, 0, 0, 2.5f, 3, true); // rows 0 ... 2, the head at row 2 with a cursor
    h.streak(1, 1, 0, 7, 4); // rows 4 (d 3) only: the head is below the bottom
    h.streak(1, 1, 1, 1.5f, 1); // row 1: its head
    h.streak(0, 0, 0, 2, 2); // a far plane: not listed
    // Old content that must be gone afterwards: nearCells replaces the list and does not append to
    // it.
    std::vector<float> cells = {9, 9, 9, 9};
    CodeRainRecords::nearCells(h.planes, {1, 2}, h.first, h.slots, 3.f, cells);
    // Each cell takes four floats: column, row, glyph and level. The order is by column, then by
    // slot, then by row, which is why row 4 of column 1 comes before its row 1.
    ASSERT_EQ(cells.size(), 4u * 5);
    auto cell = [&](int i) { return std::vector<float>(cells.begin() + 4 * i, cells.begin() + 4 * i + 4); };
    const float glyph00 = float(CodeRainRecords::glyphOf(1, 0, 0, 3));
    EXPECT_EQ(cell(0), (std::vector<float> {0, 0, glyph00, 1 - 2.5f / 3}));
    EXPECT_EQ(cell(1)[1], 1);
    // The head at 2.5 falls in row 2, and its glyph is taken at time 6 * 3 = 18. In the level's
    // place stands a marker that tells a plain head from one with a cursor.
    EXPECT_EQ(cell(2), (std::vector<float> {0, 2, float(CodeRainRecords::glyphOf(1, 0, 2, 18)),
                           CodeRainRecords::cursorCell}))
        << "a head's glyph runs six times as fast";
    EXPECT_EQ(cell(3), (std::vector<float> {1, 4, float(CodeRainRecords::glyphOf(1, 1, 4, 3)), 1 - 3.f / 4}));
    EXPECT_EQ(cell(4)[3], CodeRainRecords::headCell);

    // A second near plane's glyphs take the next 53 slices, and its cells
    // come after the first plane's.
    h.planes.push_back(h.planes[1]);
    h.planes[2].index = 2;
    // The first slots must be computed again before streak is called, since it looks up the new
    // plane's offset there. The resize keeps the older streaks in place because the new plane
    // comes last, at slot 20.
    h.first = CodeRain::firstSlots(h.planes);
    h.slots.resize(std::size_t(CodeRain::slotCount(h.planes)) * 4, 0.f);
    h.streak(2, 0, 0, 0.5f, 1);
    CodeRainRecords::nearCells(h.planes, {1, 3}, h.first, h.slots, 3.f, cells);
    ASSERT_EQ(cells.size(), 4u * 6);
    // The glyph offset counts from the start of the range, not from the plane's index: plane 1 has
    // offset 0 and plane 2 has 53.
    EXPECT_EQ(cells[4 * 5 + 2], 53.f + float(CodeRainRecords::glyphOf(2, 0, 0, 18)));
}

TEST(CodeRainGlyphOf, EveryCellShowsOneOfTheGlyphsAndAFewChangeQuickly)
{
    int changed = 0;
    int cells = 0;
    std::vector<int> seen(53);
    for (int column = 0; column < 60; ++column)
        for (int row = 0; row < 40; ++row) {
            const int now = CodeRainRecords::glyphOf(7, column, row, 30);
            ASSERT_GE(now, 0);
            ASSERT_LT(now, 53);
            ++seen[std::size_t(now)];
            EXPECT_EQ(now, CodeRainRecords::glyphOf(7, column, row, 30)) << "the same moment, the same glyph";
            changed += now != CodeRainRecords::glyphOf(7, column, row, 31);
            ++cells;
        }
    // The 2400 cells give each of the 53 glyphs about 45 on average, so more than 10 apiece shows
    // that none is left out or strongly disfavoured.
    for (int n : seen)
        EXPECT_GT(n, 10);
    // In a second: the quick 8 % change about twice, the rest about one time in six.
    const double share = double(changed) / cells;
    // The expected share is at most about 0.08 + 0.92 / 6 = 0.23, and the bounds leave room on
    // both sides.
    EXPECT_GT(share, 0.15);
    EXPECT_LT(share, 0.35);
}

} // namespace
} // namespace quillet
