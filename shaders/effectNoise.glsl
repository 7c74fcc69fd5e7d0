// Value noise and its octaves over the integer hashes.
#include "effectMaths.glsl"

float valueNoise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = p - i;
    vec2 u = f * f * (3.0 - 2.0 * f);
    ivec2 c = ivec2(i);
    float a = unitFloat(hashUint(uvec2(c)));
    float b = unitFloat(hashUint(uvec2(c + ivec2(1, 0))));
    float d = unitFloat(hashUint(uvec2(c + ivec2(0, 1))));
    float e = unitFloat(hashUint(uvec2(c + ivec2(1, 1))));
    return mix(mix(a, b, u.x), mix(d, e, u.x), u.y);
}

float valueNoise(vec3 p)
{
    vec3 i = floor(p);
    vec3 f = p - i;
    vec3 u = f * f * (3.0 - 2.0 * f);
    ivec3 c = ivec3(i);
    float n000 = unitFloat(hashUint(uvec3(c)));
    float n100 = unitFloat(hashUint(uvec3(c + ivec3(1, 0, 0))));
    float n010 = unitFloat(hashUint(uvec3(c + ivec3(0, 1, 0))));
    float n110 = unitFloat(hashUint(uvec3(c + ivec3(1, 1, 0))));
    float n001 = unitFloat(hashUint(uvec3(c + ivec3(0, 0, 1))));
    float n101 = unitFloat(hashUint(uvec3(c + ivec3(1, 0, 1))));
    float n011 = unitFloat(hashUint(uvec3(c + ivec3(0, 1, 1))));
    float n111 = unitFloat(hashUint(uvec3(c + ivec3(1, 1, 1))));
    return mix(mix(mix(n000, n100, u.x), mix(n010, n110, u.x), u.y),
        mix(mix(n001, n101, u.x), mix(n011, n111, u.x), u.y), u.z);
}

// `octaves` octaves, each twice the frequency and half the weight; 0...1.
float fbm(vec2 p, int octaves)
{
    float sum = 0.0;
    float weight = 0.5;
    float total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise(p);
        total += weight;
        p *= 2.0;
        weight *= 0.5;
    }
    return total > 0.0 ? sum / total : 0.0;
}
