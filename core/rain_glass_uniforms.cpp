/*
 * Copies the stage, the grid's size and the look table's values into one uniform record,
 * converting to float on the way. Fields without a source here, among them those of an absent
 * melt, keep the record's defaults.
 */
#include "core/rain_glass_uniforms.h"

namespace quillet {

RainGlassUniforms RainGlassUniforms::make(const RainGlassStage& stage, double width, double height, int columns,
    int rows, double scale, const std::optional<Melt>& melt, const LookTable& look)
{
    RainGlassUniforms u;
    const LookRgb fog = look.colour(LookColour::rainFog);
    u.fogColour = {float(fog.red), float(fog.green), float(fog.blue), 1};
    u.size = {float(width), float(height)};
    u.grid = {float(columns), float(rows)};
    // Has to equal RainGlassItems::kCell, the size the grid was built with, or the columns and
    // rows beside it would describe other areas.
    u.cell = 32;
    u.scale = float(scale);
    u.fog = float(stage.appear * look.value(LookKnob::rainGlassFog));
    u.water = float(stage.rain);
    u.opacity = float(stage.fade);
    u.haze = float(look.value(LookKnob::rainGlassHaze));
    u.beads = float(look.value(LookKnob::rainGlassBeads));
    u.halo = 1.55f;
    u.lensRim = 1.3f;
    if (melt) {
        u.melt = float(melt->blur);
        u.tint = float(melt->tint);
        u.meltColour = {melt->colour[0], melt->colour[1], melt->colour[2], 1};
    }
    u.backdrop = 0;
    u.dim = float(stage.appear * look.value(LookKnob::rainDim));
    return u;
}

} // namespace quillet
