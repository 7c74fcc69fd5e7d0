// Rain on real glass: the frame's record (std140, the CPU's RainGlassUniforms),
// where its lists start in the rows of the frame, and the still parts (the
// photo frosted by its mist, the haze, the dim and the cover's melt), which
// every program of the effect works out the same way.

layout(std140) uniform Buffer0 {
    vec4 fogColour;
    vec2 size; // points
    vec2 grid; // columns, rows
    float cell; // points
    float scale; // pixels a point
    float fog;
    float water;
    float opacity;
    float haze;
    float beads;
    float halo;
    float lensRim;
    float melt;
    float tint;
    float backdrop;
    vec4 meltColour;
    float dim;
} rain;

// Drops, trails: counts of five-row records; the rest in 32-bit words.
layout(std140) uniform Buffer1 {
    ivec4 lists; // drops, trails, cellEnds at, entries at
    ivec4 cells; // the cells with entries: at, count
    vec4 target; // the drawable's pixels
} rainLists;

// Textures: 0 the photo (rows from its top), 1 the mist, 2 the cover's copy
// (or the photo), 3 the still parts (or the photo).
uniform sampler2D texture0;
uniform sampler2D texture1;
uniform sampler2D texture2;
uniform sampler2D texture3;

// The pixel's point from the screen's top-left corner, the same in every pass.
vec2 glassPointOf(vec4 fragCoord)
{
    return vec2(fragCoord.x, rainLists.target.y - fragCoord.y) * rain.size / rainLists.target.xy;
}

const float kTau = 6.28318530718;

vec2 uvOf(vec2 point) { return clamp(point / rain.size, vec2(0.0), vec2(1.0)); }

// The photo through clear glass, with the cover's melt.
// Levels are chosen by hand: the lookups sit in loops and branches, where
// the GPU's own choice is undefined.
vec3 clearView(vec2 uv, float level)
{
    vec3 c = textureLod(texture0, uv, level).rgb;
    if (rain.melt > 0.0)
        c = mix(c, textureLod(texture2, uv, 0.0).rgb, clamp(rain.melt, 0.0, 1.0));
    return c;
}

vec3 mistView(vec2 uv)
{
    vec3 c = textureLod(texture1, uv, 0.0).rgb;
    if (rain.melt > 0.0)
        c = mix(c, textureLod(texture2, uv, 0.0).rgb, clamp(rain.melt, 0.0, 1.0));
    return c;
}

// Integer mixing: cheaper than sine hashes on a software GPU, and the same everywhere.
uint mixBits(uint v)
{
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    return v ^ (v >> 16);
}

// Tiny beads of condensation in the frost: a few lighter dots on a 7-point lattice.
float beadsAt(vec2 point)
{
    vec2 cell = floor(point / 7.0);
    uint h = mixBits(uint(int(cell.x) + 4096) * 73856093u ^ uint(int(cell.y) + 4096) * 19349663u);
    if ((h & 0xffu) < 115u)
        return 0.0;
    vec2 jitter = vec2(float((h >> 8) & 0xffu), float((h >> 16) & 0xffu)) / 255.0;
    vec2 centre = (cell + 0.2 + 0.6 * jitter) * 7.0;
    float radius = 0.6 + 1.2 * float(h >> 24) / 255.0;
    float d = length(point - centre);
    return 1.0 - smoothstep(radius - 0.5, radius + 0.5, d);
}

// The glass at a point: the view frosted by `frost` (0 clear … 1 full mist),
// then the haze, the dim and the cover's tone.
vec3 glassAt(vec2 point, float frost, vec3 view)
{
    vec2 uv = uvOf(point);
    vec3 c = mix(view, mistView(uv), clamp(rain.fog * frost, 0.0, 1.0));
    c += rain.fog * frost * rain.beads * 0.06 * beadsAt(point);
    c = mix(c, rain.fogColour.rgb, clamp(rain.haze * rain.fog * frost, 0.0, 1.0));
    c *= 1.0 - rain.dim;
    return mix(c, rain.meltColour.rgb, clamp(rain.tint, 0.0, 1.0));
}

vec4 finish(vec3 c) { return vec4(clamp(c, 0.0, 1.0) * rain.opacity, rain.opacity); }
