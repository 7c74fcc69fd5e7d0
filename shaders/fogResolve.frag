#version 330 core
// This frame's march blended into the fog's history: texture 0 the march,
// texture 2 the history of the last frame; written into the other history.
// Beside it, the fog laid over the photo's blur at this grid, for the
// composite: the blurred pyramid level and the fog both vary only at the
// grid's scale, so the full-size pass keeps a fetch of the sharp photo and
// one of this. Texture 4 the pyramid; rgb what the fog and blur add, a how
// much of the sharp photo still shows.
#include "fogCommon.glsl"

uniform sampler2D texture0;
uniform sampler2D texture2;
uniform sampler2D texture4;

layout(location = 0) out vec4 resolved;
layout(location = 1) out vec4 layer;

void main()
{
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 now = texelFetch(texture0, at, 0);
    vec4 before = texelFetch(texture2, at, 0);
    vec4 cloud = mix(before, now, clamp(fogHistoryBlend, 0.0, 1.0));
    resolved = cloud;

    // The photo's rows run from its top.
    vec2 uv = gl_FragCoord.xy / max(fog.rows[11].xy, vec2(1.0));
    uv.y = 1.0 - uv.y;
    float visibility = clamp(fogOutput.x, 0.0, 1.0);
    float top = max(fogOutput.w - 1.0, 0.0);
    float hidden = clamp(cloud.a * fogHiding.w, 0.0, top);
    // Clear air (alpha 0) mixes in none of the pyramid: the photo as it is.
    float blurred = smoothstep(0.0, 1.0, cloud.a * 1.5);
    vec3 blur = textureLod(texture4, uv, hidden).rgb;
    // sharp * (1 - v) + v * ((sharp * (1 - b) + blur * b) * (1 - a) + fog)
    float sharpShare = 1.0 - visibility + visibility * (1.0 - blurred) * (1.0 - cloud.a);
    layer = vec4(visibility * (blur * blurred * (1.0 - cloud.a) + cloud.rgb), sharpShare);
}
