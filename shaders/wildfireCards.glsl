// What the flame cards share: the screen in card units and the colour of a
// painted flame's heat.
layout(std140) uniform Buffer1 {
    vec4 screen; // width and height in card units (982 high), 0, 0
} cards;

uniform sampler2DArray texture0; // pages: heat, cover; 11 × 6 cells of one loop each
uniform sampler2D texture2; // blackbody, 1000 K ... 1800 K

in vec2 cardAt; // inside the cell, 0...1, y up from the ground
flat in ivec2 cardFrames; // current, next
in float cardBlend;
in vec2 cardTint; // shade, opacity

// Heat and cover of one loop frame at `at` inside its cell.
vec2 flameCell(int frame, vec2 at)
{
    int index = frame % 66;
    vec2 origin = vec2(float(index % 11), float(index / 11));
    // Page rows run from the top; the flame stands on its cell's bottom edge.
    // Kept half a texel inside the cell, so that filtering never picks up
    // the foot of the flame in the cell next to it.
    vec2 cell = vec2(textureSize(texture0, 0).xy) / vec2(11.0, 6.0);
    vec2 inside = clamp(vec2(at.x, 1.0 - at.y) * cell, vec2(0.5), cell - 0.5);
    vec2 uv = (origin * cell + inside) / (cell * vec2(11.0, 6.0));
    return texture(texture0, vec3(uv, float(frame / 66))).rg;
}

// Premultiplied linear colour of this pixel of the card; `gain` lifts the
// hottest heat above 1 for the glow.
vec4 flameColour(float gain)
{
    vec2 a = flameCell(cardFrames.x, cardAt);
    vec2 b = flameCell(cardFrames.y, cardAt);
    vec2 hc = mix(a, b, cardBlend);
    float heat = hc.r;
    float cover = hc.g * cardTint.y;
    // Most of a card is clear around its flame: nothing to blend there.
    if (cover < 1.0 / 512.0)
        discard;
    vec3 hot = texture(texture2, vec2(heat * (255.0 / 256.0) + 0.5 / 256.0, 0.5)).rgb;
    vec3 lit = hot * (0.35 + gain * heat * heat) * cardTint.x;
    return vec4(lit * cover, cover);
}
