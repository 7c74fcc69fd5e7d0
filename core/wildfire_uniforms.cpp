/*
 * Turns one frame's inputs into the uniform table by plain arithmetic, keeping no state between
 * calls. Many entries are scaled by the box width relative to 160, and several others follow the
 * envelope. The enum's order is the row order in memory, so moving an enumerator moves its data.
 */
#include "core/wildfire_uniforms.h"

namespace quillet {

WildfireUniforms WildfireUniforms::make(const Inputs& in)
{
    const Wildfire::Box& b = in.box;
    // A box 80 wide gives 0.5: entries multiplied by it halve, and those divided by it double.
    const double k = b.width / 160.0;
    const double flames = in.readyMadeFlames ? 0.12 : 1.0;
    const double burn = in.envelope.burn;
    const double h = b.height;
    auto row = [](double x, double y, double z, double w) {
        return std::array<float, 4> {float(x), float(y), float(z), float(w)};
    };
    WildfireUniforms u;
    u.rows[grid] = row(b.width, b.height, b.depth, k);
    // Wrapping the step count keeps it well within the whole numbers a 32-bit float holds exactly;
    // 65536 becomes 0 again.
    u.rows[step] = row(1.0 / 60, in.simTime, double(in.steps % 65536), 28 * k);
    u.rows[flow] = row(80 * k, 1.6 * k, 3 * k, 0.25);
    // The local variable hides the enumerator of the same name, so this index has to be qualified.
    u.rows[Row::burn] = row(1.2, 1.1, 0.9 + 1.3 * burn, 1);
    u.rows[Row::fade] = row(2, 0.02, burn, in.envelope.fade);
    u.rows[warmth] = row(0.06, 0.5, 1.8, 0.1);
    u.rows[bed] = row(4 * k, 0.28, 1.1, in.still ? 1 : 0);
    u.rows[camera] = row(b.camera.tanX, b.camera.tanBottom, b.camera.tanTop, b.camera.distance);
    u.rows[march] = row(b.camera.eye, k, 112, in.historyWeight);
    u.rows[output] = row(in.march.width, in.march.height, in.pixels.width, in.pixels.height);
    // The tests on k keep a box of zero width from dividing by zero.
    u.rows[look] = row(k > 0 ? 0.2 / k : 0, in.smokeCeiling, k > 0 ? 1.4 / k * flames : 0, in.headroom);
    u.rows[smoke] = row(0.55, 0.45, 0.36, 0.85);
    u.rows[sky] = row(0.42 * burn, 0.2 * burn, 0.04 * burn, k > 0 ? 0.0016 / k * burn : 0);
    u.rows[light] = row(0.97, 0.35, 3, k > 0 ? 0.6 / k * flames : 0);
    u.rows[own] = row(0.02, 0.016, 0.012, double(in.frame % 4096));
    u.rows[extra] = row(384, in.lightGrid.width, in.lightGrid.height, in.lightGrid.depth);
    u.rows[ground] = row(5, 0.22 * h, 0.006 * in.envelope.live, 0.8);
    return u;
}

} // namespace quillet
