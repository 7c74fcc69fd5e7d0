#version 330 core
// Two spreads of the light over the light grid at once: each cell takes its
// own source and a share of what its six neighbours held, thinned by the
// smoke it passes; the neighbours' first spread is worked out here, which
// costs a few reads on this small grid and saves a whole pass. Eight
// spreads a frame, carried on from frame to frame.
#include "wildfireCommon.glsl"

uniform sampler3D texture0; // light so far
uniform sampler3D texture1; // light source: rgb glow, a smoke

flat in int cellLayer;
out vec4 light;

bool inside(ivec3 c, ivec3 size) { return all(greaterThanEqual(c, ivec3(0))) && all(lessThan(c, size)); }

vec3 at(ivec3 c, ivec3 size) { return inside(c, size) ? texelFetch(texture0, c, 0).rgb : vec3(0.0); }

const ivec3 around[6] = ivec3[6](ivec3(1, 0, 0), ivec3(-1, 0, 0), ivec3(0, 1, 0), ivec3(0, -1, 0), ivec3(0, 0, 1), ivec3(0, 0, -1));

// One spread at c from the light so far.
vec3 spread(ivec3 c, ivec3 size)
{
    vec4 source = texelFetch(texture1, c, 0);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 6; ++i)
        sum += at(c + around[i], size);
    return source.rgb + FIRE_LIGHT.x * exp(-FIRE_LIGHT.y * source.a) * sum / 6.0;
}

void main()
{
    ivec3 size = ivec3(FIRE_EXTRA.yzw);
    ivec3 c = ivec3(ivec2(gl_FragCoord.xy), cellLayer);
    vec4 source = texelFetch(texture1, c, 0);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 6; ++i) {
        ivec3 n = c + around[i];
        if (inside(n, size))
            sum += spread(n, size);
    }
    light = vec4(source.rgb + FIRE_LIGHT.x * exp(-FIRE_LIGHT.y * source.a) * sum / 6.0, 1.0);
}
