// The fixed pieces of the wildfire's settings picture, drawn from the
// Park-Miller generator so that every run paints the same fire: six smoke
// blots, fourteen embers and two rows of flame tongues. All sizes are
// fractions of the picture's width and height.
#pragma once

#include <cstdint>
#include <vector>

namespace quillet {

struct WildfirePreviewLists {
    struct Blot {
        double x = 0, y = 0, width = 0, height = 0; // the ellipse's box
        bool operator==(const Blot&) const = default;
    };
    struct Ember {
        double x = 0, y = 0;
        bool operator==(const Ember&) const = default;
    };
    struct Tongue {
        double x = 0; // centre, of the width
        double width = 0; // half-width of the base, of the width
        double height = 0; // of the picture's height
        bool operator==(const Tongue&) const = default;
    };
    struct Row {
        std::vector<Tongue> tongues;
        double baseline = 1; // of the height
    };

    std::vector<Blot> smoke;
    std::vector<Ember> embers;
    Row back; // drawn first
    Row front;

    static std::vector<Blot> makeSmoke(std::int64_t seed, int count);
    static std::vector<Ember> makeEmbers(std::int64_t seed, int count);
    // `widthFactor` and `heightFactor` shrink a row that stands further back.
    static std::vector<Tongue> makeTongues(std::int64_t seed, int count, double widthFactor, double heightFactor);

    static WildfirePreviewLists make();
    // Made once per process.
    static const WildfirePreviewLists& shared();
};

} // namespace quillet
