#version 330 core
// One near streak as a quad over the cells of its column that it lights: one
// instance per streak slot of the plane (4 per column); an empty slot gives
// a quad of no size.

layout(std140) uniform Buffer0 { vec4 rows[10]; } rain;

struct PlaneGPU {
    vec4 grid;
    vec4 look;
    vec4 depth;
};
layout(std140) uniform Buffer2 { PlaneGPU planes[12]; } list;
layout(std140) uniform Buffer3 { int plane; } which;

uniform samplerBuffer texture4;

flat out vec4 streak; // head, length, cursor, column
out vec2 cellPosition; // in cells, y from the top

void main()
{
    PlaneGPU plane = list.planes[which.plane];
    int column = gl_InstanceID / 4;
    vec4 s = texelFetch(texture4, int(plane.grid.w) + gl_InstanceID);
    streak = vec4(s.xyz, float(column));
    float cell = plane.grid.x;
    vec2 size = rain.rows[0].xy;
    if (s.y <= 0.0) {
        gl_Position = vec4(-2.0, -2.0, 0.0, 1.0);
        cellPosition = vec2(0.0);
        return;
    }
    float top = max(floor(s.x - s.y + 1.0), 0.0);
    float bottom = min(floor(s.x) + 1.0, plane.grid.z);
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec2 cells = vec2(float(column) + corner.x, mix(top, bottom, corner.y));
    cellPosition = cells;
    vec2 pixel = cells * cell;
    gl_Position = vec4(pixel.x / size.x * 2.0 - 1.0, 1.0 - pixel.y / size.y * 2.0, 0.0, 1.0);
}
