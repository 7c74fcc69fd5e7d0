#version 330 core
// One red-black pressure iteration in one pass (GL cannot write in place,
// and on a software rasteriser a pass costs far more than its fetches): red
// cells relax from the black ones; a black cell relaxes from its red
// neighbours as they are after that, worked out here again. The same numbers
// as two half-passes. The sides are closed, the top is open.
#include "wildfireCommon.glsl"

uniform sampler3D texture0; // pressure
uniform sampler3D texture1; // divergence

flat in int cellLayer;
out vec4 pressure;

float before(ivec3 c) { return texelFetch(texture0, c, 0).r; }

bool outside(ivec3 c, ivec3 size) { return any(lessThan(c, ivec3(0))) || any(greaterThanEqual(c, size)); }

// A neighbour as the relaxing cell sees it: 0 above the top, the cell's own
// value past a side.
float beforeAt(ivec3 c, ivec3 size, float own)
{
    if (c.y >= size.y)
        return 0.0;
    return outside(c, size) ? own : before(c);
}

// A red cell after its half of the iteration.
float redAfter(ivec3 c, ivec3 size)
{
    float own = before(c);
    float sum = beforeAt(c + ivec3(1, 0, 0), size, own) + beforeAt(c - ivec3(1, 0, 0), size, own)
        + beforeAt(c + ivec3(0, 1, 0), size, own) + beforeAt(c - ivec3(0, 1, 0), size, own)
        + beforeAt(c + ivec3(0, 0, 1), size, own) + beforeAt(c - ivec3(0, 0, 1), size, own);
    return (sum - texelFetch(texture1, c, 0).r) / 6.0;
}

float redAt(ivec3 c, ivec3 size, float own)
{
    if (c.y >= size.y)
        return 0.0;
    return outside(c, size) ? own : redAfter(c, size);
}

void main()
{
    ivec3 size = ivec3(fireGrid());
    ivec3 c = ivec3(ivec2(gl_FragCoord.xy), cellLayer);
    if (((c.x + c.y + c.z) & 1) == 0) {
        pressure = vec4(redAfter(c, size));
        return;
    }
    float own = before(c);
    float sum = redAt(c + ivec3(1, 0, 0), size, own) + redAt(c - ivec3(1, 0, 0), size, own)
        + redAt(c + ivec3(0, 1, 0), size, own) + redAt(c - ivec3(0, 1, 0), size, own)
        + redAt(c + ivec3(0, 0, 1), size, own) + redAt(c - ivec3(0, 0, 1), size, own);
    pressure = vec4((sum - texelFetch(texture1, c, 0).r) / 6.0);
}
