// The wildfire's records: the 17 rows of its uniforms and the spot table.
#include "effectMaths.glsl"

layout(std140) uniform Buffer0 {
    vec4 u[17];
} fire;

layout(std140) uniform Buffer1 {
    vec4 row[13];
} fireLine;

// Rows of `fire.u`, named as the renderer writes them.
#define FIRE_GRID fire.u[0]
#define FIRE_STEP fire.u[1]
#define FIRE_FLOW fire.u[2]
#define FIRE_BURN fire.u[3]
#define FIRE_FADE fire.u[4]
#define FIRE_WARMTH fire.u[5]
#define FIRE_BED fire.u[6]
#define FIRE_CAMERA fire.u[7]
#define FIRE_MARCH fire.u[8]
#define FIRE_OUTPUT fire.u[9]
#define FIRE_LOOK fire.u[10]
#define FIRE_SMOKE fire.u[11]
#define FIRE_SKY fire.u[12]
#define FIRE_LIGHT fire.u[13]
#define FIRE_OWN fire.u[14]
#define FIRE_EXTRA fire.u[15]
#define FIRE_GROUND fire.u[16]

vec3 fireGrid() { return FIRE_GRID.xyz; }

// The simulation's fields are flat 2D pictures, the grid's slices stacked:
// slice z is rows z·H … z·H + H − 1. One small 2D draw then fills a field,
// far cheaper on a software rasteriser than a draw over every layer.
ivec2 fireFlat(ivec3 c) { return ivec2(c.x, c.y + c.z * int(FIRE_GRID.y)); }
// The cell a pass's pixel stands for.
ivec3 fireCell(ivec2 p)
{
    int h = int(FIRE_GRID.y);
    return ivec3(p.x, p.y % h, p.y / h);
}
// A field read at p (in cells) as a 3D texture clamped at its edges would
// filter it: within a slice by the sampler, across slices by hand.
vec4 fireSample(sampler2D field, vec3 p)
{
    vec3 grid = fireGrid();
    vec3 q = clamp(p, vec3(0.5), max(grid - 0.5, vec3(0.5)));
    float z0 = floor(q.z - 0.5);
    float f = q.z - 0.5 - z0;
    float z1 = min(z0 + 1.0, grid.z - 1.0);
    vec2 size = vec2(grid.x, grid.y * grid.z);
    vec4 a = texture(field, vec2(q.x, q.y + z0 * grid.y) / size);
    vec4 b = texture(field, vec2(q.x, q.y + z1 * grid.y) / size);
    return mix(a, b, f);
}

// How strongly the ground burns at (x, z) (fractions of the box) at time t:
// the largest front of the spots that caught, each grown in over 1.2 s.
float fireFront(vec2 xz, float t)
{
    float reach = 0.0;
    int count = int(fireLine.row[1].w);
    for (int i = 0; i < count; ++i) {
        vec4 spot = fireLine.row[3 + i];
        float since = t - spot.z;
        if (since < 0.0)
            continue;
        float r = fireLine.row[0].x + fireLine.row[0].y * since;
        float d = length(vec2(xz.x - spot.x, fireLine.row[1].x * (xz.y - spot.y)));
        float c = 1.0 - smoothstep01((d - r + fireLine.row[0].z) / (2.0 * fireLine.row[0].z));
        c *= min(1.0, since / fireLine.row[0].w);
        reach = max(reach, c);
    }
    return reach;
}
