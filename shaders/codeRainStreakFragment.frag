#version 330 core
// A near streak's glyph in one cell, or its block cursor: premultiplied,
// blended over the main pass. Soft planes' glyphs come with their blurred
// copies already mixed in.

uniform sampler2DArray texture1; // 53 mixed glyphs a near plane

flat in vec4 paint;
flat in vec3 glyph;
in vec2 cellPosition;
out vec4 colour;

void main()
{
    // The glyph texture repeats a cell; its empty borders hide the repeat.
    float ink = textureLod(texture1, vec3(cellPosition, glyph.x), glyph.y).r;
    if (glyph.z > 0.5) {
        // A block cursor over the middle of its cell, a little see-through.
        vec2 inCell = fract(cellPosition);
        vec2 edge = step(vec2(0.2, 0.14), inCell) * step(inCell, vec2(0.8, 0.86));
        ink = 0.7 * edge.x * edge.y;
    }
    float alpha = min(ink * paint.a, 1.0);
    colour = vec4(paint.rgb * alpha, alpha);
}
