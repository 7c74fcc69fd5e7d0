#version 330 core
// How much the flow leaves each cell; walls count as still.
#include "wildfireCommon.glsl"

uniform sampler2D texture0; // velocity

out vec4 divergence;

vec3 at(ivec3 c, ivec3 size)
{
    if (any(lessThan(c, ivec3(0))) || any(greaterThanEqual(c, size)))
        return vec3(0.0);
    return texelFetch(texture0, fireFlat(c), 0).xyz;
}

void main()
{
    ivec3 size = ivec3(fireGrid());
    ivec3 c = fireCell(ivec2(gl_FragCoord.xy));
    float d = at(c + ivec3(1, 0, 0), size).x - at(c - ivec3(1, 0, 0), size).x
        + at(c + ivec3(0, 1, 0), size).y - at(c - ivec3(0, 1, 0), size).y
        + at(c + ivec3(0, 0, 1), size).z - at(c - ivec3(0, 0, 1), size).z;
    divergence = vec4(0.5 * d);
}
