#version 330 core
// One full-screen triangle per layer of a 3D target: the instance is the layer.
flat out int vertexLayer;

void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vertexLayer = gl_InstanceID;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
