/*
 * Packs one frame into a flat buffer of four-float rows. pack has RainGlassItems build the grid,
 * measures the result against the row limit, rebuilds the grid with less rain while it is too
 * large, and then copies the parts one after another, noting the word at which each list starts.
 * touchedCells supplies the last list, splitting each listed cell into quarters so that parts no
 * box overlaps are left out. word reads the buffer back the same way.
 */
#include "core/rain_glass_rows.h"

#include <array>
#include <cstring>

namespace quillet {

namespace {

using Items = RainGlassItems;

// Rounds the words up to whole rows of four: 9 words take 3 rows.
std::size_t rowsFor(std::size_t items, std::size_t words) { return items * RainGlassRows::kRowsPerItem + (words + 3) / 4; }

// The quarters of each cell that overlap the box of an entry listed in it.
// By the kinds their cell holds: trails alone, drops alone, both.
using Quarters = std::array<std::vector<std::uint32_t>, 3>;

// Finds positions from kCell, so the grid must have been built with that cell size, as pack does
// by leaving the argument at its default. The drops and trails must be the ones the grid was built
// from, since its entries index them.
Quarters touchedCells(const Items::GlassGrid& grid, const std::vector<Items::GlassDrop>& drops,
    const std::vector<Items::GlassTrail>& trails)
{
    Quarters touched;
    const double c = Items::kCell, half = c / 2;
    // Stops one short of the end, because the last value of cellEnds is the total and not a cell.
    for (std::size_t cell = 0; cell + 1 < grid.cellEnds.size(); ++cell) {
        const std::uint32_t begin = cell == 0 ? 0 : grid.cellEnds[cell - 1];
        if (grid.cellEnds[cell] <= begin)
            continue;
        const double x0 = double(cell % std::size_t(grid.columns)) * c;
        const double y0 = double(cell / std::size_t(grid.columns)) * c;
        unsigned quarters = 0;
        // One bit per quarter; the search ends early once all four are set (15), as further
        // entries can add nothing.
        for (std::uint32_t k = begin; k < grid.cellEnds[cell] && quarters != 15; ++k) {
            const std::uint32_t e = grid.entries[k];
            const Items::Box b = (e & Items::kTrailBit) ? Items::box(trails[e & ~Items::kTrailBit]) : Items::box(drops[e]);
            for (unsigned q = 0; q < 4; ++q) {
                // Bit 0 of q picks the right half and bit 1 the lower half, so q = 2 is the bottom
                // left.
                const double left = x0 + (q & 1) * half, top = y0 + (q >> 1) * half;
                // A box that ends exactly on the quarter's left or top edge still counts, in line
                // with the floor glassGrid uses to choose cells.
                if (b[0] < left + half && b[2] >= left && b[1] < top + half && b[3] >= top)
                    quarters |= 1u << q;
            }
        }
        // Trails precede drops in a cell, so the first entry shows whether it has trails and the
        // last whether it has drops.
        const bool trails = (grid.entries[begin] & Items::kTrailBit) != 0;
        const bool drops = (grid.entries[grid.cellEnds[cell] - 1] & Items::kTrailBit) == 0;
        std::vector<std::uint32_t>& group = touched[trails && drops ? 2 : drops ? 1 : 0];
        for (unsigned q = 0; q < 4; ++q)
            if (quarters & (1u << q))
                group.push_back(std::uint32_t(cell) * 4 + q);
    }
    return touched;
}

std::size_t count(const Quarters& quarters) { return quarters[0].size() + quarters[1].size() + quarters[2].size(); }

} // namespace

RainGlassRows RainGlassRows::pack(const std::vector<Items::GlassDrop>& drops,
    const std::vector<Items::GlassTrail>& trails, double width, double height, std::size_t maxRows)
{
    RainGlassRows out;
    const std::vector<Items::GlassDrop> none;
    const std::vector<Items::GlassTrail> noTrails;
    const std::vector<Items::GlassDrop>* useDrops = &drops;
    const std::vector<Items::GlassTrail>* useTrails = &trails;
    Items::GlassGrid grid = Items::glassGrid(drops, trails, width, height);
    // Reads the current pointers and grid, so the grid has to be rebuilt after each change of
    // useDrops or useTrails, before the size is measured again.
    const auto size = [&] {
        return rowsFor(useDrops->size() + useTrails->size(),
            grid.cellEnds.size() + grid.entries.size() + count(touchedCells(grid, *useDrops, *useTrails)));
    };
    if (size() > maxRows && !trails.empty()) {
        useTrails = &noTrails;
        grid = Items::glassGrid(*useDrops, *useTrails, width, height);
        out.trimmed = true;
    }
    if (size() > maxRows && !drops.empty()) {
        // The trails may already be gone at this point; the drops follow only if the frame is
        // still too large without them.
        useDrops = &none;
        grid = Items::glassGrid(*useDrops, *useTrails, width, height);
        out.trimmed = true;
    }
    out.drops = int(useDrops->size());
    out.trails = int(useTrails->size());
    out.gridColumns = grid.columns;
    out.gridRows = grid.rows;
    const Quarters groups = touchedCells(grid, *useDrops, *useTrails);
    std::vector<std::uint32_t> touched;
    // The groups are joined in a fixed order, so the three counts below are enough to find where
    // each begins.
    for (const auto& group : groups)
        touched.insert(touched.end(), group.begin(), group.end());
    out.cells = int(touched.size());
    out.trailQuarters = int(groups[0].size());
    out.dropQuarters = int(groups[1].size());
    out.bothQuarters = int(groups[2].size());
    const std::size_t itemRows = (useDrops->size() + useTrails->size()) * kRowsPerItem;
    const std::size_t words = grid.cellEnds.size() + grid.entries.size() + touched.size();
    // Filled with zeros first, so the unused words of the last row are 0.
    out.rows.assign(itemRows + (words + 3) / 4, std::array<float, 4> {});
    auto* bytes = reinterpret_cast<unsigned char*>(out.rows.data());
    std::size_t at = 0;
    // Copies raw bytes and moves on. Records are 80 bytes, or 5 rows, so the lists start on a row:
    // 2 drops and 1 trail end at byte 240, which makes cellEndsAt 60.
    const auto put = [&](const void* from, std::size_t count) {
        std::memcpy(bytes + at, from, count);
        at += count;
    };
    if (!useDrops->empty())
        put(useDrops->data(), useDrops->size() * sizeof(Items::GlassDrop));
    if (!useTrails->empty())
        put(useTrails->data(), useTrails->size() * sizeof(Items::GlassTrail));
    out.cellEndsAt = std::uint32_t(at / 4);
    put(grid.cellEnds.data(), grid.cellEnds.size() * 4);
    out.entriesAt = std::uint32_t(at / 4);
    if (!grid.entries.empty())
        put(grid.entries.data(), grid.entries.size() * 4);
    out.cellsAt = std::uint32_t(at / 4);
    if (!touched.empty())
        put(touched.data(), touched.size() * 4);
    return out;
}

std::uint32_t RainGlassRows::word(std::size_t index) const
{
    std::uint32_t w = 0;
    // An index past the buffer gives 0. memcpy reads the bits of a stored float as an integer
    // without breaking the aliasing rules.
    if (index < rows.size() * 4)
        std::memcpy(&w, reinterpret_cast<const unsigned char*>(rows.data()) + index * 4, 4);
    return w;
}

} // namespace quillet
