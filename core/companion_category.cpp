/*
 * Turns a category into its English title through a switch without a default; a value outside the
 * enumeration gives an empty view.
 */
#include "core/companion_category.h"

namespace quillet {

std::string_view categoryTitle(CompanionCategory category)
{
    switch (category) {
    case CompanionCategory::cooking: return "Cooking";
    case CompanionCategory::growing: return "Growing";
    case CompanionCategory::filling: return "Filling up";
    case CompanionCategory::pets: return "Pets";
    }
    return {};
}

} // namespace quillet
