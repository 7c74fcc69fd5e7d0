#version 330 core
// The cards as they are seen, into the gathered flames.
#include "wildfireCards.glsl"

out vec4 colour;

void main() { colour = flameColour(2.4); }
