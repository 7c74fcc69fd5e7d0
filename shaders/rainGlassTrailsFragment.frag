#version 330 core
// Rain on real glass over the grid cells that hold trails alone.
#include "realrainCommon.glsl"
#include "realrainRain.glsl"

out vec4 colour;

void main() { colour = rainColour(true, false); }
