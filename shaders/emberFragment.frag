#version 330 core
// A glowing round speck, premultiplied, added to what is there.
#include "effectMaths.glsl"

in vec2 emberCorner;
in float emberGlow;
out vec4 colour;

void main()
{
    float fall = saturate(1.0 - length(emberCorner));
    float a = fall * fall * emberGlow;
    colour = vec4(vec3(1.0, 0.5, 0.12) * a, 0.6 * a);
}
