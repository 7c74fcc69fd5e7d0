/*
 * Works out which cells of the settings miniature are lit, and how each one looks. A caller gets a
 * Grid from grid for a layer and a size, then passes it with a time to cells. That builds a rain
 * from the layer's look and the fixed seed, walks each column's streaks, and gives each cell its
 * tone, opacity and glyph. The only state kept between calls is the constant layer table.
 */
#include "core/code_rain_preview_model.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

constexpr int kMinColumns = 6;
// Past this the cells are finer than any screen shows; it keeps the counts
// (and what they allocate) bounded for absurd sizes.
constexpr double kMaxCells = 4096;
constexpr std::uint64_t kColumnMultiplier = 0x100000001b3ull;
constexpr std::uint64_t kRowMultiplier = 0xc2b2ae3d27d4eb4full;

double smoothstep(double u)
{
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

} // namespace

const std::array<CodeRainPreviewModel::Layer, CodeRainPreviewModel::layerCount>& CodeRainPreviewModel::layers()
{
    static const std::array<Layer, layerCount> table {{
        {4.5, 0.9, 14, 0.7, 0.35, 0.8, false},
        {7.5, 0.6, 9, 0.85, 0.7, 0.4, false},
        {13, 0.3, 5, 1, 1, 0, true},
    }};
    return table;
}

std::optional<CodeRainPreviewModel::Grid> CodeRainPreviewModel::grid(int layer, double width, double height)
{
    if (layer < 0 || layer >= layerCount || !std::isfinite(width) || !std::isfinite(height) || !(width >= 1)
        || !(height >= 1))
        return std::nullopt;
    // The column count is rounded first and the cell then stretched so the columns fill the width
    // exactly. A width of 300 on layer 0 gives 300 / 4.5 = 66.7, so 67 columns of about 4.48
    // points. A height of 100 then needs 22.3 rows, rounded up to 23, so the last row may run over
    // the bottom.
    const double n = std::clamp(std::round(width / layers()[std::size_t(layer)].cell), double(kMinColumns), kMaxCells);
    Grid g;
    g.columns = int(n);
    g.cell = width / n;
    g.rows = int(std::clamp(std::ceil(height / g.cell), 1.0, kMaxCells));
    return g;
}

std::int64_t CodeRainPreviewModel::lap(double time)
{
    if (!std::isfinite(time) || !(time > 0))
        return 0;
    // Capped while still a double, because converting a value too large for the integer is
    // undefined. A time of 5 gives lap 2.
    return std::int64_t(std::min(std::floor(time / lapSeconds), 1e15));
}

int CodeRainPreviewModel::glyphIndex(int layer, int column, int row, std::int64_t lap, int count)
{
    if (count <= 0)
        return -1;
    // CodeRain::mix adds the golden gamma before SplitMix's finaliser.
    const std::uint64_t layerKey = CodeRain::mix(std::uint64_t(std::int64_t(layer) + 7));
    // Each key is mixed into the next, so a cell's glyph depends on layer, column and row
    // together. The lap joins last.
    const std::uint64_t columnKey = CodeRain::mix((std::uint64_t(std::int64_t(column)) * kColumnMultiplier) ^ layerKey);
    const std::uint64_t cellKey = CodeRain::mix((std::uint64_t(std::int64_t(row)) * kRowMultiplier) ^ columnKey);
    const double u = CodeRain::unit(cellKey ^ std::uint64_t(lap));
    // Should u * count come out as count, the last glyph is taken.
    return std::min(int(u * count), count - 1);
}

LookRgb CodeRainPreviewModel::tone(const LookRgb& c, double s)
{
    // The weights add up to 1. Strength 1 returns the colour unchanged, and strength 0 leaves a
    // slightly green grey (0.78y, y, 0.88y).
    const double y = 0.3 * c.red + 0.59 * c.green + 0.11 * c.blue;
    return {0.78 * y + s * (c.red - 0.78 * y), y + s * (c.green - y), 0.88 * y + s * (c.blue - 0.88 * y)};
}

std::vector<CodeRainPreviewModel::Cell> CodeRainPreviewModel::cells(
    int layer, const Grid& grid, double time, int glyphCount)
{
    std::vector<Cell> out;
    if (layer < 0 || layer >= layerCount || grid.columns < 1 || grid.rows < 1)
        return out;
    const Layer& look = layers()[std::size_t(layer)];
    CodeRain::Plane plane;
    plane.index = layer;
    plane.columns = grid.columns;
    plane.rows = grid.rows;
    plane.cell = grid.cell;
    plane.secondsAcross = look.secondsAcross;
    plane.presence = look.presence;
    const CodeRain::Rain rain(plane, seed);
    const double t = std::isfinite(time) ? time : 0;
    const std::int64_t lapNow = lap(t);
    for (int k = 0; k < grid.columns; ++k)
        for (const CodeRain::Streak& streak : rain.streaks(k, t)) {
            const int length = int(std::floor(streak.length));
            const int head = int(std::floor(streak.head));
            for (int j = 0; j < length; ++j) {
                const int row = head - j;
                // The head may already be below the grid while its tail still shows, so such cells
                // are skipped and the walk goes on.
                if (row < 0 || row >= grid.rows)
                    continue;
                const double m = 1 - double(j) / std::max(streak.length, 1.0);
                const double o = std::pow(std::max(m, 0.0), 1.2);
                // Fades out the last 15% of the tail: with length 10, j = 9 has m = 0.1 and e of
                // about 0.74.
                const double e = smoothstep(m / 0.15);
                const LookRgb ramp = streak.isCursor && look.heads && j == 0 ? CodeRain::head : CodeRain::colour(o);
                out.push_back({k, row, tone(ramp, look.colourStrength), e * std::min(o + 0.35, 1.0) * look.brightness,
                    glyphIndex(layer, k, row, lapNow, glyphCount)});
            }
        }
    return out;
}

} // namespace quillet
