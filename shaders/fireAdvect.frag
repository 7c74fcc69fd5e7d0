#version 330 core
// One step of the fire's flow and state, per cell: both carried back along
// the flow, the ground burning where the fronts have reached (and burning
// out behind them), heat rising and cooling, smoke thinning, and a little
// turbulence where it is hot.
// State: r heat, g smoke, b the ground burnt so far (bottom layer), a spare.
#include "wildfireCommon.glsl"

uniform sampler2D texture0; // velocity, cells per second
uniform sampler2D texture1; // state
uniform sampler3D texture2; // noise: four channels, a lattice point every eighth, tiling

layout(location = 0) out vec4 velocityOut;
layout(location = 1) out vec4 stateOut;

void main()
{
    vec3 grid = fireGrid();
    float k = FIRE_GRID.w;
    float dt = FIRE_STEP.x;
    float t = FIRE_STEP.y;
    ivec3 cell = fireCell(ivec2(gl_FragCoord.xy));
    vec3 p = vec3(cell) + 0.5;
    vec3 v = texelFetch(texture0, fireFlat(cell), 0).xyz;
    vec3 back = clamp(p - dt * v, vec3(0.5), grid - 0.5);
    vec3 flow = fireSample(texture0, back).xyz;
    vec4 state = fireSample(texture1, back);
    vec4 here = texelFetch(texture1, fireFlat(cell), 0);

    // The ground: the fronts light it, and each place burns out in a while.
    float burn = FIRE_FADE.z;
    float burnt = here.b;
    float source = 0.0;
    if (cell.y < 2) {
        vec2 xz = vec2(p.x / grid.x, p.z / max(grid.z, 1.0));
        float front = fireFront(xz, t);
        float flicker = 0.6 + 0.8 * texture(texture2, vec3(p.x * 0.7, p.z * 0.7, t * 3.0) / 8.0).a;
        source = front * (1.0 - 0.75 * burnt) * burn * flicker * (cell.y == 0 ? 1.0 : 0.6);
        burnt = min(1.0, burnt + dt * FIRE_BURN.w * 0.06 * front * burn);
    }
    float heat = state.r * exp(-dt * 1.6 * FIRE_WARMTH.z) + dt * 10.0 * source;
    heat = max(heat, source * FIRE_BURN.y);
    float smoke = state.g * exp(-dt * 2.5 * FIRE_WARMTH.w) + dt * 0.8 * source;
    // Smoke thins out towards the top of the box.
    smoke *= 1.0 - dt * 3.0 * smoothstep01((p.y / grid.y - 0.4) * FIRE_LOOK.y * 0.5);

    // Heat rises, smoke weighs a little; turbulence where it is hot.
    flow.y += dt * (1.3 * FIRE_STEP.w * min(heat, 2.0) - FIRE_FLOW.y * smoke);
    vec3 q = p * 0.35 + vec3(0.0, -t * 1.3, t * 0.4);
    vec3 swirl = texture(texture2, q / 8.0).rgb - 0.5;
    flow += dt * FIRE_FLOW.x * 0.6 * swirl * min(heat + 0.3 * smoke, 1.5);
    flow *= exp(-dt * FIRE_FLOW.w);
    // Walls: nothing flows through the ground or the sides.
    if (cell.y == 0)
        flow.y = max(flow.y, 0.0);
    if (cell.x == 0 || cell.x == int(grid.x) - 1)
        flow.x = 0.0;
    if (cell.z == 0 || cell.z == int(grid.z) - 1)
        flow.z = 0.0;

    velocityOut = vec4(flow, 0.0);
    stateOut = vec4(clamp(heat, 0.0, 4.0), clamp(smoke, 0.0, 4.0), burnt, 0.0);
}
