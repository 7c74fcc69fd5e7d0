#version 330 core
// The snowfall over the screen: the frost veil (a blurred photo of the
// screen, or a dark frost, through the veil's mask), the flakes' own soft
// darkening, the flakes of every layer the marks say are near this pixel
// (farthest first), and the snow settling along the bottom edge.
// Premultiplied colour; on a screen without a compositor the photo itself
// is drawn where the frost is clear.
#include "snowfallCommon.glsl"
#include "effectNoise.glsl"

// (layer, firstColumn, rows, columns) of every layer, nearest first.
layout(std140) uniform Buffer3 {
    ivec4 layers[10];
} grid;

// x: 1 with a photo, 0 for the dark frost; y: 1 when the photo is drawn
// under everything (no compositor); z: 1 when the veil shows.
// frost: the frost's colour without a photo.
layout(std140) uniform Buffer4 {
    vec4 mode;
    vec4 frost;
} veil;

uniform usampler2D texture0; // the marks: bit i = a flake of layer i is near
uniform sampler2D texture1; // the blurred photo (rows from the top)
uniform sampler2D texture2; // the veil's mask: opacity in red
uniform sampler2D texture3; // the photo itself (rows from the top)

in vec2 effectPosition;
out vec4 colour;

vec4 over(vec4 top, vec4 under) { return top + under * (1.0 - top.a); }

vec4 layerLight(int i, vec2 pixel)
{
    SnowLayer l = snowLayer(i);
    ivec4 record = grid.layers[i];
    int rows = max(record.z, 1);
    vec2 world = (pixel - 0.5 * snow.row[0].xy) / l.scale;
    float gx = (world.x - l.drift) / l.cell;
    int column = int(floor(gx));
    int side = fract(gx) < 0.5 ? -1 : 1;
    float down = stripTop(l) - world.y;
    vec3 tint = mix(snow.row[10].rgb, snow.row[11].rgb, 0.6 * l.f);
    vec4 light = vec4(0.0);
    for (int c = 0; c < 2; ++c) {
        int col = column + c * side;
        vec3 strip = columnStrip(l, col, rows);
        float q = mod((down - mod(strip.x, strip.y)) / l.cell, float(rows));
        int row = int(floor(q));
        int rowSide = fract(q) < 0.5 ? -1 : 1;
        for (int r = 0; r < 2; ++r) {
            int rowIndex = (row + r * rowSide + rows) % rows;
            Flake flake = snowFlake(l, col, rowIndex, strip);
            if (flake.present)
                light = over(flakeLight(flake, pixel, tint), light);
        }
    }
    return light;
}

void main()
{
    vec2 pixel = gl_FragCoord.xy;
    vec2 photoAt = vec2(effectPosition.x, 1.0 - effectPosition.y);

    // The veil.
    float mask = veil.mode.z * texture(texture2, effectPosition).r;
    vec3 frosted = veil.mode.x > 0.5 ? texture(texture1, photoAt).rgb * 0.62 + vec3(0.02, 0.025, 0.035)
                                     : veil.frost.rgb;
    vec4 result = vec4(frosted * mask, mask);
    if (veil.mode.y > 0.5)
        result = vec4(mix(texture(texture3, photoAt).rgb, frosted, mask), 1.0);

    // The flakes' own soft darkening, deepest at the edges.
    float intensity = snow.row[6].y;
    vec2 fromCentre = (effectPosition - 0.5) * 2.0;
    float edge = smoothstep01((length(fromCentre) - (1.0 - snow.row[8].w)) / max(snow.row[8].w, 1e-3));
    float dark = intensity * snow.row[8].x * snow.row[8].y * mix(snow.row[8].z, 1.0, edge);
    result = over(vec4(vec3(0.01, 0.015, 0.03) * dark, dark), result);

    // The flakes, farthest layer first.
    uint marks = texelFetch(texture0, ivec2(pixel), 0).r;
    int count = min(int(snow.row[2].y), 10);
    for (int i = count - 1; i >= 0; --i)
        if ((marks & (1u << uint(i))) != 0u)
            result = over(layerLight(i, pixel), result);

    // Snow settling along the bottom.
    float settled = snow.row[9].x * intensity;
    float height = snow.row[0].y * snow.row[9].y;
    if (settled > 0.0 && pixel.y < height * 1.4) {
        float wave = fbm(vec2(effectPosition.x * snow.row[0].x / max(height, 1.0) * snow.row[9].z * 2.0, 3.7), 3);
        float top = height * settled * (1.0 - snow.row[9].z + 2.0 * snow.row[9].z * wave);
        float inside = 1.0 - smoothstep(top - 3.0, top + 3.0, pixel.y);
        float a = snow.row[9].w * settled * inside * (0.6 + 0.4 * (1.0 - pixel.y / max(top, 1.0)));
        result = over(vec4(vec3(0.9, 0.94, 1.0) * a, a), result);
    }
    colour = result;
}
