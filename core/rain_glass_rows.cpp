#include "core/rain_glass_rows.h"

#include <cstring>

namespace quillet {

namespace {

using Items = RainGlassItems;

std::size_t rowsFor(std::size_t items, std::size_t words) { return items * RainGlassRows::kRowsPerItem + (words + 3) / 4; }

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
    const auto size = [&] {
        return rowsFor(useDrops->size() + useTrails->size(), grid.cellEnds.size() + grid.entries.size());
    };
    if (size() > maxRows && !trails.empty()) {
        useTrails = &noTrails;
        grid = Items::glassGrid(*useDrops, *useTrails, width, height);
        out.trimmed = true;
    }
    if (size() > maxRows && !drops.empty()) {
        useDrops = &none;
        grid = Items::glassGrid(*useDrops, *useTrails, width, height);
        out.trimmed = true;
    }
    out.drops = int(useDrops->size());
    out.trails = int(useTrails->size());
    out.gridColumns = grid.columns;
    out.gridRows = grid.rows;
    const std::size_t itemRows = (useDrops->size() + useTrails->size()) * kRowsPerItem;
    const std::size_t words = grid.cellEnds.size() + grid.entries.size();
    out.rows.assign(itemRows + (words + 3) / 4, std::array<float, 4> {});
    auto* bytes = reinterpret_cast<unsigned char*>(out.rows.data());
    std::size_t at = 0;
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
    return out;
}

std::uint32_t RainGlassRows::word(std::size_t index) const
{
    std::uint32_t w = 0;
    if (index < rows.size() * 4)
        std::memcpy(&w, reinterpret_cast<const unsigned char*>(rows.data()) + index * 4, 4);
    return w;
}

} // namespace quillet
