#version 330 core
// The march picture blended into the history by the frame's weight.
#include "wildfireCommon.glsl"

uniform sampler2D texture0; // this frame's march
uniform sampler2D texture1; // history so far

in vec2 effectPosition;
out vec4 colour;

void main()
{
    float weight = FIRE_MARCH.w;
    colour = mix(texture(texture1, effectPosition), texture(texture0, effectPosition), weight);
}
