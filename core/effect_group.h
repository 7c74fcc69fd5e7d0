// One titled group of options on an effect picker's page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/effect_option.h"

namespace quillet {

struct EffectGroup {
    std::string id;
    std::optional<std::string> title; // English, the key of its translation
    std::optional<std::string> detail; // English, or the mode's own (already translated) words
    std::vector<EffectOption> options;

    bool operator==(const EffectGroup&) const = default;
};

} // namespace quillet
