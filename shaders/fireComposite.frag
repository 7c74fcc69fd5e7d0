#version 330 core
// The fire on the screen: the history upscaled, faded by the show's
// envelope, clipped to standard range and encoded for the 8-bit target.
#include "wildfireCommon.glsl"
#include "effectColour.glsl"

uniform sampler2D texture0; // history

in vec2 effectPosition;
out vec4 colour;

void main()
{
    vec4 fire = texture(texture0, effectPosition) * FIRE_FADE.w;
    float alpha = saturate(fire.a);
    // Most of the screen shows nothing: no encoding there.
    if (alpha < 1.0 / 1024.0) {
        colour = vec4(0.0);
        return;
    }
    vec3 straight = alpha > 1e-4 ? min(fire.rgb / alpha, vec3(1.0)) : vec3(0.0);
    colour = vec4(linearToSrgb(straight) * alpha, alpha);
}
