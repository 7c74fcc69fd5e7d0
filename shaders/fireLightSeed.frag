#version 330 core
// The light the fire gives off, per cell of the light grid (a quarter of the
// simulation's in each direction): the glow of its hottest cells in the
// blackbody's colours, and how much smoke there is to stop it (alpha).
#include "wildfireCommon.glsl"

uniform sampler2D texture0; // state: r heat, g smoke
uniform sampler2D texture1; // blackbody

flat in int cellLayer;
out vec4 source;

void main()
{
    ivec3 size = ivec3(fireGrid());
    ivec3 base = ivec3(ivec2(gl_FragCoord.xy), cellLayer) * 4;
    vec3 glow = vec3(0.0);
    float smoke = 0.0;
    float count = 0.0;
    // Every other cell of the 4 × 4 × 4 block: the heat is smooth at that scale.
    for (int z = 0; z < 4; z += 2)
        for (int y = 0; y < 4; y += 2)
            for (int x = 0; x < 4; x += 2) {
                ivec3 c = min(base + ivec3(x, y, z) + 1, size - 1);
                vec4 state = texelFetch(texture0, fireFlat(c), 0);
                float heat = saturate(state.r);
                vec3 hot = texture(texture1, vec2(heat * (255.0 / 256.0) + 0.5 / 256.0, 0.5)).rgb;
                glow += hot * heat * heat;
                smoke += state.g;
                count += 1.0;
            }
    source = vec4(glow / count, smoke / count);
}
