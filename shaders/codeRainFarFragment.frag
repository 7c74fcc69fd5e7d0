#version 330 core
// Code rain's far and middle planes into their two half-size pictures in one
// pass: for each plane of a picture, far to near, the glyph cell under the
// pixel is lit by the streaks of its column and composed over the planes
// behind it. Premultiplied colour out; the pictures are blurred afterwards.

// The frame's record here is the far picture's.
#include "effectMaths.glsl"
#include "codeRainCommon.glsl"

uniform sampler2DArray texture0; // the glyphs: 53 sharp slices, then 53 soft ones
// Each cell's level, a plane's by rows: 0 dark, else 1 + level x 65534
// (unsigned 16-bit).
uniform samplerBuffer texture4;

in vec2 effectPosition;
layout(location = 0) out vec4 farColour;
layout(location = 1) out vec4 middleColour;

// The glyph of a cell: most cells keep theirs for a while, a few (row 1 z)
// change row 1 y times a second.
float glyphOf(int plane, int column, int row, float time)
{
    uint cell = hashUint(uint(plane) * 0x9e3779b9u ^ hashUint(uint(column) * 0x85ebca6bu ^ uint(row) * 0xc2b2ae35u));
    float quick = float(cell & 0xffffu) / 65535.0 < rain.rows[1].z ? 1.0 : 0.08;
    uint epoch = uint(floor(time * rain.rows[1].y * quick + float(cell >> 24) / 16.0));
    // The top 16 bits scaled to the glyph count: a multiply where a modulo
    // would be a division per lane.
    return float((hashUint(cell ^ epoch * 0x27d4eb2du) >> 16) * uint(rain.rows[1].x) >> 16);
}

// Plane p at the pixel (drawable pixels, y from the top), premultiplied.
vec4 planeColour(int p, vec2 pixel, float time)
{
    PlaneGPU plane = list.planes[p];
    float cell = plane.grid.x;
    vec2 at = pixel / cell;
    int column = int(at.x);
    int row = int(at.y);
    if (column >= int(plane.grid.y) || row >= int(plane.grid.z))
        return vec4(0.0);
    float lit = texelFetch(texture4, int(plane.depth.z) + row * int(plane.grid.y) + column).r * 65535.0;
    if (lit < 0.5)
        return vec4(0.0);
    float level = (lit - 1.0) / 65534.0;
    float glyph = glyphOf(p, column, row, time);
    // Far glyphs are a few pixels across and blurred afterwards: the
    // nearest texel of the fitting level is enough.
    int mip = int(plane.depth.w);
    int size = 64 >> mip;
    float ink = texelFetch(texture0, ivec3(ivec2(fract(at) * float(size)), int(glyph)), mip).r;
    float b = rain.rows[2].y + (1.0 - rain.rows[2].y) * level;
    float alpha = ink * b * plane.look.x;
    return vec4(ramp(b * plane.look.y) * alpha, alpha);
}

vec4 picture(int first, int end, vec2 pixel, float time)
{
    vec4 sum = vec4(0.0);
    for (int p = first; p < end; ++p) {
        vec4 c = planeColour(p, pixel, time);
        sum = c + (1.0 - c.a) * sum;
    }
    return sum;
}

void main()
{
    // The picture's pixel in drawable pixels, y from the top.
    vec2 scale = rain.rows[9].zw;
    vec2 pixel = vec2(effectPosition.x, 1.0 - effectPosition.y) * rain.rows[9].xy * scale;
    float time = rain.rows[1].w;
    // The model's bands are fixed: far planes 0 to 3, middle 4 and 5 (rows 3
    // of the two records). Written as constants, the loops unroll and every
    // plane's record is read once for the whole block of pixels instead of
    // once a pixel.
    farColour = picture(0, 4, pixel, time);
    middleColour = picture(4, 6, pixel, time);
}
