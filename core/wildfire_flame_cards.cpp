/*
 * Turns laid-out flame copies into screen rectangles for one moment of the show. Growth and scale
 * are worked out once for the frame; each copy then gets its reach from the burning spots, its
 * flicker and loop frames from the time, and its place from the box's camera. Copies the fire has
 * not reached are left out, so the result can be shorter than the input but keeps its order.
 */
#include "core/wildfire_flame_cards.h"

#include <algorithm>
#include <cmath>

namespace quillet {

std::vector<WildfireFlameCards::Card> WildfireFlameCards::cards(const std::vector<WildfireFlameLayout::Copy>& copies,
    const std::array<Wildfire::Spot, Wildfire::spotCount>& spots, const Wildfire::Box& box, const Frame& frame)
{
    const double t = frame.still ? stillTime : frame.t;
    std::vector<Card> out;
    if (t < 1.2 || frame.fade <= 0)
        return out;
    const double u = std::min(1.0, (t - 1.2) / 12.8);
    // The same curve as the burn in Wildfire::envelope(), flattened so that flames start at about
    // 43% of full height.
    const double g = std::pow(0.12 + 0.88 * u * u, 0.4);
    const double b = frame.still ? 1 : 0.7 * frame.fade + 0.3;
    const double a = frame.aspect;
    const double k = std::min(1.0, a / WildfireFlameLayout::referenceAspect);
    const double mw = 26 * k;
    const double hb = k * b * g * 373.16;
    // Width over height of one picture, with 11 across and 6 down a page: 64 / 128 = 0.5 by
    // default.
    const double ca = double(frame.pagesWidth / 11) / double(std::max(1, frame.pagesHeight / 6));
    const Wildfire::Camera& cam = box.camera;
    auto s = Wildfire::smoothstep;
    for (const WildfireFlameLayout::Copy& c : copies) {
        const double dw = s((c.z + 0.06) / 0.04) * (1 - s((c.z - 0.78) / 0.04));
        if (dw <= 0)
            continue;
        double reach = 0;
        for (const Wildfire::Spot& spot : spots) {
            if (spot.catches > t)
                continue;
            const double since = t - spot.catches;
            const double r = 0.006 + 0.015 * since;
            const double d = std::hypot(c.x - spot.x, 0.4 * (c.z - spot.z));
            // Falls from 1 to 0 across a soft edge 0.008 either side of the spreading radius. The
            // strongest spot wins, so overlapping fires do not add up.
            double value = 1 - s((d - r + 0.008) / 0.016);
            if (since / 1.2 <= 1)
                value *= since / 1.2;
            reach = std::max(reach, value);
        }
        const double v = dw * reach;
        if (!(v > 0.02))
            continue;
        const double dist = cam.distance + c.z * box.depth;
        const double f1 = std::sin(0.7 * t + 21 * c.x + 4 * c.z) * 0.28 + 0.5;
        const double f2 = std::sin(57 * c.x - 1.6 * t) * 0.22 + f1;
        const double h0 = (cam.distance / dist) * hb * c.size * (std::min(1.0, 1.5 * v) * 0.45 + 0.55);
        const double height = c.isBed ? h0 : (1.3 * f2 * f2 + 0.4) * h0;
        const double width = std::max(mw, ca * c.wide * (0.4 * h0 + 0.6 * height));
        const double lean = c.isBed ? 0 : std::sin(0.9 * t + 13 * c.x) * 0.14 + c.lean;
        // A loop is 66 frames at 30 a second, scaled by the copy's speed. Phase 0.5 at 2 s and
        // speed 1 gives 33 + 60 - 66 = 27; frame 65 blends back into frame 0 of the same loop.
        const double w = std::fmod(c.phase * 66 + 30 * t * c.speed, 66);
        const int i = int(w);
        const int current = c.loop * 66 + i;
        const int next = c.loop * 66 + (i + 1) % 66;
        const double blend = w - std::floor(w);
        const double left
            = 982 * a * (((c.x * box.width - box.width / 2.0) / dist / cam.tanX + 1) * 0.5) - width / 2;
        // Puts the card's foot on the ground at its depth, 6 units lower: at the front that is 982
        // + 6.
        const double top = (cam.tanTop + cam.eye / dist) / (cam.tanTop - cam.tanBottom) * 982 - height + 6;
        out.push_back({{float(left), float(top), float(width), float(height)},
            {float(current), float(next), float(blend), c.mirrored ? 1.0f : 0.0f},
            {float(1 - 0.45 * c.z), float(frame.fade * std::min(1.0, 3 * v)), float(lean), 0.0f}});
    }
    return out;
}

} // namespace quillet
