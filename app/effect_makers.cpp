#include "app/effect_makers.h"

#include "effects/coderain/code_rain_scene.h"
#include "effects/drawnripple/drawn_ripple_view.h"
#include "effects/fireflies/fireflies_scene.h"
#include "effects/lighthouse/lighthouse_surface.h"
#include "effects/redalert/red_alert_surface.h"
#include "effects/wildfire/wildfire_scene.h"

namespace quillet {

SceneCatalogue::Makers EffectMakers::make()
{
    SceneCatalogue::Makers m = SceneCatalogue::Makers::standIns();
    m.drawnRipple = [](const EffectScreen& s, EffectClock& c, bool still) {
        return DrawnRippleView::makeSurface(s, c, still);
    };
    m.lighthouse = [](const EffectScreen& s, EffectClock& c, bool still) {
        return LighthouseSurface::make(s, c, still);
    };
    m.redAlert = [](const EffectScreen& s, EffectClock& c, bool still) {
        return RedAlertSurface::make(s, c, still);
    };
    m.codeRainPrepare = CodeRainScene::prepare;
    m.codeRain = CodeRainScene::make;
    m.fireflies = FirefliesScene::make;
    // The table is moved into wire() and the result of that call is returned, so a new entry has
    // to be set above this line.
    return WildfireScene::wire(std::move(m));
}

} // namespace quillet
