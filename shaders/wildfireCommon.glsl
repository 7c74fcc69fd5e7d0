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
