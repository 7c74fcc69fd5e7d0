#version 330 core
// The snowfall's marks: one small quad (a triangle strip of 4 vertices) per
// flake cell of one layer, instance = row x columns + column, covering the
// reach of the cell's flake, which it hands the fragment function. Cells
// without a flake (none drawn, or thinned out) fall outside the target.
#include "snowfallCommon.glsl"

// (layer, firstColumn, rows, columns) of the layer drawn.
layout(std140) uniform Buffer1 {
    ivec4 layer;
} current;

flat out vec4 flakeShape; // centre (pixels), radius, edge width
flat out float flakeOpacity;
flat out uint nearness; // the nearness part of the mark

void main()
{
    int columns = max(current.layer.w, 1);
    int rows = max(current.layer.z, 1);
    int column = current.layer.y + gl_InstanceID % columns;
    int rowIndex = gl_InstanceID / columns;
    SnowLayer l = snowLayer(current.layer.x);
    Flake flake = snowFlake(l, column, rowIndex, columnStrip(l, column, rows));
    flakeShape = vec4(flake.centre, flake.radius, flake.soft);
    flakeOpacity = flake.opacity;
    nearness = thermometer(nearSteps - int(floor(l.f * float(nearSteps - 1) + 0.5))) << 24;
    if (!flake.present || flake.opacity <= 0.002 || rowIndex >= rows) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec2 pixel = flake.centre + corner * (flakeReach(flake) + 1.0);
    gl_Position = vec4(pixel / snow.row[0].xy * 2.0 - 1.0, 0.0, 1.0);
}
