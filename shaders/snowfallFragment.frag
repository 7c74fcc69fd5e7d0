#version 330 core
// The snowfall over the screen: the frost veil (a blurred photo of the
// screen, or a dark frost, through the veil's mask), the flakes' own soft
// darkening, the flakes' light the marks hold for this pixel (tinted blue
// the farther its flake), and the snow settling along the bottom edge.
// Premultiplied colour; on a screen without a compositor the photo itself
// is drawn where the frost is clear.
#include "snowfallCommon.glsl"

// x: 1 with a photo, 0 for the dark frost; y: 1 when the photo is drawn
// under everything (no compositor); z: 1 when the veil shows.
// frost: the frost's colour without a photo.
layout(std140) uniform Buffer4 {
    vec4 mode;
    vec4 frost;
} veil;

uniform usampler2D texture0; // the marks
uniform sampler2D texture1; // the blurred photo (rows from the top)
uniform sampler2D texture2; // the veil's mask: opacity in red
uniform sampler2D texture3; // the photo itself (rows from the top)

in vec2 effectPosition;
out vec4 colour;

vec4 over(vec4 top, vec4 under) { return top + under * (1.0 - top.a); }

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

    // The flakes.
    uint marks = texelFetch(texture0, ivec2(pixel), 0).r;
    float light = float(thermometerSteps(marks & 0xffffffu)) / float(lightSteps);
    float near = float(thermometerSteps(marks >> 24)) / float(nearSteps);
    float a = light * light;
    vec3 flakes = mix(snow.row[10].rgb, snow.row[11].rgb, 0.6 * saturate(1.0 - near));
    result = over(vec4(flakes * a, a), result);

    // Snow settling along the bottom, in a wavy bank.
    float settled = snow.row[9].x * intensity;
    float height = snow.row[0].y * snow.row[9].y;
    float x = effectPosition.x * snow.row[0].x / max(height, 1.0) * snow.row[9].z;
    float wave = 0.5 + 0.3 * sin(x * 2.3 + 1.1) + 0.2 * sin(x * 5.9 + 0.4);
    float top = height * settled * (1.0 - snow.row[9].z + 2.0 * snow.row[9].z * wave);
    float inside = 1.0 - smoothstep(0.35 * top, top + 2.0, pixel.y);
    float bank = snow.row[9].w * settled * inside;
    colour = over(vec4(vec3(0.9, 0.94, 1.0) * bank, bank), result);
}
