#version 330 core
// One lit cell of a near streak as a quad over the part of the cell where
// the glyphs have ink: one instance per cell of the frame's list, drawn in
// the list's order (plane by plane, far to near). Everything but the ink is
// the same over the cell, so it is worked out here, once a cell.

#include "codeRainCommon.glsl"

layout(std140) uniform Buffer3 { vec4 ink; } near; // left, top, right, bottom, in the cell

uniform samplerBuffer texture5; // cells: column, row, slice, level (-1 a head, -2 a cursor)

flat out vec4 paint; // colour, then the alpha of full ink
flat out vec3 glyph; // slice, glyph level, 1 for a block cursor
out vec2 cellPosition; // in cells, y from the top

void main()
{
    vec4 c = texelFetch(texture5, gl_InstanceID);
    int glyphs = int(rain.rows[1].x);
    int slice = int(c.z);
    PlaneGPU plane = list.planes[int(rain.rows[3].x) + slice / glyphs];
    float cell = plane.grid.x;

    if (c.w >= 0.0) {
        // A tail fades from the pale head up the column.
        float b = rain.rows[2].y + (1.0 - rain.rows[2].y) * c.w;
        paint = vec4(ramp(b * plane.look.y), b * plane.look.x);
    } else {
        paint = vec4(min(rain.rows[7].rgb * rain.rows[2].x, vec3(1.0)), plane.look.x);
    }
    // The level a sampler would pick from the even slope of 64 texels a cell.
    glyph = vec3(float(slice), log2(64.0 / cell), c.w < -1.5 ? 1.0 : 0.0);

    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    cellPosition = c.xy + mix(near.ink.xy, near.ink.zw, corner);
    vec2 pixel = cellPosition * cell;
    vec2 size = rain.rows[0].xy;
    gl_Position = vec4(pixel.x / size.x * 2.0 - 1.0, 1.0 - pixel.y / size.y * 2.0, 0.0, 1.0);
}
