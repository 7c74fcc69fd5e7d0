#include "app/effect_makers.h"

#include "effects/wildfire/wildfire_scene.h"

namespace quillet {

SceneCatalogue::Makers EffectMakers::all()
{
    SceneCatalogue::Makers makers = SceneCatalogue::Makers::standIns();
    makers = WildfireScene::wire(std::move(makers));
    return makers;
}

} // namespace quillet
