// Shared helpers: clamping, the smoothstep of the effects, and integer
// hashes that give the same numbers on every GPU (no sin-based noise).

float saturate(float x) { return clamp(x, 0.0, 1.0); }

// u * u * (3 - 2u) with u clamped to 0...1.
float smoothstep01(float u)
{
    u = saturate(u);
    return u * u * (3.0 - 2.0 * u);
}

// A well-mixed 32-bit hash of one or more integers.
uint hashUint(uint x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

uint hashUint(uvec2 v) { return hashUint(v.x ^ hashUint(v.y + 0x9e3779b9u)); }
uint hashUint(uvec3 v) { return hashUint(v.x ^ hashUint(v.y ^ hashUint(v.z + 0x632be5abu))); }
uint hashUint(uvec4 v) { return hashUint(v.x ^ hashUint(v.y ^ hashUint(v.z ^ hashUint(v.w + 0x85157af5u)))); }

// 0 <= result < 1 from a hash.
float unitFloat(uint h) { return float(h >> 8) * (1.0 / 16777216.0); }
