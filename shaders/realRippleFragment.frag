#version 330 core
// Rings that travel out from the origin and bend the screen's photo along
// their radius; nothing moves beyond `reach`, which grows with the build-up.
// Texture 0 is the photo (rows from its top), texture 1 the cover's blurred
// copy, or the photo again without one. Premultiplied output.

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

uniform sampler2D texture0;
uniform sampler2D texture1;

in vec2 ripplePoint;
out vec4 colour;

const float kTau = 6.28318530718;
const float kSpeed = 260.0; // points a second
const float kEdge = 220.0; // points over which the waves die out before the reach

void main()
{
    vec2 away = ripplePoint - ripple.origin;
    float d = length(away);
    vec2 dir = d > 1e-3 ? away / d : vec2(0.0);
    // Exactly zero at and past the reach, and towards the centre.
    float envelope = (1.0 - smoothstep(ripple.reach - kEdge, ripple.reach, d)) * smoothstep(0.0, 40.0, d);
    envelope *= d < ripple.reach ? 1.0 : 0.0;
    float phase = kTau * (d - kSpeed * ripple.time) / max(ripple.waveSize, 1.0);
    float damping = 1.0 / (1.0 + d / (2.0 * max(ripple.waveSize, 1.0)));
    float wave = ripple.amplitude * envelope * damping;
    vec2 bent = ripplePoint + dir * (ripple.strength * wave * sin(phase));
    vec2 uv = clamp(bent / ripple.size, vec2(0.0), vec2(1.0));

    vec3 picture = texture(texture0, uv).rgb;
    if (ripple.melt > 0.0)
        picture = mix(picture, texture(texture1, uv).rgb, clamp(ripple.melt, 0.0, 1.0));
    picture = mix(picture, ripple.meltColour.rgb, clamp(ripple.tint, 0.0, 1.0));
    // The crests catch a little light, the troughs lose some.
    picture *= 1.0 + 0.06 * wave * cos(phase);
    colour = vec4(clamp(picture, 0.0, 1.0) * ripple.fade, ripple.fade);
}
