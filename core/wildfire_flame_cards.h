// The flame cards of one frame: for every laid-out copy the spots' fire has
// reached, a rectangle in screen units (982 high), the two loop frames it
// blends and its tint. 48 bytes a card, as the card shader reads them.
#pragma once

#include <array>
#include <vector>

#include "core/wildfire.h"
#include "core/wildfire_flame_layout.h"

namespace quillet {

struct WildfireFlameCards {
    struct Card {
        std::array<float, 4> rect {}; // left, top, width, height
        std::array<float, 4> picture {}; // current frame, next frame, blend, mirrored
        std::array<float, 4> tint {}; // depth tint, opacity, lean, 0
        bool operator==(const Card&) const = default;
    };

    struct Frame {
        double t = 0; // seconds into the show
        double fade = 0;
        bool still = false;
        double aspect = 16.0 / 9.0; // pixel width / height
        int pagesWidth = 704;
        int pagesHeight = 768;
    };
    static constexpr double stillTime = 19;

    static std::vector<Card> cards(const std::vector<WildfireFlameLayout::Copy>& copies,
        const std::array<Wildfire::Spot, Wildfire::spotCount>& spots, const Wildfire::Box& box, const Frame& frame);
};

static_assert(sizeof(WildfireFlameCards::Card) == 48);

} // namespace quillet
