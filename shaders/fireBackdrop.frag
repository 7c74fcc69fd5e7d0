#version 330 core
// A still of the screen under the fire, for a screen without a compositor,
// where clear pixels would show black. Stored as it was shot, opaque.
uniform sampler2D texture6; // the still, rows from the top

in vec2 effectPosition;
out vec4 colour;

void main() { colour = vec4(texture(texture6, vec2(effectPosition.x, 1.0 - effectPosition.y)).rgb, 1.0); }
