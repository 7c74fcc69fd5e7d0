// What a surface that draws a frozen photo of the screen offers the break
// cover: it draws the cover's blur and tone into its own picture, from a
// blurred quarter-size copy of its photo, instead of being faded under the
// cover's layers.
#pragma once

#include <array>

namespace quillet {

// The cover's look at one moment.
struct CoverMeltLook {
    double blur = 0; // 0 to 1: the share of the blurred look
    double tint = 0; // 0 to 1: the tone's opacity over the picture
    std::array<float, 3> colour {0, 0, 0}; // the tone, sRGB
    bool operator==(const CoverMeltLook&) const = default;

    // No blur, no tone: what every surface starts with.
    static constexpr CoverMeltLook none() { return {}; }
};

class CoverMelting {
public:
    virtual ~CoverMelting() = default;
    CoverMelting() = default;
    CoverMelting(const CoverMelting&) = delete;
    CoverMelting& operator=(const CoverMelting&) = delete;

    // Starts making the blurred copy, unless one exists or is being made.
    virtual void startMelt() = 0;
    // Drawn from the next frame on. Without a copy the surface draws none().
    virtual void setCoverLook(const CoverMeltLook& look) = 0;
};

} // namespace quillet
