#version 330 core
// The fog composite's one full-screen triangle, from the vertex index alone.

out vec2 effectPosition; // 0...1 from the bottom-left corner

void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    effectPosition = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
