#version 330 core
// Fireflies: up to 16 glows over a clear screen. Each glow is a warm core
// with a green halo; soft (near) flies spread wider and dimmer.

layout(std140) uniform Buffer0 { vec4 rows[4]; } flies;

struct FireflyGlow {
    vec4 place; // x, y, radius in drawable pixels, brightness
    vec4 shape; // softness
};
layout(std140) uniform Buffer1 { FireflyGlow glows[16]; } list;

in vec2 effectPosition;
out vec4 colour;

void main()
{
    vec2 pixel = vec2(effectPosition.x, 1.0 - effectPosition.y) * flies.rows[0].xy;
    int count = int(flies.rows[1].x);
    vec3 light = vec3(0.0);
    float cover = 0.0;
    for (int i = 0; i < count; ++i) {
        vec4 place = list.glows[i].place;
        float soft = list.glows[i].shape.x;
        float r = max(place.z, 0.5);
        vec2 d = (pixel - place.xy) / r;
        float q = dot(d, d);
        float core = exp(-q * mix(9.0, 4.0, soft));
        float halo = exp(-q * mix(1.6, 0.9, soft)) * mix(0.45, 0.3, soft);
        vec3 c = flies.rows[2].rgb * core + flies.rows[3].rgb * halo;
        float a = (core + halo) * place.w;
        light += c * place.w;
        cover += a;
    }
    float alpha = min(cover, 1.0);
    colour = vec4(min(light, vec3(alpha)), alpha);
}
