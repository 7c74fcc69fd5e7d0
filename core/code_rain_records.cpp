/*
 * Turns the rain model's planes and streak slots into the numbers the shaders read. planeList,
 * uniforms and the range functions describe planes and frame. For levels, cellLevels lays out the
 * texels once, fillCellLevels rewrites them from the slots, and noteCellLevels adds their offsets
 * to the plane records. nearCells lists lit cells directly instead, and shares its streak walk
 * with fillCellLevels.
 */
#include "core/code_rain_records.h"

#include <algorithm>
#include <cmath>

#include "core/integer_hash.h"

namespace quillet {

namespace {

double smoothstep(double u)
{
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

int countBand(std::span<const CodeRain::Plane> planes, CodeRain::Plane::Band band)
{
    return int(std::count_if(planes.begin(), planes.end(), [band](const auto& p) { return p.band == band; }));
}

std::array<float, 4> row(const LookRgb& c) { return {float(c.red), float(c.green), float(c.blue), 1.f}; }

} // namespace

std::vector<CodeRainPlaneGPU> CodeRainRecords::planeList(std::span<const CodeRain::Plane> planes,
    std::span<const int> firstSlots, double drawableWidth, double screenWidth)
{
    // Pixels per point: a drawable 2880 wide on a screen 1440 wide gives 2, so a cell of 13 points
    // becomes 26 pixels.
    const double perPoint = screenWidth <= 1 ? drawableWidth : drawableWidth / screenWidth;
    std::vector<CodeRainPlaneGPU> out;
    out.reserve(planes.size());
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const CodeRain::Plane& p = planes[i];
        CodeRainPlaneGPU g;
        g.grid = {float(p.cell * perPoint), float(p.columns), float(p.rows),
            float(i < firstSlots.size() ? firstSlots[i] : 0)};
        g.look = {float(p.brightness), float(p.colourStrength), float(p.softness), p.hasHeads ? 1.f : 0.f};
        // The two zeros stay unless noteCellLevels later fills them in for this plane.
        g.depth = {float(p.index), float(p.depth), 0, 0};
        out.push_back(g);
    }
    return out;
}

double CodeRainRecords::rainTime(const Frame& frame) { return frame.still ? stillTime : frame.time; }

double CodeRainRecords::intensity(const Frame& frame)
{
    // The still variant's rain time is frozen, but its fade uses the real time: 1.5 s gives u =
    // 0.5 and an intensity of 0.5.
    const double u = std::clamp(frame.still ? frame.time / 3 : frame.time, 0.0, 1.0);
    double fade = 1;
    // The fade-out multiplies the fade-in, so an exit that begins early starts from the brightness
    // reached so far. The floor of 0.001 avoids dividing by a zero duration.
    if (frame.leaving)
        fade = 1 - smoothstep(*frame.leaving / std::max(frame.leavingDuration, 0.001));
    return smoothstep(u) * fade;
}

CodeRainUniforms CodeRainRecords::uniforms(const Frame& frame, int first, int end, const LookTable& look)
{
    const double t = rainTime(frame);
    CodeRainUniforms u;
    u.rows[0] = {float(frame.width), float(frame.height), float(frame.headroom), float(intensity(frame))};
    u.rows[1] = {float(glyphCount), glyphChangesPerSecond, quickShare, float(t)};
    u.rows[2] = {1.2f, 0.15f, 0.55f, float(CodeRain::veil(t, look))};
    u.rows[3] = {float(first), float(end), float(CodeRain::slotsPerColumn), 0};
    u.rows[4] = row(CodeRain::rampLow);
    u.rows[5] = row(CodeRain::rampMiddle);
    u.rows[6] = row(CodeRain::rampHigh);
    u.rows[7] = row(CodeRain::head);
    u.rows[8] = row(look.colour(LookColour::codeRainVeil));
    // The last two numbers are drawable pixels per picture pixel on each axis, with the divisor
    // kept at 1 or more.
    u.rows[9] = {float(frame.pictureWidth), float(frame.pictureHeight),
        float(frame.width / std::max(frame.pictureWidth, 1.0)),
        float(frame.height / std::max(frame.pictureHeight, 1.0))};
    return u;
}

CodeRainRecords::Range CodeRainRecords::farPlanes(std::span<const CodeRain::Plane> planes)
{
    return {0, countBand(planes, CodeRain::Plane::Band::far)};
}

// Counts are used as indexes here, so the planes must be ordered far, middle, then the rest. With
// 2 far and 3 middle planes out of 8, the ranges are 0 to 2, 2 to 5 and 5 to 8, with the end left
// out.
CodeRainRecords::Range CodeRainRecords::middlePlanes(std::span<const CodeRain::Plane> planes)
{
    const int far = countBand(planes, CodeRain::Plane::Band::far);
    return {far, far + countBand(planes, CodeRain::Plane::Band::middle)};
}

CodeRainRecords::Range CodeRainRecords::mainPlanes(std::span<const CodeRain::Plane> planes)
{
    return {middlePlanes(planes).end, int(planes.size())};
}

CodeRainRecords::CellLevels CodeRainRecords::cellLevels(std::span<const CodeRain::Plane> planes, Range range)
{
    CellLevels out;
    // The first index is clamped before the end, which is then held at or above it, so a range out
    // of bounds becomes empty rather than reversed.
    range.first = std::clamp(range.first, 0, int(planes.size()));
    range.end = std::clamp(range.end, range.first, int(planes.size()));
    out.planes = range;
    std::size_t total = 0;
    for (int p = range.first; p < range.end; ++p) {
        const CodeRain::Plane& plane = planes[std::size_t(p)];
        out.firsts.push_back(int(total));
        // Both factors are widened before multiplying so the product isn't formed in int, and a
        // negative count adds no texels. Planes of 10 x 4 and 5 x 6 cells start at 0 and 40, with
        // 70 texels in total.
        total += std::size_t(std::max(plane.columns, 0)) * std::size_t(std::max(plane.rows, 0));
    }
    out.texels.assign(total, 0);
    return out;
}

namespace {

// Calls `lit(plane, column, row, d, slot)` for every cell the streak slots
// of planes [first, end) light, in drawing order: plane by plane, each
// column's streaks in slot order, each streak's cells from the top; d is
// the streak's head less the row (0 <= d < length), in floats as the
// shaders hold them.
template <class Lit>
void forEachLitCell(std::span<const CodeRain::Plane> planes, CodeRainRecords::Range range,
    std::span<const int> firstSlots, std::span<const float> slots, Lit&& lit)
{
    const std::size_t perColumn = std::size_t(CodeRain::slotsPerColumn) * CodeRain::floatsPerSlot;
    for (int p = std::max(range.first, 0); p < range.end; ++p) {
        if (std::size_t(p) >= planes.size() || std::size_t(p) >= firstSlots.size())
            return;
        const CodeRain::Plane& plane = planes[std::size_t(p)];
        for (int c = 0; c < plane.columns; ++c) {
            const std::size_t base = std::size_t(firstSlots[std::size_t(p)]) * CodeRain::floatsPerSlot
                + std::size_t(c) * perColumn;
            // A column whose slots would run past the end of the data ends the whole walk, not
            // just this plane.
            if (base + perColumn > slots.size())
                return;
            for (int k = 0; k < CodeRain::slotsPerColumn; ++k) {
                const float* slot = slots.data() + base + std::size_t(k) * CodeRain::floatsPerSlot;
                const float head = slot[0];
                const float length = slot[1];
                // The column's streaks fill its slots from the first.
                if (!(length > 0.f))
                    break;
                // An infinite value must not reach the integer conversions below, where it would
                // be undefined.
                if (!std::isfinite(head) || !std::isfinite(length))
                    continue;
                // This row range may be one too wide, and the test on d settles it. Head 5.3 and
                // length 2 give rows 3 to 5, but row 3 has d = 2.3 and is left out.
                const int from = std::max(0, int(std::floor(head - length)));
                const int to = std::min(plane.rows - 1, int(std::floor(head)));
                for (int row = from; row <= to; ++row) {
                    const float d = head - float(row);
                    if (d >= 0.f && d < length)
                        lit(p, c, row, d, slot);
                }
            }
        }
    }
}

} // namespace

// The planes must be the ones cellLevels was given, since the texel offsets rest on their column
// and row counts. Clearing first lets the same levels be refilled for each moment.
void CodeRainRecords::fillCellLevels(CellLevels& levels, std::span<const CodeRain::Plane> planes,
    std::span<const int> firstSlots, std::span<const float> slots)
{
    std::fill(levels.texels.begin(), levels.texels.end(), std::uint16_t(0));
    forEachLitCell(planes, levels.planes, firstSlots, slots, [&](int p, int c, int row, float d, const float* slot) {
        // As d is below the length, a lit cell's texel is at least 1: level 0.5 becomes 32768 and
        // level 1 becomes 65535, the largest the type holds.
        const float level = 1.f - d / slot[1];
        // Rounded: level x 65534 + 1 + 0.5, truncated.
        const auto texel = std::uint16_t(level * 65534.f + 1.5f);
        const std::size_t columns = std::size_t(planes[std::size_t(p)].columns);
        std::uint16_t& at = levels.texels[std::size_t(levels.firsts[std::size_t(p - levels.planes.first)])
            + std::size_t(row) * columns + std::size_t(c)];
        // Where streaks overlap, the brightest level wins, whatever order they come in.
        at = std::max(at, texel);
    });
}

void CodeRainRecords::noteCellLevels(std::vector<CodeRainPlaneGPU>& list, const CellLevels& levels)
{
    for (int p = levels.planes.first; p < levels.planes.end && std::size_t(p) < list.size(); ++p) {
        CodeRainPlaneGPU& g = list[std::size_t(p)];
        g.depth[2] = float(levels.firsts[std::size_t(p - levels.planes.first)]);
        // A 40-pixel cell is 20 pixels in the half-size picture; log2(64 / 20) = 1.68 gives level
        // 1, the 32-pixel glyph. The lower bound on half keeps the division and logarithm finite
        // for an empty cell.
        const double half = std::max(0.5 * double(g.grid[0]), 1e-3);
        g.depth[3] = float(std::clamp(int(std::floor(std::log2(64.0 / half))), 0, 3));
    }
}

int CodeRainRecords::glyphOf(int plane, int column, int row, float time)
{
    const std::uint32_t cell = integerHash(std::uint32_t(plane) * 0x9e3779b9u
        ^ integerHash(std::uint32_t(column) * 0x85ebca6bu ^ std::uint32_t(row) * 0xc2b2ae35u));
    // The hash's low 16 bits choose the quick cells. The others run at 0.08 of the rate, about one
    // change in 5.7 s. The top 8 bits shift each cell's start by up to 16 changes, so cells don't
    // all change together.
    const float quick = float(cell & 0xffffu) / 65535.f < quickShare ? 1.f : 0.08f;
    const float at = time * glyphChangesPerSecond * quick + float(cell >> 24) / 16.f;
    const auto epoch = std::uint32_t(std::floor(std::max(at, 0.f)));
    // Scales the hash's upper 16 bits to a glyph without a division: 65535 x 53 >> 16 is 52, so
    // the result stays below glyphCount.
    return int(((integerHash(cell ^ epoch * 0x27d4eb2du) >> 16) * std::uint32_t(glyphCount)) >> 16);
}

void CodeRainRecords::nearCells(std::span<const CodeRain::Plane> planes, Range near, std::span<const int> firstSlots,
    std::span<const float> slots, float time, std::vector<float>& out)
{
    out.clear();
    forEachLitCell(planes, near, firstSlots, slots, [&](int p, int c, int row, float d, const float* slot) {
        const bool isHead = d < 1.f && planes[std::size_t(p)].hasHeads;
        const int glyph = glyphOf(p, c, row, isHead ? time * 6.f : time);
        // Real levels are above 0, so the negative marks can't be mistaken for one. The slot's
        // third float tells a cursor from a plain head.
        const float level = isHead ? (slot[2] > 0.5f ? cursorCell : headCell) : 1.f - d / slot[1];
        // Each near plane has its own run of 53 slices: glyph 10 on the third near plane is slice
        // 2 x 53 + 10 = 116.
        out.insert(out.end(), {float(c), float(row), float(glyphCount * (p - near.first) + glyph), level});
    });
}

// Undoes the texel coding of fillCellLevels: 65535 gives 1 and 32768 gives 0.5, while a dark cell
// gives -1, apart from the faintest lit one at 0.
double CodeRainRecords::levelOf(std::uint16_t texel) { return texel == 0 ? -1.0 : (texel - 1) / 65534.0; }

} // namespace quillet
