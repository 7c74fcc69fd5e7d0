#version 330 core
// The snowfall's marks: one small quad (a triangle strip of 4 vertices) per
// flake cell of one layer, instance = row x columns + column, covering the
// reach of the cell's flake. Cells without a flake fall outside the target.
#include "snowfallCommon.glsl"

// (layer, firstColumn, rows, columns) of the layer drawn.
layout(std140) uniform Buffer1 {
    ivec4 layer;
} current;

flat out uint layerBit;

void main()
{
    int columns = max(current.layer.w, 1);
    int rows = max(current.layer.z, 1);
    int column = current.layer.y + gl_InstanceID % columns;
    int rowIndex = gl_InstanceID / columns;
    SnowLayer l = snowLayer(current.layer.x);
    Flake flake = snowFlake(l, column, rowIndex, columnStrip(l, column, rows));
    layerBit = 1u << uint(current.layer.x);
    if (!flake.present || flake.opacity <= 0.002 || rowIndex >= rows) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec2 pixel = flake.centre + corner * (flakeReach(flake) + 1.0);
    gl_Position = vec4(pixel / snow.row[0].xy * 2.0 - 1.0, 0.0, 1.0);
}
