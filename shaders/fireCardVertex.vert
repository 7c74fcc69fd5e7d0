#version 330 core
// One flame card as a strip of four corners, per instance: its rectangle in
// card units (top-left origin), the two loop frames it blends, its tint and
// lean. The top leans sideways; the foot stays on the ground. The quad
// spans only the part of its cells that their flames cover.
layout(std140) uniform Buffer1 {
    vec4 screen;
} cards;

uniform sampler2D texture1; // each cell's covered part: left, bottom, right, top; 66 × pages

layout(location = 0) in vec4 cardRect; // left, top, width, height
layout(location = 1) in vec4 cardPicture; // current, next, blend, mirrored
layout(location = 2) in vec4 cardShade; // shade, opacity, lean, 0

out vec2 cardAt;
flat out ivec2 cardFrames;
out float cardBlend;
out vec2 cardTint;

void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)); // y up
    bool mirrored = cardPicture.w > 0.5;
    // The part either of its two frames covers; none of it when neither has any.
    ivec2 frames = ivec2(cardPicture.xy + 0.5);
    // Pages past the last read as the last, as the pages' own lookup does.
    int lastPage = textureSize(texture1, 0).y - 1;
    vec4 a = texelFetch(texture1, ivec2(frames.x % 66, clamp(frames.x / 66, 0, lastPage)), 0);
    vec4 b = texelFetch(texture1, ivec2(frames.y % 66, clamp(frames.y / 66, 0, lastPage)), 0);
    vec4 covered = vec4(min(a.xy, b.xy), max(a.zw, b.zw));
    covered.zw = max(covered.zw, covered.xy);
    // A mirrored card shows the covered part from its other side.
    vec2 across = mirrored ? vec2(1.0 - covered.z, 1.0 - covered.x) : covered.xz;
    vec2 on = vec2(mix(across.x, across.y, corner.x), mix(covered.y, covered.w, corner.y));
    // The lean grows linearly with height, so the part's quad lies on the whole card's.
    float x = cardRect.x + on.x * cardRect.z + cardShade.z * on.y * cardRect.w * 0.35;
    float y = cardRect.y + (1.0 - on.y) * cardRect.w;
    cardAt = vec2(mirrored ? 1.0 - on.x : on.x, on.y);
    cardFrames = frames;
    cardBlend = cardPicture.z;
    cardTint = cardShade.xy;
    gl_Position = vec4(x / cards.screen.x * 2.0 - 1.0, 1.0 - y / cards.screen.y * 2.0, 0.0, 1.0);
}
