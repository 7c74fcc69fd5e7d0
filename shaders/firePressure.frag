#version 330 core
// One half of a red-black pressure iteration: cells of this parity relax,
// the others are copied through (GL cannot write in place). The top is open.
// A step's first half-pass also works out how much the flow leaves each
// cell (walls count as still) and writes it for the later ones: one pass
// fewer a step.
#include "wildfireCommon.glsl"

uniform sampler2D texture0; // pressure
uniform sampler2D texture1; // divergence, when not worked out here
uniform sampler2D texture2; // velocity, on the first half-pass
uniform int parity;
uniform int first;

layout(location = 0) out vec4 pressure;
layout(location = 1) out vec4 divergence;

float at(ivec3 c, ivec3 size, float own)
{
    if (c.y >= size.y)
        return 0.0;
    if (any(lessThan(c, ivec3(0))) || any(greaterThanEqual(c, size)))
        return own;
    return texelFetch(texture0, fireFlat(c), 0).r;
}

vec3 flow(ivec3 c, ivec3 size)
{
    if (any(lessThan(c, ivec3(0))) || any(greaterThanEqual(c, size)))
        return vec3(0.0);
    return texelFetch(texture2, fireFlat(c), 0).xyz;
}

void main()
{
    ivec3 size = ivec3(fireGrid());
    ivec3 c = fireCell(ivec2(gl_FragCoord.xy));
    float leaving;
    if (first != 0) {
        leaving = 0.5
            * (flow(c + ivec3(1, 0, 0), size).x - flow(c - ivec3(1, 0, 0), size).x + flow(c + ivec3(0, 1, 0), size).y
                - flow(c - ivec3(0, 1, 0), size).y + flow(c + ivec3(0, 0, 1), size).z
                - flow(c - ivec3(0, 0, 1), size).z);
    } else {
        leaving = texelFetch(texture1, fireFlat(c), 0).r;
    }
    divergence = vec4(leaving);
    float own = texelFetch(texture0, fireFlat(c), 0).r;
    if (((c.x + c.y + c.z) & 1) != parity) {
        pressure = vec4(own);
        return;
    }
    float sum = at(c + ivec3(1, 0, 0), size, own) + at(c - ivec3(1, 0, 0), size, own)
        + at(c + ivec3(0, 1, 0), size, own) + at(c - ivec3(0, 1, 0), size, own)
        + at(c + ivec3(0, 0, 1), size, own) + at(c - ivec3(0, 0, 1), size, own);
    pressure = vec4((sum - leaving) / 6.0);
}
