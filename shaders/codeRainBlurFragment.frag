#version 330 core
// One axis of the separable Gaussian blur of code rain's far and middle
// pictures at once: run along x into the two rows targets, then along y into
// one target that holds the blurred middle picture composed over the blurred
// far one. Taps fall on texel centres, and a tap past an edge repeats the
// edge texel, as a clamped linear sample there would.

struct Blur {
    float sigma; // pixels
    int radius; // taps on each side
    int sourceLevel; // always 0 here
    int axis; // 0 along x, 1 along y
};
layout(std140) uniform Buffer0 { Blur blur; } farBlur;
layout(std140) uniform Buffer1 { Blur blur; } middleBlur;

uniform sampler2D texture0; // far source
uniform sampler2D texture1; // middle source

layout(location = 0) out vec4 farColour; // or, along y, both composed
layout(location = 1) out vec4 middleColour;

vec4 blurred(sampler2D source, Blur b)
{
    ivec2 size = textureSize(source, 0);
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 step = b.axis == 0 ? ivec2(1, 0) : ivec2(0, 1);
    float sigma = max(b.sigma, 1e-3);
    // exp(-i² / 2σ²) by steps: each tap's weight is the last one's times
    // g^(2i - 1), with g = exp(-1 / 2σ²).
    float g = exp(-1.0 / (2.0 * sigma * sigma));
    float g2 = g * g;
    float ratio = g;
    float w = 1.0;
    vec4 sum = texelFetch(source, at, 0);
    float weights = 1.0;
    for (int i = 1; i <= b.radius; ++i) {
        w *= ratio;
        ratio *= g2;
        ivec2 offset = step * i;
        sum += w * (texelFetch(source, min(at + offset, size - 1), 0) + texelFetch(source, max(at - offset, 0), 0));
        weights += 2.0 * w;
    }
    return sum / weights;
}

void main()
{
    vec4 far = blurred(texture0, farBlur.blur);
    vec4 middle = blurred(texture1, middleBlur.blur);
    bool rows = farBlur.blur.axis == 0;
    farColour = rows ? far : middle + (1.0 - middle.a) * far;
    middleColour = rows ? middle : vec4(0.0);
}
