// Rain on real glass: the frame's record (std140, the CPU's RainGlassUniforms)
// and where its lists start in the rows of the frame.

layout(std140) uniform Buffer0 {
    vec4 fogColour;
    vec2 size; // points
    vec2 grid; // columns, rows
    float cell; // points
    float scale; // pixels a point
    float fog;
    float water;
    float opacity;
    float haze;
    float beads;
    float halo;
    float lensRim;
    float melt;
    float tint;
    float backdrop;
    vec4 meltColour;
    float dim;
} rain;

// Drops, trails: counts of five-row records; cellEnds, entries: 32-bit words.
layout(std140) uniform Buffer1 {
    ivec4 lists; // drops, trails, cellEnds at, entries at
} rainLists;
