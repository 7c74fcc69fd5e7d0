// What code rain's far pictures and near streaks share: the frame's record,
// the planes' list and the green ramp of the glyphs.

layout(std140) uniform Buffer0 { vec4 rows[10]; } rain;

struct PlaneGPU {
    vec4 grid; // cell in drawable pixels, columns, rows, first slot
    vec4 look; // brightness, colour strength, softness, heads
    vec4 depth; // index, depth, its cells' first level, glyph level (far and middle planes)
};
layout(std140) uniform Buffer2 { PlaneGPU planes[12]; } list;

// The colour of a brightness level: low to middle to high, split at row 2 z.
vec3 ramp(float b)
{
    float middle = rain.rows[2].z;
    if (b < middle)
        return mix(rain.rows[4].rgb, rain.rows[5].rgb, b / middle);
    return mix(rain.rows[5].rgb, rain.rows[6].rgb, (b - middle) / (1.0 - middle));
}
