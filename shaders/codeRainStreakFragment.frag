#version 330 core
// A near streak's glyphs: the tail fades from its pale head up the column;
// soft planes show glyphs with the blurred copies mixed in at their
// softness. Premultiplied, blended over.

layout(std140) uniform Buffer0 { vec4 rows[10]; } rain;

struct PlaneGPU {
    vec4 grid;
    vec4 look;
    vec4 depth;
};
layout(std140) uniform Buffer2 { PlaneGPU planes[12]; } list;
layout(std140) uniform Buffer3 { int plane; } which;

uniform sampler2DArray texture1; // 53 mixed glyphs a near plane, from row 3 x on

flat in vec4 streak;
in vec2 cellPosition;
out vec4 colour;

uint hash(uint x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

vec3 ramp(float b)
{
    float middle = rain.rows[2].z;
    if (b < middle)
        return mix(rain.rows[4].rgb, rain.rows[5].rgb, b / middle);
    return mix(rain.rows[5].rgb, rain.rows[6].rgb, (b - middle) / (1.0 - middle));
}

float glyphOf(int plane, int column, int row, float time)
{
    uint cell = hash(uint(plane) * 0x9e3779b9u ^ hash(uint(column) * 0x85ebca6bu ^ uint(row) * 0xc2b2ae35u));
    float quick = float(cell & 0xffffu) / 65535.0 < rain.rows[1].z ? 1.0 : 0.08;
    uint epoch = uint(floor(time * rain.rows[1].y * quick + float(cell >> 24) / 16.0));
    // The top 16 bits scaled to the glyph count: a multiply where a modulo
    // would be a division per lane.
    return float((hash(cell ^ epoch * 0x27d4eb2du) >> 16) * uint(rain.rows[1].x) >> 16);
}

void main()
{
    PlaneGPU plane = list.planes[which.plane];
    int row = int(floor(cellPosition.y));
    float d = streak.x - float(row);
    if (d < 0.0 || d >= streak.y)
        discard;
    vec2 inCell = fract(cellPosition);
    float time = rain.rows[1].w;
    bool head = d < 1.0 && plane.look.w > 0.5;
    // Heads change their glyph quickly, as if still being typed.
    float glyph = glyphOf(which.plane, int(streak.w), row, head ? time * 6.0 : time);
    // Sampled at the cell position itself, the glyph texture repeating:
    // its level follows from the position's even slope (64 texels a cell),
    // worked out once for a block of pixels rather than pixel by pixel, and
    // the glyphs' empty borders make the repeat invisible.
    float slice = glyph + rain.rows[1].x * float(which.plane - int(rain.rows[3].x));
    float ink = texture(texture1, vec3(cellPosition, slice)).r;
    float level = 1.0 - d / streak.y;
    float b = rain.rows[2].y + (1.0 - rain.rows[2].y) * level;
    vec3 tint = ramp(b * plane.look.y);
    float alpha = ink * b * plane.look.x;
    if (head) {
        if (streak.z > 0.5) {
            // A block cursor over the middle of its cell, a little see-through.
            vec2 edge = step(vec2(0.2, 0.14), inCell) * step(inCell, vec2(0.8, 0.86));
            ink = 0.7 * edge.x * edge.y;
        }
        alpha = min(ink * plane.look.x, 1.0);
        tint = min(rain.rows[7].rgb * rain.rows[2].x, vec3(1.0));
    }
    colour = vec4(tint * alpha, alpha);
}
