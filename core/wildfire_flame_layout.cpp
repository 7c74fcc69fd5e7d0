/*
 * Fills one list with three groups in turn, all fed by a single generator that starts from a fixed
 * state, so equal arguments give equal lists. Adding, removing or reordering one draw shifts every
 * value drawn after it, in the later groups too. Sorting and counting use no draws.
 */
#include "core/wildfire_flame_layout.h"

#include <algorithm>
#include <cmath>

namespace quillet {

std::vector<WildfireFlameLayout::Copy> WildfireFlameLayout::layout(int pages, double aspect, bool sorted, Counts* counts)
{
    // Just under the page count, so the truncated product is a valid page index: 3 pages give
    // 2.999 and loops 0 to 2. Zero or negative counts act as one page.
    const double q = std::max(1, pages) - 0.001;
    // Wider screens get proportionally more copies, narrower ones no fewer: twice the reference
    // aspect halves both spacings and scatters 300 instead of 150.
    const double f = std::max(1.0, aspect / referenceAspect);
    std::int64_t state = 11;
    auto draw = [&] {
        state = state * 16807 % 2'147'483'647;
        return double(state) / 2'147'483'647.0;
    };
    constexpr double end = 0.8200000000000001;
    std::vector<Copy> copies;
    Counts made;
    for (double x0 = 0.18; x0 < end; x0 += 0.013 / f) {
        double r[9];
        for (double& v : r)
            v = draw();
        copies.push_back({x0 + (r[0] * 0.016 - 0.008), r[1] * 0.08 + 0.01, r[2] * 0.6 + 0.6, int(q * r[3]), r[4],
            r[5] < 0.5, r[6] * 0.35 + 0.85, r[7] * 0.7 + 1.0, r[8] * 0.44 - 0.22, false});
        made.front += 1;
    }
    for (double x0 = 0.18; x0 < end; x0 += 0.022 / f) {
        double r[8];
        for (double& v : r)
            v = draw();
        copies.push_back({x0, r[0] * 0.012, r[1] * 0.12 + 0.22, int(q * r[2]), r[3], r[4] < 0.5, r[5] * 0.35 + 0.85,
            (r[6] * 0.7 + 1.0) * 2.6, 0, true});
        made.bed += 1;
    }
    const int scattered = int(std::round(150 * f));
    for (int i = 0; i < scattered; ++i) {
        double r[9];
        for (double& v : r)
            v = draw();
        copies.push_back({r[1] * 0.88 + 0.06, r[0] * 0.7 + 0.1, r[2] * 0.8 + 0.55, int(q * r[3]), r[4], r[5] < 0.5,
            r[6] * 0.35 + 0.85, r[7] * 0.7 + 1.0, r[8] * 0.44 - 0.22, false});
        made.scattered += 1;
    }
    if (sorted)
        std::stable_sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.z > b.z; });
    if (counts)
        *counts = made;
    return copies;
}

} // namespace quillet
