#version 330 core
// The real ripple's one full-screen triangle; `ripplePoint` runs in points
// from the overlay's top-left corner, as the record's origin does.

layout(std140) uniform Buffer0 {
    vec2 size;
    vec2 origin;
    float time;
    float amplitude;
    float strength;
    float waveSize;
    float reach;
    float fade;
    float melt;
    float tint;
    vec4 meltColour;
} ripple;

out vec2 ripplePoint;

void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    ripplePoint = vec2(corner.x, 1.0 - corner.y) * ripple.size;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
