// The built-in chime catalog: thirty short sounds in four groups, in the order
// every list of sounds shows them. Identifiers are stored in the settings and
// name the sound files; never rename one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/chime_shape.h"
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
    // Seconds; the length of the sound's file, and its stand-in when the file
    // does not tell.
    double length = 0;
    // Loudness envelope: kChimeShapeBins values from the sound's start to its
    // end, 0...1 with the loudest exactly 1, measured from the sound's own file.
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

// The user's choice of chime: one sound, or a new one for each phase drawn
// without repeats.
class ChimeSelection {
public:
    static ChimeSelection one(std::string id) { return ChimeSelection(std::move(id)); }
    static ChimeSelection random() { return ChimeSelection(std::nullopt); }

    bool isRandom() const { return !id_; }
    // The chosen identifier; none when random.
    const std::optional<std::string>& id() const { return id_; }

    bool operator==(const ChimeSelection&) const = default;

private:
    explicit ChimeSelection(std::optional<std::string> id) : id_(std::move(id)) {}
    std::optional<std::string> id_;
};

} // namespace quillet

template <>
struct std::hash<quillet::ChimeSound> {
    std::size_t operator()(const quillet::ChimeSound& sound) const noexcept;
};
