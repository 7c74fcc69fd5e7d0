/*
 * Holds stateless rules for a page of effect tiles: callers walk one shared fixed list and pass
 * each effect back in for its still time and picture name.
 */
#include "core/intro_effects_grid.h"

namespace quillet {

const std::array<ScreenEffect, 10>& IntroEffectsGrid::tiles()
{
    using S = ScreenEffect;
    static const std::array<ScreenEffect, 10> order {S::snowfall, S::cloudyFog, S::fireflies, S::rainOnGlass,
        S::wildfire, S::codeRain, S::realRipple, S::drawnRipple, S::lighthouse, S::redAlert};
    return order;
}

std::optional<ScreenEffect> IntroEffectsGrid::chosen(const std::optional<std::optional<ScreenEffect>>& afterFocus)
{
    // An empty outer value and a full one holding nothing both end as no chosen tile.
    if (!afterFocus)
        return std::nullopt;
    return *afterFocus;
}

double IntroEffectsGrid::fillAlpha(bool chosen, bool dark)
{
    const double alpha = chosen ? 0.22 : 0.07;
    // A light page gets 60% of the dark opacity, so a chosen tile fills at 0.132 instead of 0.22.
    return dark ? alpha : alpha * 0.6;
}

double IntroEffectsGrid::posterSeconds(ScreenEffect effect)
{
    switch (effect) {
    case ScreenEffect::snowfall: return 20;
    case ScreenEffect::fireflies: return 30;
    case ScreenEffect::codeRain: return 10;
    case ScreenEffect::cloudyFog: return 12;
    case ScreenEffect::rainOnGlass: return 8;
    case ScreenEffect::drawnRipple: return 1.5;
    case ScreenEffect::lighthouse: return 3;
    case ScreenEffect::redAlert: return 0.5;
    // These two show one fixed frame whatever the time.
    case ScreenEffect::realRipple:
    case ScreenEffect::wildfire: return 0;
    }
    // Reached only by a value outside the listed cases.
    return 0;
}

std::string IntroEffectsGrid::pictureName(ScreenEffect effect)
{
    return "IntroTile-" + std::string(toString(effect));
}

} // namespace quillet
