// Where the ready-made flames stand on a screen: a front row, a bed of low
// flames and scattered copies, each a loop of one page with its own phase,
// speed, width and lean. Depends only on the page count and the aspect
// ratio; sorted far to near.
#pragma once

#include <cstdint>
#include <vector>

namespace quillet {

struct WildfireFlameLayout {
    struct Copy {
        double x = 0;
        double z = 0;
        double size = 0;
        int loop = 0;
        double phase = 0;
        bool mirrored = false;
        double speed = 0;
        double wide = 0;
        double lean = 0;
        bool isBed = false;
        bool operator==(const Copy&) const = default;
    };
    static constexpr double referenceAspect = 1.539714867617108; // 1512 / 982

    struct Counts {
        int front = 0;
        int bed = 0;
        int scattered = 0;
    };
    // `sorted` false keeps the order they were drawn in.
    static std::vector<Copy> layout(int pages, double aspect, bool sorted = true, Counts* counts = nullptr);
};

} // namespace quillet
