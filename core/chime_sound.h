// The built-in chime catalog: thirty short sounds in four groups, in the order
// every list of sounds shows them. Identifiers are stored in the settings and
// name the sound files; never rename one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_names.h"

namespace quillet {

enum class ChimeGroup { games, computers, classic, gentle };

template <>
struct EnumNames<ChimeGroup> {
    static constexpr std::array<std::pair<ChimeGroup, std::string_view>, 4> cases {{
        {ChimeGroup::games, "games"},
        {ChimeGroup::computers, "computers"},
        {ChimeGroup::classic, "classic"},
        {ChimeGroup::gentle, "gentle"},
    }};
};

// English texts, which are also the keys of their translations.
std::string_view title(ChimeGroup group);
std::string_view summary(ChimeGroup group);

struct ChimeSound {
    std::string id; // lower-case words joined by hyphens
    std::string name; // English display name, the key of its translation
    ChimeGroup group = ChimeGroup::gentle;
    std::string summary; // English, what it sounds like
    double length = 0; // seconds
    // Loudness envelope over the sound, 0...1 with the loudest value 1. Computed
    // from the sound's own file; empty until the file is loaded.
    std::vector<double> shape;

    bool operator==(const ChimeSound&) const = default;

    static constexpr std::string_view kDefaultID = "quillet";

    // Built once for the life of the process (safe from any thread); never empty.
    static const std::vector<ChimeSound>& catalog();
    // The sound with exactly this identifier, or null.
    static const ChimeSound* find(std::string_view id);
    // The sound with this identifier; else the default chime; else the first
    // sound. Never fails.
    static const ChimeSound& resolve(std::optional<std::string_view> id);
    // The same rule over another list of sounds, which must not be empty.
    static const ChimeSound& resolve(std::optional<std::string_view> id, const std::vector<ChimeSound>& sounds);
    // Every identifier in catalog order.
    static std::vector<std::string> allIDs();
    // The sounds of one group in catalog order.
    static std::vector<ChimeSound> sounds(ChimeGroup group);
    // The sound's file among the program's resources.
    std::string fileName() const { return "QuilletChime-" + id + ".wav"; }
};

} // namespace quillet
