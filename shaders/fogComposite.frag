#version 330 core
// The fog upscaled over the screen's photo: the photo blurs behind denser
// fog (deeper levels of its pyramid), the whole fog fades with the
// visibility, and the cover's look tints the result. Texture 0 over a photo
// the resolve's layer (the fog over the blur, and the sharp photo's share;
// see fogResolve), without one the history (premultiplied, linear); 1 the
// photo (rows from its top, read linear), 2 the pyramid. Writes the 8-bit
// window: sRGB, clamped, premultiplied.
//
// Built three ways, since a software rasteriser runs both sides of every
// branch: FOG_PHOTO 0 draws the fog alone, FOG_MELT 0 leaves out the cover's
// blur (its fetch of the deepest level). Both on by default.
#ifndef FOG_PHOTO
#define FOG_PHOTO 1
#endif
#ifndef FOG_MELT
#define FOG_MELT 1
#endif
#include "fogCommon.glsl"

uniform sampler2D texture0;
uniform sampler2D texture1;
uniform sampler2D texture2;

in vec2 effectPosition;
out vec4 colour;

// Linear to sRGB within a quarter of an 8-bit step of the exact curve: three
// square roots cost a software rasteriser far less than a pow.
vec3 encode(vec3 c)
{
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c);
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
    return mix(c * 12.92, curve, step(vec3(0.0031308), c));
}

void main()
{
#if FOG_PHOTO == 0
    vec4 cloud = texture(texture0, effectPosition);
    float visibility = clamp(fogOutput.x, 0.0, 1.0);
    vec4 shown = cloud * visibility;
    colour = vec4(encode(shown.rgb / max(shown.a, 1e-4)) * shown.a, shown.a);
#else
    vec2 uv = vec2(effectPosition.x, 1.0 - effectPosition.y);
    vec4 layer = texture(texture0, effectPosition);
    vec3 fogged = texture(texture1, uv).rgb * layer.a + layer.rgb;
#if FOG_MELT
    // The cover's look: its blur pulls toward the deepest level, its tint toward its colour.
    float top = max(fogOutput.w - 1.0, 0.0);
    fogged = mix(fogged, textureLod(texture2, uv, top).rgb, clamp(fogCoverMelt.x, 0.0, 1.0));
#endif
    fogged = mix(fogged, fogCoverColour, clamp(fogCoverMelt.y, 0.0, 1.0));
    colour = vec4(encode(fogged), 1.0);
#endif
}
