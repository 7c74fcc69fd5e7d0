#version 330 core
// One half of a red-black pressure iteration: cells of this parity relax,
// the others are copied through (GL cannot write in place). The top is open.
#include "wildfireCommon.glsl"

uniform sampler2D texture0; // pressure
uniform sampler2D texture1; // divergence
uniform int parity;

out vec4 pressure;

float at(ivec3 c, ivec3 size, float own)
{
    if (c.y >= size.y)
        return 0.0;
    if (any(lessThan(c, ivec3(0))) || any(greaterThanEqual(c, size)))
        return own;
    return texelFetch(texture0, fireFlat(c), 0).r;
}

void main()
{
    ivec3 size = ivec3(fireGrid());
    ivec3 c = fireCell(ivec2(gl_FragCoord.xy));
    float own = texelFetch(texture0, fireFlat(c), 0).r;
    if (((c.x + c.y + c.z) & 1) != parity) {
        pressure = vec4(own);
        return;
    }
    float sum = at(c + ivec3(1, 0, 0), size, own) + at(c - ivec3(1, 0, 0), size, own)
        + at(c + ivec3(0, 1, 0), size, own) + at(c - ivec3(0, 1, 0), size, own)
        + at(c + ivec3(0, 0, 1), size, own) + at(c - ivec3(0, 0, 1), size, own);
    pressure = vec4((sum - texelFetch(texture1, fireFlat(c), 0).r) / 6.0);
}
