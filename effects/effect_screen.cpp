/*
 * Joins a screen reading with its notch geometry into the plain value a show's surfaces are made
 * from.
 */
#include "effects/effect_screen.h"

#include <algorithm>

#include "core/notch_geometry.h"

namespace quillet {

EffectScreen EffectScreen::make(const ScreenInfo& screen, std::uint32_t displayID, double scale,
    std::optional<QColorSpace> colorSpace, double headroom)
{
    const NotchGeometry notch = NotchGeometry::of(screen);
    EffectScreen out;
    out.displayID = displayID;
    // The notch centre is made relative to the screen's left edge: 2880 on a screen starting at
    // 1920 gives 960.
    out.place = OverlayPlace::withNotch(
        screen.frame.width, screen.frame.height, notch.centreX - screen.frame.minX, notch.bodySize.height);
    out.scale = scale;
    out.colorSpace = std::move(colorSpace);
    // A reading below 1 (or none at all) means no extended range.
    out.currentHeadroom = std::max(1.0, headroom);
    out.budget = EffectBudget::standard();
    return out;
}

} // namespace quillet
