// What the snowfall's marks and its screen pass share: the frame record, the
// thinning turns, where each flake of a layer's cell grid is, and how a
// pixel's mark holds the light that reaches it.
//
// The flakes of a layer live on a grid of square cells at the layer's depth
// (world units; the camera looks down -z with the screen's focal length).
// Each column of cells is a strip that falls at its own speed and wraps
// after `rows` cells, well off screen; every wrap is a new generation with
// new flakes. Columns move with the layer's share of the wind's drift.
//
// A mark is or-ed together from every flake that reaches the pixel, so
// each part is a thermometer code (n low bits set), whose "or" keeps the
// largest: bits 0-23 the flake light's square root in 24 steps, bits 24-31
// how near the nearest such flake is, in 8 steps.
#include "effectMaths.glsl"

layout(std140) uniform Buffer0 {
    vec4 row[12];
} snow;

// (count, 0), then (time, share) of each turn, in the flakes' time.
layout(std140) uniform Buffer2 {
    vec4 pairs[17];
} turns;

float turnFloat(int i) { return turns.pairs[i / 4][i % 4]; }

// The share of flakes that come in at `time`: linear between turns, held
// before the first and after the last.
float shareAt(float time)
{
    int count = min(int(turns.pairs[0].x), 32);
    if (count == 0)
        return 1.0;
    float firstTime = turnFloat(2);
    if (time <= firstTime)
        return turnFloat(3);
    for (int k = 1; k < count; ++k) {
        float t1 = turnFloat(2 + 2 * k);
        if (time < t1) {
            float t0 = turnFloat(2 * k);
            float s0 = turnFloat(2 * k + 1);
            float s1 = turnFloat(3 + 2 * k);
            return t1 > t0 ? mix(s0, s1, (time - t0) / (t1 - t0)) : s1;
        }
    }
    return turnFloat(1 + 2 * count);
}

struct SnowLayer {
    int index;
    float f; // 0 nearest ... 1 farthest
    float depth;
    float cell;
    float margin;
    float drift; // world units the wind moved this layer's columns
    float scale; // pixels per world unit
    float opacity; // of its brightest flake: far layers are dimmer
};

SnowLayer snowLayer(int i)
{
    int count = int(snow.row[2].y);
    SnowLayer l;
    l.index = i;
    l.f = count < 2 ? 0.0 : float(i) / float(count - 1);
    l.depth = snow.row[2].z * pow(snow.row[2].w / snow.row[2].z, l.f);
    l.cell = max(l.depth / snow.row[3].w, 1.0) * snow.row[3].x;
    l.margin = (0.5 * l.f + 0.5) * 1.5 * snow.row[3].z;
    l.drift = (0.85 + 0.3 * l.f) * snow.row[1].x;
    l.scale = snow.row[2].x / l.depth;
    l.opacity = snow.row[6].y
        * min(1.0, snow.row[7].x + 2.5 * snow.row[7].y * exp(-(l.depth - snow.row[2].z) / snow.row[7].z));
    return l;
}

struct Flake {
    bool present;
    vec2 centre; // drawable pixels from the bottom-left
    float radius; // pixels
    float opacity;
    float soft; // edge width, pixels
};

// The falling strip of one column: how far it has fallen (world units, not
// wrapped), its length and its speed factor.
vec3 columnStrip(SnowLayer l, int column, int rows)
{
    uint key = uint(column) * 2u + uint(l.index) * 7919u;
    float speed = mix(snow.row[5].z, snow.row[5].w, unitFloat(hashUint(uvec2(key, 1u))));
    float period = float(rows) * l.cell;
    float phase = unitFloat(hashUint(uvec2(key, 2u))) * period;
    return vec3(speed * snow.row[1].y * snow.row[6].x + phase, period, speed);
}

// World units from the top of the layer's view down to where a strip's
// cells begin to fall.
float stripTop(SnowLayer l) { return 0.5 * snow.row[0].y / l.scale + l.margin + l.cell; }

// The flake of cell (column, row) of a layer now.
Flake snowFlake(SnowLayer l, int column, int rowIndex, vec3 strip)
{
    float h = snow.row[6].x;
    float period = strip.y;
    // Fallen since the strip's origin; each whole period is a generation.
    float z = float(rowIndex) * l.cell + strip.x;
    float generation = floor(z / period);
    float along = z - generation * period;

    uint h0 = hashUint(uvec4(uint(l.index), uint(column), uint(rowIndex), uint(int(generation))));
    uint h1 = hashUint(h0 + 1u);
    uint h2 = hashUint(h0 + 2u);
    uint h3 = hashUint(h0 + 3u);
    uint h4 = hashUint(h0 + 4u);

    // The share that held when this generation's flake came in at the top.
    float fall = strip.z * snow.row[1].y;
    float born = fall > 1e-5 ? h - along / fall : -1e9;

    Flake flake;
    flake.present = unitFloat(h0) < snow.row[6].z * shareAt(born);

    float swayShare = snow.row[3].y * (0.4 + 0.6 * unitFloat(h3));
    float swayPeriod = snow.row[5].x * (0.6 + 0.8 * unitFloat(h4));
    float sway = swayShare * l.cell * sin(6.2831853 * (h / swayPeriod + unitFloat(h3 ^ 0x5bd1e995u)));
    float x = (float(column) + unitFloat(h1)) * l.cell + l.drift + sway;
    float y = stripTop(l) - along - unitFloat(h2) * l.cell;
    flake.centre = vec2(x, y) * l.scale + 0.5 * snow.row[0].xy;

    float size = unitFloat(h4 ^ 0x27d4eb2du);
    // Near flakes are drawn larger than their distance alone makes them, as
    // out of focus.
    float nearer = 1.0 - l.f;
    float radius = mix(snow.row[4].x, snow.row[4].z, size * size) * (1.0 + 0.8 * nearer * nearer) * l.scale;
    float opacity = l.opacity * (0.55 + 0.45 * unitFloat(h1 ^ 0x165667b1u));
    // Flakes under a pixel keep their light and lose their size.
    const float smallest = 0.7;
    if (radius < smallest) {
        opacity *= (radius / smallest) * (radius / smallest);
        radius = smallest;
    }
    flake.radius = min(radius, snow.row[5].y);
    flake.soft = max(max(1.0, snow.row[4].y * l.scale * 0.5), 0.7 * flake.radius * nearer * nearer);
    flake.opacity = opacity;
    return flake;
}

const int lightSteps = 24;
const int nearSteps = 8;

uint thermometer(int steps) { return steps <= 0 ? 0u : (steps >= 32 ? 0xffffffffu : (1u << uint(steps)) - 1u); }
// How many low bits of a thermometer code are set (exact up to 24).
int thermometerSteps(uint code) { return int(log2(float(code) + 1.0) + 0.5); }

// A flake's faint glow reaches this many radii from its centre.
const float glowRadii = 1.6;

// How far a flake's light reaches from its centre, in pixels.
float flakeReach(Flake flake) { return glowRadii * flake.radius + flake.soft; }

// Premultiplied light of a flake at a pixel.
vec4 flakeLight(Flake flake, vec2 pixel, vec3 colour)
{
    float d = length(pixel - flake.centre);
    float core = 1.0 - smoothstep(flake.radius - 0.5 * flake.soft, flake.radius + 0.5 * flake.soft, d);
    float halo = 1.0 - smoothstep01(d / (glowRadii * flake.radius));
    float glow = snow.row[7].w * halo * halo;
    float a = flake.opacity * (core + (1.0 - core) * glow);
    return vec4(colour * a, a);
}
