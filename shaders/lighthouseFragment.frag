#version 330 core
// The lighthouse: a lamp at the island, two beams reaching out from it, a
// warm haze about the lamp and a glare when a beam swings at the viewer.
// Every length is in drawable pixels; y grows downwards from the top.
// Output is premultiplied light: as opaque as it is bright.

layout(std140) uniform Buffer0 {
    vec4 target; // width, height, headroom, 0
    vec4 lamp; // x, y, intensity, 0
    vec4 beams[2]; // direction x, y, length, gain
    vec4 haze; // beam spread per pixel out, beam width at the lamp, haze radius, haze share
    vec4 glare; // glare, core radius, halo radius, 0
    vec4 beamColour;
    vec4 hazeColour;
} light;

out vec4 colour;

// One beam's light at `d` from the lamp: a cone that widens as it goes and
// dies out at its length.
float beam(vec4 b, vec2 d)
{
    float along = dot(d, b.xy);
    if (along <= 0.0 || b.z <= 1.0)
        return 0.0;
    float across = abs(d.x * b.y - d.y * b.x);
    float width = light.haze.y + along * light.haze.x;
    float q = across / width;
    float cone = exp(-2.0 * q * q) + 0.2 * exp(-0.25 * q * q);
    float left = 1.0 - clamp(along / b.z, 0.0, 1.0);
    return b.w * cone * left * (2.0 - left);
}

float gauss(float r, float radius)
{
    float q = r / max(radius, 1.0);
    return exp(-q * q);
}

void main()
{
    vec2 p = vec2(gl_FragCoord.x, light.target.y - gl_FragCoord.y);
    vec2 d = p - light.lamp.xy;
    float r = length(d);

    vec3 sum = light.beamColour.rgb * (beam(light.beams[0], d) + beam(light.beams[1], d));
    // The haze glows with the beams that light it.
    float lit = 0.5 + 0.5 * max(light.beams[0].w, light.beams[1].w);
    sum += light.hazeColour.rgb * (light.haze.w * lit * gauss(r, 0.6 * light.haze.z));
    float g = light.glare.x;
    sum += light.beamColour.rgb * (g * (gauss(r, light.glare.y) + 0.3 * gauss(r, light.glare.z)));
    // The lamp itself always burns.
    sum += light.beamColour.rgb * gauss(r, 1.5 * light.haze.y);
    sum *= light.lamp.z;

    float a = clamp(max(sum.r, max(sum.g, sum.b)), 0.0, 1.0);
    colour = vec4(min(sum, vec3(a * max(light.target.z, 1.0))), a);
}
