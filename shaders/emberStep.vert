#version 330 core
// One simulation step of an ember, captured by transform feedback: embers
// are born over burning ground while the fire is live, ride the flow,
// rise a little of their own, cool and go out at the box's edges.
// Record: (position in cells, life s), (velocity, size), (spare).
#include "wildfireCommon.glsl"

layout(location = 0) in vec4 ember0;
layout(location = 1) in vec4 ember1;
layout(location = 2) in vec4 ember2;

uniform sampler2D texture0; // velocity

out vec4 next0;
out vec4 next1;
out vec4 next2;

void main()
{
    vec3 grid = fireGrid();
    float dt = FIRE_STEP.x;
    float t = FIRE_STEP.y;
    vec3 p = ember0.xyz;
    float life = ember0.w;
    vec3 v = ember1.xyz;
    float size = ember1.w;
    next2 = ember2;
    if (life <= 0.0) {
        uint h = hashUint(uvec2(uint(gl_VertexID), uint(FIRE_STEP.z)));
        vec4 spot = fireLine.row[3 + int(h % 10u)];
        float since = t - spot.z;
        float live = FIRE_GROUND.z / 0.006;
        float chance = since > 0.0 ? 0.03 * FIRE_FADE.z * live : 0.0;
        if (unitFloat(hashUint(h + 1u)) >= chance) {
            next0 = vec4(ember0.xyz, 0.0);
            next1 = ember1;
            return;
        }
        float r = fireLine.row[0].x + fireLine.row[0].y * since;
        float a = unitFloat(hashUint(h + 2u)) * 6.2831853;
        float d = sqrt(unitFloat(hashUint(h + 3u))) * r;
        p = vec3((spot.x + cos(a) * d) * grid.x, 1.0, clamp(spot.y + sin(a) * d * 2.5, 0.0, 1.0) * grid.z);
        v = vec3(0.0, 2.0 * FIRE_GRID.w * 10.0, 0.0);
        life = 1.2 + 2.0 * unitFloat(hashUint(h + 4u));
        size = 0.6 + 0.8 * unitFloat(hashUint(h + 5u));
    }
    vec3 flow = fireSample(texture0, p).xyz;
    v = mix(v, flow, 1.0 - exp(-dt * 2.5)) + vec3(0.0, dt * 6.0 * FIRE_GRID.w, 0.0);
    p += v * dt;
    life -= dt;
    if (p.y >= grid.y - 0.5 || p.x < 0.0 || p.x > grid.x || p.z < 0.0 || p.z > grid.z)
        life = 0.0;
    next0 = vec4(p, life);
    next1 = vec4(v, size);
}
