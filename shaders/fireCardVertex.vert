#version 330 core
// One flame card as a strip of four corners, per instance: its rectangle in
// card units (top-left origin), the two loop frames it blends, its tint and
// lean. The top leans sideways; the foot stays on the ground.
layout(std140) uniform Buffer1 {
    vec4 screen;
} cards;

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
    float x = cardRect.x + corner.x * cardRect.z + cardShade.z * corner.y * corner.y * cardRect.w * 0.35;
    float y = cardRect.y + (1.0 - corner.y) * cardRect.w;
    cardAt = vec2(cardPicture.w > 0.5 ? 1.0 - corner.x : corner.x, corner.y);
    cardFrames = ivec2(cardPicture.xy + 0.5);
    cardBlend = cardPicture.z;
    cardTint = cardShade.xy;
    gl_Position = vec4(x / cards.screen.x * 2.0 - 1.0, 1.0 - y / cards.screen.y * 2.0, 0.0, 1.0);
}
