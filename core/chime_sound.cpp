/*
 * Builds the chime catalog once from a constant table, joining each row with its stored loudness
 * shape, and answers lookups from it. Lookups by identifier share one linear search and hand out
 * pointers or references into the list, while the group and identifier lists are copies. The hash
 * at the end covers the same fields that equality compares.
 */
#include "core/chime_sound.h"

#include "core/chime_shape_table.h"

namespace quillet {

namespace {

// The match is exact, including case. The pointer leads into the given vector, so it is good only
// while that vector lives and is not changed.
const ChimeSound* findIn(const std::vector<ChimeSound>& sounds, std::string_view id)
{
    for (const auto& sound : sounds)
        if (sound.id == id)
            return &sound;
    return nullptr;
}

// Runs once, from catalog(). The identifier is also the key for the shape, so a row whose
// identifier has no stored shape gets an empty one.
std::vector<ChimeSound> makeCatalog()
{
    using G = ChimeGroup;
    struct Row {
        const char* id;
        const char* name;
        G group;
        const char* summary;
        double length;
    };
    // The row order is the catalog order. Keep the row whose identifier equals kDefaultID: without
    // it, resolve() would fall through to the first sound.
    static constexpr Row rows[] = {
        {"pickup", "Pickup", G::games, "Three very quick notes up, the last one rings.", 0.9},
        {"power-up", "Power-up", G::games, "A fast climb up two octaves, then a wobbling note.", 1.2},
        {"level-up", "Level up", G::games, "A short fanfare over a hollow bass.", 1.3},
        {"jump", "Jump", G::games, "A note that springs up.", 0.6},
        {"laser", "Laser", G::games, "A quick zap, falling.", 0.6},
        {"game-over", "Game over", G::games, "A slow, sad step down.", 2.0},
        {"warp", "Warp", G::games, "A rising sweep with a whoosh.", 1.1},
        {"chiptune", "Chiptune", G::games, "An eight-note jingle with a bass line.", 1.7},
        {"watch", "Watch", G::computers, "Digital-watch beeps, four times over.", 2.0},
        {"touch-tone", "Touch-tone", G::computers, "A phone number dialled, key by key.", 2.0},
        {"modem", "Modem", G::computers, "A short dial-up squeal. One of the bolder ones.", 2.2},
        {"computer-chatter", "Computer chatter", G::computers,
            "Quick random bleeps, like a film computer from the sixties.", 1.4},
        {"printer", "Printer", G::computers, "A dot-matrix burst, a pause, another burst.", 1.0},
        {"warning", "Warning", G::computers, "Three notes stepping down, three times.", 2.4},
        {"siren", "Siren", G::computers, "An arcade alert siren, up and down.", 1.3},
        {"buzz", "Buzz", G::computers, "A harsh, rough buzz, twice.", 0.8},
        {"spring", "Spring", G::classic, "A springy wobble that settles.", 1.6},
        {"slide-whistle", "Slide whistle", G::classic, "A cartoon slide whistle, up and back down.", 1.8},
        {"fm-jingle", "FM jingle", G::classic, "A short riff on an old sound-card synth.", 1.8},
        {"fanfare", "Fanfare", G::classic, "Three quick steps up, then one long, brassy note.", 1.6},
        {"stop", "Stop", G::classic, "Three harsh, buzzy stabs.", 1.8},
        {"hard-drive", "Hard drive", G::classic, "A drive spinning up, a few seeks, a settle.", 2.0},
        {"typewriter", "Typewriter", G::classic, "Key clacks, then a carriage return.", 2.0},
        {"quillet", "Quillet", G::gentle, "Today's chime, softer. Two soft bell notes.", 1.6},
        {"knock", "Knock", G::gentle, "Two soft taps on wood.", 1.0},
        {"bubble", "Bubble", G::gentle, "Two little bloops.", 0.9},
        {"piano", "Piano", G::gentle, "A soft piano phrase: a roll up, a lift, a settle.", 2.4},
        {"lullaby", "Lullaby", G::gentle, "A slow, quiet piano line that falls, then lifts.", 2.8},
        {"guitar", "Guitar", G::gentle, "A fingerpicked guitar roll that ends on a ringing note.", 2.5},
        {"strum", "Strum", G::gentle, "A soft guitar strum, then two notes.", 2.5},
    };
    std::vector<ChimeSound> out;
    // Room for all rows up front, so the vector does not move its strings and shapes while it
    // grows.
    out.reserve(std::size(rows));
    for (const auto& r : rows)
        out.push_back(ChimeSound {r.id, r.name, r.group, r.summary, r.length, chimeShapeTable(r.id)});
    return out;
}

} // namespace

std::string_view title(ChimeGroup group)
{
    switch (group) {
    case ChimeGroup::games: return "Games";
    case ChimeGroup::computers: return "Computers";
    case ChimeGroup::classic: return "Classic";
    case ChimeGroup::gentle: return "Gentle";
    }
    // Reached only by a value outside the four cases; the text is then empty.
    return {};
}

std::string_view summary(ChimeGroup group)
{
    switch (group) {
    case ChimeGroup::games: return "Little tunes and zaps from 8-bit games.";
    case ChimeGroup::computers: return "Beeps, dial tones and buzzes from old computers.";
    // Shown in the settings, so no platform is named.
    case ChimeGroup::classic: return "The sound style of early desktop computers.";
    case ChimeGroup::gentle: return "Soft bells, wood, piano and guitar.";
    }
    return {};
}

const std::vector<ChimeSound>& ChimeSound::catalog()
{
    // The list is constant and stays in place once built, so pointers from find() and references
    // from resolve() can be kept while the program runs.
    static const std::vector<ChimeSound> sounds = makeCatalog();
    return sounds;
}

const ChimeSound* ChimeSound::find(std::string_view id) { return findIn(catalog(), id); }

const ChimeSound& ChimeSound::resolve(std::optional<std::string_view> id) { return resolve(id, catalog()); }

// An unknown identifier is treated like none: "bell" is not in the catalog, so it resolves to
// "quillet" there. The result refers into the given list, so that list must outlive it.
const ChimeSound& ChimeSound::resolve(std::optional<std::string_view> id, const std::vector<ChimeSound>& sounds)
{
    if (id)
        if (const auto* sound = findIn(sounds, *id))
            return *sound;
    if (const auto* fallback = findIn(sounds, kDefaultID))
        return *fallback;
    // front() on an empty vector is undefined, which is why the list needs at least one sound.
    return sounds.front();
}

std::vector<std::string> ChimeSound::allIDs()
{
    std::vector<std::string> out;
    for (const auto& sound : catalog())
        out.push_back(sound.id);
    return out;
}

// Each sound is copied whole, with its strings and shape, so the result does not depend on the
// catalog but costs more than a lookup.
std::vector<ChimeSound> ChimeSound::sounds(ChimeGroup group)
{
    std::vector<ChimeSound> out;
    for (const auto& sound : catalog())
        if (sound.group == group)
            out.push_back(sound);
    return out;
}

} // namespace quillet

// Equal sounds get equal hashes because only fields that equality compares go in. A field added to
// the struct but left out here would still keep that rule, with more collisions.
std::size_t std::hash<quillet::ChimeSound>::operator()(const quillet::ChimeSound& sound) const noexcept
{
    std::size_t seed = 0;
    // Each step depends on the seed so far, so the order of the calls below is part of the result.
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2); };
    mix(std::hash<std::string> {}(sound.id));
    mix(std::hash<std::string> {}(sound.name));
    mix(std::size_t(sound.group));
    mix(std::hash<std::string> {}(sound.summary));
    mix(std::hash<double> {}(sound.length));
    // Every shape value is mixed in, so the cost of a hash grows with the shape's length.
    for (double v : sound.shape)
        mix(std::hash<double> {}(v));
    return seed;
}
