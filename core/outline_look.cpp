/*
 * Keeps the text, group and colours of the focus-line looks in one table, and answers each
 * question by a lookup in it. The table is indexed by the enum's value, so its rows and the
 * enumerators must change together. Group lists are filtered from the same rows, so a look moves
 * between pickers by changing its row alone.
 */
#include "core/outline_look.h"

#include <cstdint>

#include "core/cases_where.h"

namespace quillet {

// Stops the build when a look is added or removed, a reminder that the table in row() needs the
// same change.
static_assert(allCases<OutlineLook>().size() == 10);
static_assert(fromString<OutlineLook>("sapphire") == OutlineLook::sapphire);

namespace {

struct LookRow {
    std::string_view title;
    std::string_view detail;
    OutlineLookGroup group;
    std::vector<std::uint32_t> hexes;
};

// Hands out a reference into a static table built on first use, so the views and colours taken
// from it outlive the call.
const LookRow& row(OutlineLook look)
{
    using G = OutlineLookGroup;
    static const LookRow rows[] {
        {"Ruby", "A faint red line with a ruby-red pulse running along it.", G::oneColour, {0xFF1F5A}},
        {"Emerald", "A faint green line with an emerald pulse running along it.", G::oneColour, {0x1ED48A}},
        {"Citrine", "A faint yellow line with a golden pulse running along it.", G::oneColour, {0xFFC61A}},
        {"Sapphire", "A faint blue line with a deep sapphire pulse running along it.", G::oneColour, {0x2F6BFF}},
        {"Amethyst", "A faint lilac line with a violet pulse running along it.", G::oneColour, {0xA05CFF}},
        {"Moonlight", "A faint white line with a bright white pulse running along it.", G::oneColour, {0xFFFFFF}},
        {"Rainbow", "The rainbow's colours appear one by one as the line grows, and the pulse brightens each.",
            G::blends, {0xFF453A, 0xFF9F0A, 0xFFD60A, 0x30D158, 0x0A84FF, 0x5E5CE6, 0xBF5AF2}},
        {"Aurora", "Green, teal and violet, like the northern lights, appear as the line grows.", G::blends,
            {0x3DFFA2, 0x2ED3D3, 0x9B5CFF}},
        {"Twilight", "Blue, violet, coral and amber appear as the line grows, and the pulse brightens each.",
            G::blends, {0x0894FF, 0xC959DD, 0xFF2E54, 0xFF9004}},
        {"Wick", "A line grows around the notch with a tiny flame at its tip as the focus runs.", G::otherLooks, {}},
    };
    // The index is not checked, so the look must be a named case. Sapphire has value 3 and reads
    // the fourth row; a row inserted out of order would shift the texts and colours of those after
    // it.
    return rows[static_cast<int>(look)];
}

} // namespace

std::string_view lookTitle(OutlineLook look) { return row(look).title; }
std::string_view lookDetail(OutlineLook look) { return row(look).detail; }
OutlineLookGroup lookGroup(OutlineLook look) { return row(look).group; }

std::vector<OutlineLook> groupLooks(OutlineLookGroup group)
{
    return casesWhere<OutlineLook>([group](OutlineLook look) { return lookGroup(look) == group; });
}

std::optional<LineColours> lookColours(OutlineLook look)
{
    const auto& hexes = row(look).hexes;
    // The empty list marks a look without a gradient, and fromHexes is not called for it.
    if (hexes.empty())
        return std::nullopt;
    return LineColours::fromHexes(hexes);
}

} // namespace quillet
