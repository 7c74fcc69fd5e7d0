/*
 * Gives the fixed titles of effects, looks and hiding modes, and tells which effects use a photo
 * of the screen. Titles are separate from the stored case names, so rewording one leaves saved
 * settings readable but changes its translation key. A value outside an enum gets an empty title.
 */
#include "core/screen_effect.h"

namespace quillet {

std::string_view title(ScreenEffect effect)
{
    switch (effect) {
    case ScreenEffect::drawnRipple: return "Drawn ripple";
    case ScreenEffect::realRipple: return "Real ripple";
    case ScreenEffect::rainOnGlass: return "Rain on glass";
    case ScreenEffect::cloudyFog: return "Cloudy fog";
    case ScreenEffect::fireflies: return "Fireflies";
    case ScreenEffect::snowfall: return "Snowfall";
    case ScreenEffect::wildfire: return "Wildfire";
    case ScreenEffect::codeRain: return "Code rain";
    case ScreenEffect::lighthouse: return "Lighthouse";
    case ScreenEffect::redAlert: return "Red alert";
    }
    return {};
}

bool needsScreenRecording(ScreenEffect effect)
{
    // SceneVariant::choose() consults the permission for these same effects, and RecordingRowRule
    // gives only these a row of their own, so a new photo effect must be added both here and in
    // choose().
    return effect == ScreenEffect::realRipple || effect == ScreenEffect::rainOnGlass
        || effect == ScreenEffect::cloudyFog;
}

std::string_view title(PanelLook look)
{
    switch (look) {
    case PanelLook::black: return "Black";
    case PanelLook::smoked: return "Smoked";
    case PanelLook::liquidGlass: return "Glass";
    case PanelLook::liquidGlassClear: return "Glass Clear";
    }
    return {};
}

std::string_view title(PillHiding hiding)
{
    switch (hiding) {
    case PillHiding::show: return "Always show";
    case PillHiding::hint: return "Hide, keep a thin line";
    case PillHiding::hidden: return "Hide completely";
    }
    return {};
}

} // namespace quillet
