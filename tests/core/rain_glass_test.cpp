/*
 * Follows the rain on glass from drops made from a seed to the data a renderer reads. makeDrops
 * feeds makeGlassItems, glassFrame picks the drops and trails visible at one time, glassGrid sorts
 * them into cells of 32 points, and RainGlassRows packs items and grid into rows of numbers.
 * Separate tests cover the stage that fades the effect in and out, the uniforms built from it, and
 * the rule for when a backdrop picture may be drawn once and reused. Many checks rebuild the
 * expected result independently instead of comparing with stored output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "core/rain_glass_backdrop_rule.h"
#include "core/rain_glass_items.h"
#include "core/rain_glass_rows.h"
#include "core/rain_glass_stage.h"
#include "core/rain_glass_uniforms.h"
#include "core/rain_on_glass.h"

namespace quillet {
namespace {

using R = RainOnGlass;
using I = RainGlassItems;

// In cells of 32 points this screen needs 48 columns and 31 rows, since 1512 / 32 = 47.25 and 982
// / 32 = 30.7 are rounded up.
constexpr double kWidth = 1512, kHeight = 982;

std::vector<I::GlassItem> screenItems(bool still, std::int64_t seed = 7)
{
    return I::makeGlassItems(R::makeDrops(seed, kWidth, kHeight), still, kHeight);
}

// Cells are numbered row by row. The clamp puts points beyond the screen into the nearest edge
// cell, so callers that mean the true cell must rule those points out first.
int cellOf(const I::GlassGrid& grid, double x, double y)
{
    const int column = std::clamp(int(std::floor(x / 32)), 0, grid.columns - 1);
    const int row = std::clamp(int(std::floor(y / 32)), 0, grid.rows - 1);
    return row * grid.columns + column;
}

// cellEnds holds running totals, so a cell's entries begin where the previous cell's end, and cell
// 0 begins at 0. Two equal neighbouring ends mean an empty cell.
std::vector<std::uint32_t> cellEntries(const I::GlassGrid& grid, int cell)
{
    const std::uint32_t begin = cell == 0 ? 0 : grid.cellEnds[std::size_t(cell - 1)];
    return {grid.entries.begin() + begin, grid.entries.begin() + grid.cellEnds[std::size_t(cell)]};
}

TEST(RainGlassItems, LensesWeakenWithWidthAndShapesCarryTheirFirstFourBumps)
{
    for (const I::GlassItem& item : screenItems(false)) {
        // The lens strength falls from 2.6 at a width of 4 to 1.8 at 26 and stays there for wider
        // drops; a width of 15 gives t = 0.5 and 2.2. Each drop may differ from this by up to
        // 0.15.
        const double t = (item.drop.frame.width - 4) / 22;
        const double base = t <= 0 ? 2.6 : 2.6 - 0.8 * std::min(t, 1.0);
        EXPECT_GE(item.lens, base - 0.15);
        EXPECT_LE(item.lens, base + 0.15);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(item.lumps[i], float(item.drop.shape.lumps[i]));
    }
    // A shape with fewer bumps is filled with zeros.
    R::Drop bare = R::makeDrops(3, kWidth, kHeight).front();
    bare.shape.lumps = {0.5};
    bare.shape.turns = {};
    const I::GlassItem item = I::makeGlassItems({bare}, true, kHeight).front();
    EXPECT_EQ(item.lumps, (std::array<float, 4> {0.5f, 0, 0, 0}));
    EXPECT_EQ(item.turns, (std::array<float, 4> {}));
}

TEST(RainGlassItems, TheStillRainFadesInPlaceWithoutTrails)
{
    const auto items = screenItems(true);
    for (const I::GlassItem& item : items) {
        // A still item has no loop, and the moving tests below dereference loop without asking, so
        // they must only be given items made with still set to false.
        EXPECT_FALSE(item.loop);
        EXPECT_FALSE(item.trail);
    }
    bool someShown = false, someHidden = false;
    // The flags gather over all four times, because a single moment need not show both a visible
    // and a hidden drop.
    for (double t : {0.5, 3.0, 6.5, 11.0}) {
        const I::Frame frame = I::glassFrame(items, t, kWidth, kHeight);
        EXPECT_TRUE(frame.trails.empty());
        someShown |= !frame.drops.empty();
        someHidden |= frame.drops.size() < items.size();
        for (const I::GlassDrop& d : frame.drops) {
            EXPECT_EQ(d.tilt, 0);
            EXPECT_EQ(d.taper, 0);
        }
    }
    EXPECT_TRUE(someShown);
    EXPECT_TRUE(someHidden) << "drops fade out as well as in";
}

TEST(RainGlassItems, DropsThatStayNeverTiltTaperOrLeaveATrail)
{
    const auto items = screenItems(false);
    int stays = 0;
    // Each item is drawn alone, so whatever appears in the frame can only come from the drop under
    // test.
    for (std::size_t k = 0; k < items.size(); ++k) {
        const I::GlassItem& item = items[k];
        if (item.loop->trail.behaviour != R::Behaviour::stays)
            continue;
        ++stays;
        EXPECT_FALSE(item.trail);
        // The step of 0.37 s avoids landing on the same point of a loop each time.
        for (double t = 0; t < 30; t += 0.37) {
            const I::Frame frame = I::glassFrame({item}, t, kWidth, kHeight);
            EXPECT_TRUE(frame.trails.empty());
            for (const I::GlassDrop& d : frame.drops) {
                EXPECT_EQ(d.tilt, 0) << t;
                EXPECT_EQ(d.taper, 0) << t;
            }
        }
    }
    // Without this count the test would also pass if the seed produced no drop that stays.
    EXPECT_GT(stays, 0);
}

TEST(RainGlassItems, TrailsBeginWithTheSlideAndDropsDrawOutWithSpeed)
{
    const auto items = screenItems(false);
    float mostTaper = 0;
    int sliding = 0;
    for (const I::GlassItem& item : items) {
        if (!item.trail)
            continue;
        ++sliding;
        // slideStart counts from the beginning of the drop's own loop, which itself starts at
        // firstFall, so the two add up to the time of the first slide.
        const double begin = item.drop.firstFall + item.loop->slideStart;
        // Just before the slide there must be no trail yet; max keeps the time from going below 0.
        EXPECT_TRUE(I::glassFrame({item}, std::max(0.0, begin - 0.01), kWidth, kHeight).trails.empty());
        // Two full loops at 30 frames a second also take in the return to the start, where a trail
        // left over from the first pass would show.
        for (double t = begin; t < begin + 2 * item.loop->length; t += 1.0 / 30) {
            const I::Frame frame = I::glassFrame({item}, t, kWidth, kHeight);
            for (const I::GlassDrop& d : frame.drops) {
                EXPECT_GE(d.taper, 0);
                EXPECT_LE(d.taper, 0.4f);
                EXPECT_LE(std::abs(d.tilt), float(std::numbers::pi / 2));
                mostTaper = std::max(mostTaper, d.taper);
            }
            // Along a trail, positions count downwards from its anchor. The film ends exactly at
            // the head, the cleared part cannot begin below it, and a listed trail has its head
            // below the top of the screen.
            for (const I::GlassTrail& tr : frame.trails) {
                EXPECT_EQ(tr.filmEnd, tr.head);
                EXPECT_LE(tr.clearTop, tr.head);
                EXPECT_GT(tr.anchor[1] + tr.head, 0);
            }
        }
    }
    EXPECT_GT(sliding, 0);
    EXPECT_FLOAT_EQ(mostTaper, 0.4f) << "a falling drop is drawn out fully from 600 points a second";
}

TEST(RainGlassItems, OnlyDropsEntirelyOffTheScreenAreCulled)
{
    R::Drop drop = R::makeDrops(5, kWidth, kHeight).front();
    struct Row {
        double centreX;
        bool listed;
    };
    // Radius 4: listed until the drop's double size is past the edge.
    for (const Row row : {Row {-1, true}, Row {-7.9, true}, Row {-8.1, false}, Row {kWidth + 1, true},
             Row {kWidth + 8.1, false}}) {
        drop.frame = {row.centreX - 4, 300, 8, 8};
        const I::GlassItem item = I::makeGlassItems({drop}, true, kHeight).front();
        // Fully faded in.
        const I::Frame frame = I::glassFrame({item}, drop.firstFall + 1.2, kWidth, kHeight);
        EXPECT_EQ(frame.drops.size(), row.listed ? 1u : 0u) << row.centreX;
    }
    // Falling in from above the screen: a small drop starts wholly above it.
    drop.frame = {200, 300, 6, 6};
    const I::GlassItem falling = I::makeGlassItems({drop}, false, kHeight).front();
    // Right after firstFall the drop is still above the top edge and is left out; a second later
    // the same item is on the screen.
    EXPECT_TRUE(I::glassFrame({falling}, drop.firstFall + 1e-4, kWidth, kHeight).drops.empty());
    EXPECT_EQ(I::glassFrame({falling}, drop.firstFall + 1, kWidth, kHeight).drops.size(), 1u);
}

TEST(RainGlassItems, TheWanderSlopeIsTheWandersDerivative)
{
    for (const I::GlassItem& item : screenItems(false)) {
        const R::Trail& trail = item.loop->trail;
        for (double y : {0.0, 13.0, 140.0, 611.0}) {
            // The central difference has an error that shrinks with the square of h, so 1e-4 is
            // fine enough for the tolerance of 1e-6 without rounding taking over.
            const double h = 1e-4;
            const double numeric = (R::wanderOffset(trail, y + h).x - R::wanderOffset(trail, y - h).x) / (2 * h);
            EXPECT_NEAR(I::wanderSlope(trail.wander, y), numeric, 1e-6);
        }
    }
    // A wander without any waves has slope 0.
    EXPECT_EQ(I::wanderSlope({}, 50), 0);
}

TEST(RainGlassItems, TheReachCoversTheDropAndIsHugeForADegenerateOne)
{
    struct Row {
        std::array<float, 2> radii;
        float lean;
        double scale;
        float reach;
    };
    // A radius of 0 would mean dividing by zero, so such a drop gets a reach of 1e9, larger than
    // any screen. A lean widens the reach.
    const Row rows[] = {
        {{4, 5}, 0, 2, 8.905f},
        {{4, 5}, 0.1f, 2, 9.9454f},
        {{0, 5}, 0, 2, 1e9f},
        {{4, 0}, 0, 2, 1e9f},
    };
    for (const Row& row : rows) {
        I::GlassDrop d;
        d.radii = row.radii;
        d.widest = 0.5f;
        d.flatness = 2;
        d.lean = row.lean;
        // The tolerance grows with the value, because neighbouring floats near 1e9 are 64 apart
        // and a fixed 1e-3 could not be met.
        EXPECT_NEAR(I::reach(d, row.scale), row.reach, 1e-3 * std::max(1.0f, row.reach)) << row.lean;
    }
    const I::Frame frame = I::glassFrame(screenItems(false), 9, kWidth, kHeight);
    // The reach decides which cells list a drop, so it has to exceed both radii or the rim would
    // be cut off at a cell border.
    for (const I::GlassDrop& d : frame.drops)
        EXPECT_GT(I::reach(d, 2), std::max(d.radii[0], d.radii[1]));
}

TEST(RainGlassGrid, AnEmptyFrameHasEmptyCells)
{
    const I::GlassGrid grid = I::glassGrid({}, {}, 1512, 982);
    EXPECT_EQ(grid.columns, 48);
    EXPECT_EQ(grid.rows, 31);
    // There is one end more than there are cells, 1489 for 1488, and it repeats the total.
    EXPECT_EQ(grid.cellEnds, std::vector<std::uint32_t>(48 * 31 + 1, 0));
    EXPECT_TRUE(grid.entries.empty());
    // A screen without size still gets one cell, so there is always a cell to look in and the
    // column count is never 0.
    const I::GlassGrid none = I::glassGrid({}, {}, 0, 0);
    EXPECT_EQ(none.columns, 1);
    EXPECT_EQ(none.rows, 1);
    EXPECT_EQ(none.cellEnds.size(), 2u);
}

TEST(RainGlassGrid, ATrailIsListedInEveryCellOfItsSpanBeforeTheDrops)
{
    I::GlassTrail trail;
    trail.anchor = {112, 100};
    trail.waveSize = {20, 0}; // reaches 41.5 points either side
    // Sideways the trail covers 112 ± 41.5, from 70.5 to 153.5, which is columns 2 to 4. Downwards
    // it runs from 100 to a head at 180, which is rows 3 to 5.
    trail.head = 80;
    I::GlassDrop drop;
    // The centre is only 2 points below the border at 128 between rows 3 and 4, so the drop has to
    // be listed in both.
    drop.centre = {112, 130};
    drop.radii = {2, 2};
    const I::GlassGrid grid = I::glassGrid({drop}, {trail}, 320, 320);
    ASSERT_EQ(grid.columns, 10);
    int trailCells = 0;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const auto entries = cellEntries(grid, row * grid.columns + column);
            const bool inSpan = column >= 2 && column <= 4 && row >= 3 && row <= 5;
            const bool hasDrop = column == 3 && (row == 3 || row == 4);
            // An entry is an index with kTrailBit set for trails. Both items have index 0 here, so
            // the trail appears as the bare bit and the drop as 0, with the trail first.
            std::vector<std::uint32_t> expected;
            if (inSpan)
                expected.push_back(I::kTrailBit);
            if (hasDrop)
                expected.push_back(0);
            EXPECT_EQ(entries, expected) << column << "," << row;
            trailCells += inSpan;
        }
    EXPECT_EQ(trailCells, 9);
    // Nine cells list the trail and two list the drop, which makes 11 entries.
    EXPECT_EQ(grid.cellEnds.back(), 11u);
}

TEST(RainGlassGrid, EveryDropIsFoundInTheCellOfItsCentre)
{
    const auto items = screenItems(false, 99);
    for (double t : {2.0, 8.0, 17.5}) {
        const I::Frame frame = I::glassFrame(items, t, kWidth, kHeight);
        const I::GlassGrid grid = I::glassGrid(frame.drops, frame.trails, kWidth, kHeight);
        ASSERT_EQ(grid.cellEnds.back(), grid.entries.size());
        EXPECT_TRUE(std::is_sorted(grid.cellEnds.begin(), grid.cellEnds.end()));
        // Without its trail bit an entry must be a valid index into the list the bit selects,
        // since a reader uses it directly.
        for (std::uint32_t e : grid.entries)
            EXPECT_LT(e & ~I::kTrailBit, (e & I::kTrailBit) ? frame.trails.size() : frame.drops.size());
        for (std::uint32_t j = 0; j < frame.drops.size(); ++j) {
            const I::GlassDrop& d = frame.drops[j];
            // Off-screen centres are skipped because cellOf would clamp them into an edge cell
            // that need not list the drop.
            if (d.centre[0] < 0 || d.centre[1] < 0 || d.centre[0] >= kWidth || d.centre[1] >= kHeight)
                continue;
            const auto entries = cellEntries(grid, cellOf(grid, d.centre[0], d.centre[1]));
            EXPECT_NE(std::find(entries.begin(), entries.end(), j), entries.end()) << t << " drop " << j;
            // From the first drop onwards no trail may follow. The packed rows rely on this order
            // to tell from the two ends of a cell's list what it holds.
            const auto firstDrop = std::find_if(entries.begin(), entries.end(),
                [](std::uint32_t e) { return !(e & I::kTrailBit); });
            EXPECT_TRUE(std::all_of(firstDrop, entries.end(), [](std::uint32_t e) { return !(e & I::kTrailBit); }));
        }
    }
}

TEST(RainGlassRows, PackItemsThenTheGridAndLeaveOutTrailsThenDropsToFit)
{
    const I::Frame frame = I::glassFrame(screenItems(false), 12, kWidth, kHeight);
    ASSERT_FALSE(frame.drops.empty());
    ASSERT_FALSE(frame.trails.empty());
    const I::GlassGrid all = I::glassGrid(frame.drops, frame.trails, kWidth, kHeight);
    const std::size_t cells = all.cellEnds.size();

    struct Row {
        std::size_t maxRows;
        int drops;
        int trails;
    };
    const int d = int(frame.drops.size()), t = int(frame.trails.size());
    // The three limits leave room for everything, for exactly the drops and their grid, and for
    // next to nothing. The second is the precise size of a pack without trails, so reaching the
    // limit must still count as fitting.
    for (const Row row : {Row {1u << 20, d, t},
             Row {RainGlassRows::pack(frame.drops, {}, kWidth, kHeight, 1u << 20).rows.size(), d, 0}, Row {10, 0, 0}}) {
        const RainGlassRows packed = RainGlassRows::pack(frame.drops, frame.trails, kWidth, kHeight, row.maxRows);
        EXPECT_EQ(packed.drops, row.drops);
        EXPECT_EQ(packed.trails, row.trails);
        EXPECT_EQ(packed.trimmed, row.drops != d || row.trails != t);
        // The reference grid holds only the items that were kept; entries that still pointed at
        // left-out trails would fail the comparison below.
        const I::GlassGrid grid = I::glassGrid(row.drops ? frame.drops : std::vector<I::GlassDrop> {},
            row.trails ? frame.trails : std::vector<I::GlassTrail> {}, kWidth, kHeight);
        // Each item takes 5 rows of 4 numbers, or 20 words, with the drops before the trails. The
        // cell ends, the entries and the list of quarters follow without a gap.
        EXPECT_EQ(packed.cellEndsAt, std::uint32_t((row.drops + row.trails) * 20));
        EXPECT_EQ(packed.entriesAt, packed.cellEndsAt + cells);
        // The cell ends are there even for the limit of 10 rows, which 1489 of them far exceed:
        // only items are trimmed, never the grid's frame.
        for (std::size_t k = 0; k < cells; ++k)
            ASSERT_EQ(packed.word(packed.cellEndsAt + k), grid.cellEnds[k]);
        for (std::size_t k = 0; k < grid.entries.size(); ++k)
            ASSERT_EQ(packed.word(packed.entriesAt + k), grid.entries[k]);
        EXPECT_EQ(packed.cellsAt, packed.entriesAt + grid.entries.size());
        // Every quarter listed lies in a cell with entries, and every point of
        // every listed box lies in a listed quarter.
        // They come grouped by what their cell holds: trails alone, drops alone, both.
        EXPECT_EQ(packed.trailQuarters + packed.dropQuarters + packed.bothQuarters, packed.cells);
        std::vector<bool> listed(4 * (cells - 1), false);
        for (int k = 0; k < packed.cells; ++k) {
            // A quarter's number is four times its cell plus its place in the cell, so q / 4 gives
            // the cell back.
            const std::uint32_t q = packed.word(packed.cellsAt + std::size_t(k));
            // This excludes the extra end, which belongs to no cell.
            ASSERT_LT(q / 4 + 1, cells);
            const std::uint32_t begin = q / 4 ? grid.cellEnds[q / 4 - 1] : 0, end = grid.cellEnds[q / 4];
            ASSERT_GT(end, begin);
            // Trails come first within a cell, so the first entry tells whether there are any
            // trails and the last whether there are any drops.
            const bool trails = grid.entries[begin] & I::kTrailBit, drops = !(grid.entries[end - 1] & I::kTrailBit);
            const int group = k < packed.trailQuarters ? 0 : k < packed.trailQuarters + packed.dropQuarters ? 1 : 2;
            EXPECT_EQ(group, trails && drops ? 2 : drops ? 1 : 0) << k;
            listed[q] = true;
        }
        // A box is left, top, right, bottom. It is clipped to the screen and sampled every 4
        // points, fine enough not to step over a quarter of 16.
        const auto covered = [&](const I::Box& b) {
            for (double y = std::max(b[1], 0.0); y <= std::min(b[3], kHeight - 1); y += 4)
                for (double x = std::max(b[0], 0.0); x <= std::min(b[2], kWidth - 1); x += 4) {
                    const std::size_t cell = std::size_t(y / 32) * std::size_t(grid.columns) + std::size_t(x / 32);
                    // The right half adds 1 and the lower half adds 2. The point (20, 40) lies in
                    // cell 48, in the right half and in the upper half because 40 − 32 = 8, so it
                    // is quarter 48 × 4 + 1 = 193.
                    const std::size_t q = cell * 4 + (std::fmod(x, 32) >= 16) + 2 * (std::fmod(y, 32) >= 16);
                    if (!listed[q])
                        return false;
                }
            return true;
        };
        for (int k = 0; k < row.drops; ++k)
            EXPECT_TRUE(covered(I::box(frame.drops[std::size_t(k)]))) << k;
        for (int k = 0; k < row.trails; ++k)
            EXPECT_TRUE(covered(I::box(frame.trails[std::size_t(k)]))) << k;
        if (row.drops) {
            // A drop's centre is in its third row, while a trail's anchor opens its first. The
            // trail check thus also confirms that trails begin right after the last drop.
            EXPECT_EQ(packed.rows[2][0], frame.drops[0].centre[0]);
        }
        if (row.trails) {
            EXPECT_EQ(packed.rows[std::size_t(5 * row.drops)][0], frame.trails[0].anchor[0]);
        }
    }
}

TEST(RainGlassStage, ComesInFadesAndLeavesOnItsCurves)
{
    struct Row {
        double e;
        std::optional<double> s;
        bool still;
        RainGlassStage stage;
    };
    // The effect comes in with the fade over 0.25 s and the fog over 3 s. On leaving, s counts
    // from the start of the exit: fog and rain go to 0 within 1.9 s, half-way at 0.95, and only
    // then does the fade fall over another 0.5 s, so 2.15 gives 0.5. A negative time counts as 0.
    const Row rows[] = {
        {0, std::nullopt, false, {0, 1, 0}},
        {0.125, std::nullopt, false, {R::easeValue(R::Ease::easeOut, 0.125 / 3), 1, 0.5}},
        {0.25, std::nullopt, false, {R::easeValue(R::Ease::easeOut, 0.25 / 3), 1, 1}},
        {1.5, std::nullopt, true, {0.5, 1, 1}},
        {3, std::nullopt, false, {1, 1, 1}},
        {-4, std::nullopt, false, {0, 1, 0}},
        {20, 0.95, false, {0.5, 0.5, 1}},
        {20, 1.9, false, {0, 0, 1}},
        {20, 2.15, false, {0, 0, 0.5}},
        {20, 2.4, false, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        const RainGlassStage s = RainGlassStage::at(row.e, row.s, row.still);
        EXPECT_NEAR(s.appear, row.stage.appear, 1e-9) << row.e << " " << row.s.value_or(-1);
        EXPECT_NEAR(s.rain, row.stage.rain, 1e-9) << row.e << " " << row.s.value_or(-1);
        EXPECT_NEAR(s.fade, row.stage.fade, 1e-9) << row.e << " " << row.s.value_or(-1);
    }
    EXPECT_GT(RainGlassStage::at(1, std::nullopt, false).appear, RainGlassStage::at(1, std::nullopt, true).appear)
        << "the moving rain's fog eases out, the still one's in and out";
}

TEST(RainGlassUniforms, CarryTheKnobsTheStageAndTheMeltOnlyWithACopy)
{
    // Only appear is below 1, so a value halved in the results must have been scaled by it.
    const RainGlassStage stage {0.5, 1, 1};
    const RainGlassUniforms bare = RainGlassUniforms::make(stage, 1512, 982, 48, 31, 2, std::nullopt);
    EXPECT_FLOAT_EQ(bare.fogColour[0], 196.0f / 255);
    EXPECT_FLOAT_EQ(bare.fogColour[2], 226.0f / 255);
    EXPECT_EQ(bare.fogColour[3], 1);
    EXPECT_EQ(bare.grid, (std::array<float, 2> {48, 31}));
    EXPECT_FLOAT_EQ(bare.fog, 0.5f);
    EXPECT_FLOAT_EQ(bare.dim, 0.1f);
    EXPECT_FLOAT_EQ(bare.haze, 0.16f);
    EXPECT_FLOAT_EQ(bare.beads, 0.85f);
    EXPECT_EQ(bare.melt, 0);
    EXPECT_EQ(bare.tint, 0);
    EXPECT_EQ(bare.meltColour, (std::array<float, 4> {0, 0, 0, 1}));
    // Without a melt, its strength and tint are 0 and its colour is opaque black, and the backdrop
    // flag stays 0 because make() is not told of any picture.
    EXPECT_EQ(bare.backdrop, 0);

    const RainGlassUniforms melted
        = RainGlassUniforms::make(stage, 1512, 982, 48, 31, 2, RainGlassUniforms::Melt {0.8, 0.3, {0.1f, 0.2f, 0.3f}});
    EXPECT_FLOAT_EQ(melted.melt, 0.8f);
    EXPECT_FLOAT_EQ(melted.tint, 0.3f);
    EXPECT_EQ(melted.meltColour, (std::array<float, 4> {0.1f, 0.2f, 0.3f, 1}));

    LookTable look;
    look.knobs[LookKnob::rainGlassFog] = 0.5;
    look.knobs[LookKnob::rainDim] = 0.4;
    const RainGlassUniforms moved = RainGlassUniforms::make(stage, 1512, 982, 48, 31, 2, std::nullopt, look);
    // The knobs are multiplied by the stage as well: 0.5 × 0.5 = 0.25 for the fog and 0.4 × 0.5 =
    // 0.2 for the dimming.
    EXPECT_FLOAT_EQ(moved.fog, 0.25f);
    EXPECT_FLOAT_EQ(moved.dim, 0.2f);
}

TEST(RainGlassBackdropRule, DrawsThePictureOnceTheRecordHoldsStillAndReusesIt)
{
    using V = RainGlassBackdropRule::Verdict;
    using Size = RainGlassBackdropRule::Size;
    const RainGlassUniforms steady = RainGlassUniforms::make({1, 1, 1}, 800, 600, 25, 19, 1, std::nullopt);
    RainGlassUniforms tinted = steady;
    // A small change in a single field is enough to make the record count as moved.
    tinted.tint += 0.01f;
    struct Row {
        const char* what;
        std::vector<RainGlassUniforms> records;
        bool canMake;
        std::vector<V> verdicts;
        int makes;
    };
    // The stage differs from one record to the next during the exit, so no frame ever matches the
    // one before it.
    std::vector<RainGlassUniforms> exit;
    for (int i = 0; i < 4; ++i)
        exit.push_back(RainGlassUniforms::make(RainGlassStage::at(20, 0.1 * i, false), 800, 600, 25, 19, 1, {}));
    // The first frame of any record is drawn without a picture, the second equal one draws it, and
    // later ones reuse it. When the tint moves, the picture is drawn anew but not made anew, as
    // its size still fits, so makes stays at 1. Without memory each steady frame after the first
    // tries again, which gives 3.
    const Row rows[] = {
        {"steady", {steady, steady, steady, steady}, true, {V::doWithout, V::drawNow, V::reuse, V::reuse}, 1},
        {"one lane moves", {steady, steady, steady, tinted, tinted, tinted},
            true, {V::doWithout, V::drawNow, V::reuse, V::doWithout, V::drawNow, V::reuse}, 1},
        {"the exit", exit, true, {V::doWithout, V::doWithout, V::doWithout, V::doWithout}, 0},
        {"no memory", {steady, steady, steady, steady}, false, {V::doWithout, V::doWithout, V::doWithout, V::doWithout},
            3},
    };
    for (const Row& row : rows) {
        RainGlassBackdropRule rule;
        std::optional<Size> picture;
        int makes = 0;
        const auto make = [&]() -> std::optional<Size> {
            ++makes;
            return row.canMake ? std::optional(Size {800, 600}) : std::nullopt;
        };
        std::vector<V> verdicts;
        for (const RainGlassUniforms& u : row.records) {
            // The new picture is stored as well as returned, so that the next call to decide is
            // handed it as the existing one.
            verdicts.push_back(rule.decide(u, {800, 600}, picture, [&] { return picture = make(); }));
        }
        EXPECT_EQ(verdicts, row.verdicts) << row.what;
        EXPECT_EQ(makes, row.makes) << row.what;
    }

    // A failed still-parts pass is drawn again on the next steady frame; a
    // picture of another size is never drawn into or read.
    RainGlassBackdropRule rule;
    const std::optional<Size> picture = Size {800, 600};
    const auto never = []() -> std::optional<Size> { return std::nullopt; };
    EXPECT_EQ(rule.decide(steady, {800, 600}, picture, never), V::doWithout);
    EXPECT_EQ(rule.decide(steady, {800, 600}, picture, never), V::drawNow);
    // forget() drops what the picture is known to hold but not the last record, so the very next
    // equal frame draws again without a frame in between.
    rule.forget();
    EXPECT_EQ(rule.decide(steady, {800, 600}, picture, never), V::drawNow);
    EXPECT_EQ(rule.decide(steady, {800, 600}, picture, never), V::reuse);
    EXPECT_EQ(rule.decide(steady, {1024, 768}, picture, never), V::doWithout);
    // The second frame at this size would be due for drawing, but the old picture does not fit and
    // never supplies no other, so the rule goes on without one.
    EXPECT_EQ(rule.decide(steady, {1024, 768}, picture, never), V::doWithout);
}

} // namespace
} // namespace quillet
