// The little companion drawn in the island's left ear. Stored in the settings
// by case name: the names are part of the settings file, never rename one.
#pragma once

#include <string_view>
#include <vector>

#include "core/companion_category.h"
#include "core/enum_names.h"

namespace quillet {

enum class Companion {
    noodles,
    soupPot,
    tea,
    coffee,
    bread,
    plant,
    tree,
    moon,
    constellation,
    hourglass,
    marbleJar,
    tetris,
    battery,
    candle,
    quillet, // the program's mascot
    cat,
    fish,
    dog,
};

template <>
struct EnumNames<Companion> {
    using C = Companion;
    static constexpr std::array<std::pair<C, std::string_view>, 18> cases {{
        {C::noodles, "noodles"},
        {C::soupPot, "soupPot"},
        {C::tea, "tea"},
        {C::coffee, "coffee"},
        {C::bread, "bread"},
        {C::plant, "plant"},
        {C::tree, "tree"},
        {C::moon, "moon"},
        {C::constellation, "constellation"},
        {C::hourglass, "hourglass"},
        {C::marbleJar, "marbleJar"},
        {C::tetris, "tetris"},
        {C::battery, "battery"},
        {C::candle, "candle"},
        {C::quillet, "quillet"},
        {C::cat, "cat"},
        {C::fish, "fish"},
        {C::dog, "dog"},
    }};
};

// English texts, the keys of the "Localizable" table.
std::string_view companionTitle(Companion companion);
std::string_view companionDetail(Companion companion);
CompanionCategory companionCategory(Companion companion);
// The companions of a category, in case order.
std::vector<Companion> categoryCompanions(CompanionCategory category);

} // namespace quillet
