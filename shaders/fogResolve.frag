#version 330 core
// This frame's march blended into the fog's history: texture 0 the march,
// texture 2 the history of the last frame; written into the other history.
#include "fogCommon.glsl"

uniform sampler2D texture0;
uniform sampler2D texture2;

out vec4 resolved;

void main()
{
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 now = texelFetch(texture0, at, 0);
    vec4 before = texelFetch(texture2, at, 0);
    resolved = mix(before, now, clamp(fogHistoryBlend, 0.0, 1.0));
}
