#version 330 core
// The drawn ripple: rings of light spreading from the island, each a bright
// crest with a faint shadow just inside it. Lengths of the rings arrive in
// points, the rest in drawable pixels; y grows downwards from the top.
// Output is premultiplied.

layout(std140) uniform Buffer0 {
    vec4 target; // width, height, notch x, notch y
    vec4 look; // pixels per point, strength, ring count, 0
    vec4 rings[3]; // the ring list: ring count radii, then as many strengths
} ripple;

out vec4 colour;

float listed(int k)
{
    return ripple.rings[k / 4][k % 4];
}

void main()
{
    vec2 p = vec2(gl_FragCoord.x, ripple.target.y - gl_FragCoord.y);
    float r = distance(p, ripple.target.zw);
    float perPoint = ripple.look.x;
    int count = int(ripple.look.z + 0.5);

    float crest = 0.0;
    float shadow = 0.0;
    for (int i = 0; i < count; ++i) {
        float s = listed(count + i);
        if (s <= 0.0)
            continue;
        float radius = listed(i) * perPoint;
        float width = (7.0 + 0.03 * listed(i)) * perPoint;
        float x = (r - radius) / width;
        crest += s * exp(-x * x);
        float y = (r - radius + 1.8 * width) / (1.4 * width);
        shadow += s * exp(-y * y);
    }
    float strength = ripple.look.y;
    float lit = clamp(0.42 * strength * crest, 0.0, 1.0);
    float dark = clamp(0.16 * strength * shadow, 0.0, 1.0) * (1.0 - lit);
    colour = vec4(vec3(0.86, 0.93, 1.0) * lit, lit + dark);
}
