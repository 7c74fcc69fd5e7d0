#version 330 core
// One level of the photo's pyramid: the 2 x 2 mean of the level above (or of
// the photo, read linear through its sRGB format), by one bilinear fetch at
// the block's centre.

uniform sampler2D texture0;

in vec2 effectPosition;
out vec4 level;

void main() { level = vec4(texture(texture0, effectPosition).rgb, 1.0); }
