#version 330 core
// Marks a pixel as near a flake of the layer drawn: the layer's bit, or-ed
// into the marks target with the others.

flat in uint layerBit;
layout(location = 0) out uint mark;

void main() { mark = layerBit; }
