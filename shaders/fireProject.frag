#version 330 core
// Takes the pressure's gradient out of the flow, so that it neither gathers
// nor leaves anywhere but through the open top.
#include "wildfireCommon.glsl"

uniform sampler2D texture0; // velocity
uniform sampler2D texture1; // pressure

out vec4 velocity;

float at(ivec3 c, ivec3 size, float own)
{
    if (c.y >= size.y)
        return 0.0;
    if (any(lessThan(c, ivec3(0))) || any(greaterThanEqual(c, size)))
        return own;
    return texelFetch(texture1, fireFlat(c), 0).r;
}

void main()
{
    ivec3 size = ivec3(fireGrid());
    ivec3 c = fireCell(ivec2(gl_FragCoord.xy));
    float own = texelFetch(texture1, fireFlat(c), 0).r;
    vec3 gradient = 0.5 * vec3(at(c + ivec3(1, 0, 0), size, own) - at(c - ivec3(1, 0, 0), size, own),
        at(c + ivec3(0, 1, 0), size, own) - at(c - ivec3(0, 1, 0), size, own),
        at(c + ivec3(0, 0, 1), size, own) - at(c - ivec3(0, 0, 1), size, own));
    velocity = vec4(texelFetch(texture0, fireFlat(c), 0).xyz - gradient, 0.0);
}
