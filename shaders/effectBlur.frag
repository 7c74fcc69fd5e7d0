#version 330 core
// One axis of a separable Gaussian blur: run once along x into a rows target,
// then along y into the destination. Drawn over effectVertex into a target
// of the destination's size; the source is sampled at the same relative spot,
// so source and destination may differ in size.
//
// Bindings follow the argument table: uniform block "BufferN" at binding
// point N, sampler "textureN" on texture unit N.

layout(std140) uniform Buffer0 {
    float sigma; // pixels of the source level
    int radius; // taps on each side
    int sourceLevel; // mip level read from the source
    int axis; // 0 along x, 1 along y
} blur;

uniform sampler2D texture0; // the source

in vec2 effectPosition;
out vec4 colour;

void main()
{
    float level = float(blur.sourceLevel);
    vec2 texel = 1.0 / vec2(textureSize(texture0, blur.sourceLevel));
    vec2 step = blur.axis == 0 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    float spread = 2.0 * max(blur.sigma, 1e-3) * max(blur.sigma, 1e-3);

    vec4 sum = textureLod(texture0, effectPosition, level);
    float weights = 1.0;
    for (int i = 1; i <= blur.radius; ++i) {
        float w = exp(-float(i * i) / spread);
        vec2 offset = step * float(i);
        sum += w * (textureLod(texture0, effectPosition + offset, level)
                      + textureLod(texture0, effectPosition - offset, level));
        weights += 2.0 * w;
    }
    colour = sum / weights;
}
