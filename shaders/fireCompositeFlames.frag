#version 330 core
// The fire with the ready-made flames: the gathered cards over the marched
// fire, their near and wide glows added as light, then clipped to standard
// range and encoded for the 8-bit target.
#include "wildfireCommon.glsl"
#include "effectColour.glsl"

uniform sampler2D texture0; // history
uniform sampler2D texture3; // near glow with the wide one added at 0.75
uniform sampler2D texture5; // gathered flames, premultiplied

in vec2 effectPosition;
out vec4 colour;

void main()
{
    vec4 fire = texture(texture0, effectPosition) * FIRE_FADE.w;
    vec4 flames = texture(texture5, effectPosition);
    vec4 c = flames + fire * (1.0 - flames.a);
    vec3 glow = texture(texture3, effectPosition).rgb * 1.2;
    c.rgb += glow;
    // Light with nothing under it still shows: it hides as much as it shines.
    float alpha = saturate(max(c.a, max(glow.r, max(glow.g, glow.b))));
    // Most of the screen shows nothing: no encoding there.
    if (alpha < 1.0 / 1024.0) {
        colour = vec4(0.0);
        return;
    }
    vec3 straight = alpha > 1e-4 ? min(c.rgb / alpha, vec3(1.0)) : vec3(0.0);
    colour = vec4(linearToSrgb(straight) * alpha, alpha);
}
