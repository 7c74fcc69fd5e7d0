/*
 * Works out widths and divider lines for the chime list from plain numbers and identifiers.
 */
#include "core/chime_picker_layout.h"

#include <algorithm>

namespace quillet {

double ChimePickerLayout::listWidth(double pageWidth) { return std::max(0.0, pageWidth - kListInset); }

double ChimePickerLayout::trackWidth(double listWidth)
{
    // A list 500 wide gives 139.2; below 356 the minimum holds.
    return std::clamp((listWidth - 16 - 20) * 0.3, kTrackMinimum, kTrackMaximum);
}

bool ChimePickerLayout::hasDivider(
    const std::vector<std::string>& ids, std::size_t index, const std::optional<std::string>& shownID)
{
    if (index == 0 || index >= ids.size())
        return false;
    // Index 0 has already returned, so index - 1 is valid.
    if (shownID && (ids[index] == *shownID || ids[index - 1] == *shownID))
        return false;
    return true;
}

} // namespace quillet
