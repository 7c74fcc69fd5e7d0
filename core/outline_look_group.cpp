/*
 * Maps a group to its heading, with an empty view for a value outside the enumerators.
 */
#include "core/outline_look_group.h"

namespace quillet {

std::string_view groupTitle(OutlineLookGroup group)
{
    switch (group) {
    case OutlineLookGroup::oneColour: return "One colour";
    case OutlineLookGroup::blends: return "Blends";
    case OutlineLookGroup::otherLooks: return "Other looks";
    }
    return {};
}

} // namespace quillet
