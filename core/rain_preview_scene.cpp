/*
 * Builds the rain for an enlarged corner of the sample screen. drops() filters the full-screen
 * rain through keeps() and pairs each survivor with its loop; specks() tiles the mist over the
 * corner. Both lists are built on first use and then shared read-only. trail() poses a kept drop
 * at a time, while trailLine() and filmWidth() turn depths along its trail into a line and a
 * stroke width.
 */
#include "core/rain_preview_scene.h"

#include <algorithm>
#include <cmath>

#include "core/rain_picture_geometry.h"

namespace quillet {

bool RainPreviewScene::keeps(const RainOnGlass::Drop& drop)
{
    // Only x is tested: a drop is kept if it overlaps the span from -52 to 535.84, at whatever
    // height it rests.
    return drop.frame.maxX() > crop.minX - margin && drop.frame.minX < crop.maxX() + margin;
}

const std::vector<RainPreviewScene::KeptDrop>& RainPreviewScene::drops()
{
    static const std::vector<KeptDrop> kept = [] {
        std::vector<KeptDrop> out;
        for (const RainOnGlass::Drop& drop : RainOnGlass::makeDrops(seed, screen.width, screen.height))
            if (keeps(drop))
                out.push_back({drop, RainOnGlass::keyframes(drop, screen.height)});
        return out;
    }();
    return kept;
}

const std::vector<RainOnGlass::Bead>& RainPreviewScene::specks()
{
    static const std::vector<RainOnGlass::Bead> all = [] {
        const std::vector<RainOnGlass::Bead> tile = RainOnGlass::mistSpecks();
        const int across = int(std::floor(crop.width / RainOnGlass::kMistTile));
        const int down = int(std::floor(crop.height / RainOnGlass::kMistTile));
        std::vector<RainOnGlass::Bead> out;
        // Inclusive bounds fill the last, partly covered tile too: were a tile 200 wide, 483.84 /
        // 200 floors to 2, and columns 0, 1 and 2 span 600. Specks past the crop's edge stay in
        // the list.
        for (int i = 0; i <= across; ++i)
            for (int j = 0; j <= down; ++j)
                for (const RainOnGlass::Bead& b : tile)
                    out.push_back({{b.centre.x + RainOnGlass::kMistTile * i, b.centre.y + RainOnGlass::kMistTile * j},
                        b.width});
        return out;
    }();
    return all;
}

std::vector<RainOnGlass::Bead> RainPreviewScene::drawnSpecks(double scale)
{
    std::vector<RainOnGlass::Bead> out;
    if (!(std::isfinite(scale) && scale > 0))
        return out;
    for (const RainOnGlass::Bead& b : specks())
        if (scale * b.width >= smallestSpeck)
            out.push_back(b);
    return out;
}

std::optional<RainOnGlass::TrailPose> RainPreviewScene::trail(const KeptDrop& kept, double t, bool moves)
{
    if (!moves)
        return std::nullopt;
    return RainOnGlass::trailPose(kept.drop, kept.cycle, t);
}

std::vector<RainOnGlass::Point> RainPreviewScene::trailLine(const KeptDrop& kept, double top, double bottom)
{
    std::vector<RainOnGlass::Point> out;
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return out;
    const Rect& f = kept.drop.frame;
    const double cx = f.midX();
    const double cy = f.minY + f.height / 2;
    // Depths 0 to 200 give a step of 5 and 41 points; 0 to 50 would give 1.25, so the floor of 2
    // applies and 26 points come out.
    const double step = std::max((bottom - top) / 40, 2.0);
    const auto add = [&](double depth) {
        const RainOnGlass::Point p = RainOnGlass::wanderOffset(kept.cycle.trail, depth);
        out.push_back({cx + p.x, cy + p.y});
    };
    for (double y = top; y < bottom; y += step)
        add(y);
    // The loop stops short of bottom, so the exact end is added here; when bottom <= top it is the
    // only point.
    add(bottom);
    return out;
}

double RainPreviewScene::filmWidth(const KeptDrop& kept, double head)
{
    const std::vector<RainPictureGeometry::SpinePoint> at {{{0, head}, {1, 0}}};
    const std::vector<double> half = RainPictureGeometry::filmHalfWidths(kept.cycle.trail, at, kept.drop.frame.width);
    return half.empty() ? 0 : 2 * half[0];
}

} // namespace quillet
