#version 330 core
// Sends each triangle to its layer, so one draw fills a whole 3D target.
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

flat in int vertexLayer[];
flat out int cellLayer;

void main()
{
    for (int i = 0; i < 3; ++i) {
        gl_Layer = vertexLayer[0];
        cellLayer = vertexLayer[0];
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
