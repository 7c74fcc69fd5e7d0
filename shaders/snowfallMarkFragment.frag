#version 330 core
// One flake's light at a pixel as a mark (see snowfallCommon.glsl), or-ed
// into the marks target with every other flake's. Dithered, so that the 24
// steps show no rings.
#include "snowfallCommon.glsl"

flat in vec4 flakeShape;
flat in float flakeOpacity;
flat in uint nearness;
layout(location = 0) out uint mark;

void main()
{
    Flake flake;
    flake.present = true;
    flake.centre = flakeShape.xy;
    flake.radius = flakeShape.z;
    flake.soft = flakeShape.w;
    flake.opacity = flakeOpacity;
    float a = flakeLight(flake, gl_FragCoord.xy, vec3(1.0)).a;
    float dither = unitFloat(hashUint(uvec2(gl_FragCoord.xy))) - 0.5;
    int steps = int(floor(sqrt(saturate(a)) * float(lightSteps) + 0.5 + dither));
    if (steps <= 0)
        discard;
    mark = thermometer(min(steps, lightSteps)) | nearness;
}
