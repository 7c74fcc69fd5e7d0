// The rain of the rain-on-glass settings picture: the full-screen rain of
// seed 7 on the 1512 x 982 sample screen, cut down to the drops near the
// top-left corner the picture enlarges, with their loops, the mist specks
// over that corner and the lines their trails wipe. Sample points, y down.
#pragma once

#include <optional>
#include <vector>

#include "core/rain_on_glass.h"
#include "core/screen_info.h"

namespace quillet {

struct RainPreviewScene {
    RainPreviewScene() = delete;

    static constexpr std::int64_t seed = 7;
    static constexpr Rect screen {0, 0, 1512, 982};
    static constexpr Rect crop {0, 0, 483.84, 302.4};
    // Drops this far outside the crop are kept, as their poses may carry them in.
    static constexpr double margin = 52;
    static constexpr double smallestSpeck = 0.5; // picture points

    struct KeptDrop {
        RainOnGlass::Drop drop;
        RainOnGlass::Cycle cycle;
    };
    // Made once per process.
    static const std::vector<KeptDrop>& drops();
    // Whether a drop of the sample screen belongs to the picture.
    static bool keeps(const RainOnGlass::Drop& drop);

    // The 197 specks of the mist tile repeated over the tiles that cover the
    // crop, once per process.
    static const std::vector<RainOnGlass::Bead>& specks();
    // The specks big enough to draw at `scale` picture points per sample point.
    static std::vector<RainOnGlass::Bead> drawnSpecks(double scale);

    // The trail's head, film top and clear top at t; none while the drop has
    // not begun to slide or when the picture does not move.
    static std::optional<RainOnGlass::TrailPose> trail(const KeptDrop& kept, double t, bool moves);
    // A trail's centre line from depth `top` to depth `bottom` below the
    // drop's resting centre, every max((bottom − top) / 40, 2) points, moved
    // sideways by the trail's wander.
    static std::vector<RainOnGlass::Point> trailLine(const KeptDrop& kept, double top, double bottom);
    // The wet film's stroke width at the head, sample points.
    static double filmWidth(const KeptDrop& kept, double head);
};

} // namespace quillet
