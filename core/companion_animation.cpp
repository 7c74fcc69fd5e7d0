/*
 * Sends each companion to one of two drawing classes: CompanionCookingGrowing when it says it
 * draws the case, otherwise CompanionFillingPets. Moving drawings are made on each call, while the
 * stills are built together on first use and handed out by reference.
 */
#include "core/companion_animation.h"

#include <array>
#include <cmath>

#include "core/companion_cooking_growing.h"
#include "core/companion_filling_pets.h"

namespace quillet {

CompanionDrawing CompanionAnimation::drawing(Companion companion, double t)
{
    // A time that isn't finite draws the moment 0.
    const double at = std::isfinite(t) ? t : 0.0;
    if (CompanionCookingGrowing::draws(companion))
        return CompanionCookingGrowing::drawing(companion, at);
    return CompanionFillingPets::drawing(companion, at);
}

const CompanionDrawing& CompanionAnimation::still(Companion companion)
{
    // Thread-safe once-only initialisation of the whole table.
    static const std::array<CompanionDrawing, 18> stills = [] {
        std::array<CompanionDrawing, 18> out;
        for (const Companion c : allCases<Companion>())
            out[std::size_t(c)] = CompanionCookingGrowing::draws(c) ? CompanionCookingGrowing::still(c)
                                                                     : CompanionFillingPets::still(c);
        return out;
    }();
    return stills[std::size_t(companion)];
}

int CompanionAnimation::loopFrameCount(Companion companion)
{
    // In the order of the enum's cases, so a new case needs its count at the same place: battery,
    // at index 12, has 150 frames.
    static constexpr std::array<int, 18> frames {180, 90, 180, 45, 180, 180, 180, 180, 126, 27, 72, 90, 150, 120, 360,
        180, 180, 180};
    return frames[std::size_t(companion)];
}

} // namespace quillet
