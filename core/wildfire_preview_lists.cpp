/*
 * Builds each list from a generator of its own, so changing the seed or count of one leaves the
 * others as they were. Within a list the order of draws decides which number lands in which field.
 * One function fixes the seeds, counts and row factors, and the shared copy is built from it on
 * first use.
 */
#include "core/wildfire_preview_lists.h"

#include <algorithm>

#include "core/park_miller.h"

namespace quillet {

std::vector<WildfirePreviewLists::Blot> WildfirePreviewLists::makeSmoke(std::int64_t seed, int count)
{
    ParkMiller random(seed);
    std::vector<Blot> out;
    // A negative count would turn into a huge unsigned size here; clamped, it yields an empty
    // list.
    out.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Blot b;
        // With draws from 0 to 1 the box starts between -0.1 and 0.9, so blots may hang over the
        // picture's edges.
        b.x = random.next() - 0.1;
        b.y = 0.55 * random.next() - 0.1;
        b.width = 0.15 * random.next() + 0.15;
        b.height = 0.13 * random.next() + 0.12;
        out.push_back(b);
    }
    return out;
}

std::vector<WildfirePreviewLists::Ember> WildfirePreviewLists::makeEmbers(std::int64_t seed, int count)
{
    ParkMiller random(seed);
    std::vector<Ember> out;
    out.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Ember e;
        e.x = random.next();
        e.y = 0.5 + 0.4 * random.next();
        out.push_back(e);
    }
    return out;
}

std::vector<WildfirePreviewLists::Tongue> WildfirePreviewLists::makeTongues(
    std::int64_t seed, int count, double widthFactor, double heightFactor)
{
    ParkMiller random(seed);
    std::vector<Tongue> out;
    out.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Drawn by name because the first draw sets the height, which is the last field; drawing
        // inside the braces would hand the numbers to other fields.
        const double u1 = random.next();
        const double u2 = random.next();
        const double u3 = random.next();
        // Each tongue keeps to the middle of its own slot: of 16, the first is centred between
        // 0.0125 and 0.05. Cubing favours short flames, as a draw of 0.5 adds only 0.0375 to the
        // base height of 0.05.
        out.push_back({(0.2 + 0.6 * u2 + i) / count, widthFactor * (0.02 + 0.025 * u3),
            heightFactor * (0.05 + 0.3 * u1 * u1 * u1)});
    }
    return out;
}

WildfirePreviewLists WildfirePreviewLists::make()
{
    WildfirePreviewLists lists;
    lists.smoke = makeSmoke(14, 6);
    lists.embers = makeEmbers(12, 14);
    lists.back = {makeTongues(13, 24, 0.65, 0.55), 0.965};
    lists.front = {makeTongues(11, 16, 1, 1), 1};
    return lists;
}

const WildfirePreviewLists& WildfirePreviewLists::shared()
{
    static const WildfirePreviewLists lists = make();
    return lists;
}

} // namespace quillet
