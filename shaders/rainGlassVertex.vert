#version 330 core
// The still parts' one triangle over the whole target. Collapsed to nothing
// while the frame reads them from their picture (copied in before it), so no
// pixel works them out again.
#include "realrainCommon.glsl"

void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = rain.backdrop > 0.5 ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
