#version 330 core
// One ember as a small quad (two triangles) where the camera sees it; an
// ember that is out falls outside the target.
#include "wildfireCommon.glsl"

layout(location = 0) in vec4 ember0; // per instance
layout(location = 1) in vec4 ember1;

out vec2 emberCorner;
out float emberGlow;

void main()
{
    vec3 grid = fireGrid();
    vec4 camera = FIRE_CAMERA;
    vec3 p = ember0.xyz;
    float depth = camera.w + p.z;
    vec2 dir = vec2((p.x - 0.5 * grid.x) / depth, (p.y - FIRE_MARCH.x) / depth);
    vec2 at = vec2((dir.x / camera.x + 1.0) * 0.5, (dir.y - camera.y) / (camera.z - camera.y));
    const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
    vec2 corner = corners[gl_VertexID];
    float pixels = 2.5 * ember1.w * (camera.w / depth) * FIRE_OUTPUT.w / 1080.0 + 1.0;
    vec2 offset = corner * pixels / FIRE_OUTPUT.zw * 2.0;
    emberCorner = corner;
    emberGlow = smoothstep01(ember0.w / 0.6) * FIRE_FADE.w;
    gl_Position = ember0.w > 0.0 ? vec4(at * 2.0 - 1.0 + offset, 0.0, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
}
