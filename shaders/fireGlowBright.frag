#version 330 core
// The part of the small flames bright enough to glow, at half their size:
// a 2 × 2 box over them, less the level a flame's body stays under.
uniform sampler2D texture0; // small flames

in vec2 effectPosition;
out vec4 colour;

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(texture0, 0));
    vec3 sum = texture(texture0, effectPosition + vec2(-0.5, -0.5) * texel).rgb
        + texture(texture0, effectPosition + vec2(0.5, -0.5) * texel).rgb
        + texture(texture0, effectPosition + vec2(-0.5, 0.5) * texel).rgb
        + texture(texture0, effectPosition + vec2(0.5, 0.5) * texel).rgb;
    vec3 c = sum * 0.25;
    float level = max(c.r, max(c.g, c.b));
    colour = vec4(c * (max(level - 0.35, 0.0) / max(level, 1e-4)), 1.0);
}
