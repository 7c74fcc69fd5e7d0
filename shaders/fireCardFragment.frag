#version 330 core
// The cards into the small flames, from which the glows are made: the
// hottest heat brighter than it is drawn, so that it spills.
#include "wildfireCards.glsl"

out vec4 colour;

void main() { colour = flameColour(3.2); }
