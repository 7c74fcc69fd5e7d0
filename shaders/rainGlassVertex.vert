#version 330 core
// One triangle over the whole target; `glassPoint` runs in points from the
// screen's top-left corner, as the drops and trails do.
#include "realrainCommon.glsl"

out vec2 glassPoint;

void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    glassPoint = vec2(corner.x, 1.0 - corner.y) * rain.size;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
