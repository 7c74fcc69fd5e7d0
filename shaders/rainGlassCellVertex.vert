#version 330 core
// One quad per quarter of a grid cell that a drop's or trail's box overlaps
// (instance i is the i-th of them, cell × 4 + quarter), so that only those
// pixels visit the rain.
#include "realrainCommon.glsl"

uniform usamplerBuffer texture5;

flat out int glassCell;

void main()
{
    int quarter = int(texelFetch(texture5, rainLists.cells.x + gl_InstanceID).r);
    int cell = quarter >> 2;
    int columns = max(int(rain.grid.x), 1);
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 at = vec2(float(cell % columns), float(cell / columns)) + 0.5 * vec2(float(quarter & 1), float((quarter >> 1) & 1));
    vec2 point = min((at + 0.5 * corner) * rain.cell, rain.size);
    glassCell = cell;
    gl_Position = vec4(point.x / rain.size.x * 2.0 - 1.0, 1.0 - point.y / rain.size.y * 2.0, 0.0, 1.0);
}
