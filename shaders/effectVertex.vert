#version 330 core
// One triangle that covers the whole target, from the vertex index alone (no
// vertex buffer): corners (0, 0), (2, 0) and (0, 2) in target units.

// Position across the target, 0...1 from the bottom-left corner.
out vec2 effectPosition;

void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    effectPosition = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
