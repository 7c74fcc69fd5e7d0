#version 330 core
// Rain on real glass's still parts: the screen's photo seen through a misted
// window, hazed, dimmed and toned by the cover. Drawn over the whole target,
// and into the picture of the still parts. Premultiplied output.
#include "realrainCommon.glsl"

out vec4 colour;

void main()
{
    vec2 p = glassPointOf(gl_FragCoord);
    colour = finish(glassAt(p, 1.0, clearView(uvOf(p), 0.0)));
}
