#version 330 core
// One spread of the light over the light grid: each cell takes its own
// source and a share of what its six neighbours held, thinned by the smoke it
// passes. Eight a frame, carried on from frame to frame.
#include "wildfireCommon.glsl"

uniform sampler3D texture0; // light so far
uniform sampler3D texture1; // light source: rgb glow, a smoke

flat in int cellLayer;
out vec4 light;

vec3 at(ivec3 c, ivec3 size)
{
    if (any(lessThan(c, ivec3(0))) || any(greaterThanEqual(c, size)))
        return vec3(0.0);
    return texelFetch(texture0, c, 0).rgb;
}

void main()
{
    ivec3 size = ivec3(FIRE_EXTRA.yzw);
    ivec3 c = ivec3(ivec2(gl_FragCoord.xy), cellLayer);
    vec4 source = texelFetch(texture1, c, 0);
    vec3 around = at(c + ivec3(1, 0, 0), size) + at(c - ivec3(1, 0, 0), size) + at(c + ivec3(0, 1, 0), size)
        + at(c - ivec3(0, 1, 0), size) + at(c + ivec3(0, 0, 1), size) + at(c - ivec3(0, 0, 1), size);
    float through = exp(-FIRE_LIGHT.y * source.a);
    light = vec4(source.rgb + FIRE_LIGHT.x * through * around / 6.0, 1.0);
}
