#version 330 core
// The cloudy fog's small picture, a layer effect over the small desktop:
// heavy clouds drift across it, and behind them it fades toward a cool
// grey-white and softens. Two value-noise fields, bent by a third, give the
// cloud density; the desktop is read through a disc of 12 taps whose radius
// grows with the density up to 20 points, never further. Cloud space follows
// the picture's width, so every size shows the same sky.
//   uSize: the picture in device pixels; uTime: seconds; uScale: device
//   pixels per point; texture0: the desktop, row 0 at the picture's top.
#include "effectNoise.glsl"

uniform vec2 uSize;
uniform float uTime;
uniform float uScale;
uniform sampler2D texture0;

out vec4 colour;

const float kReach = 20.0; // points
const int kTaps = 12;
const float kGoldenAngle = 2.39996323;
const vec3 kCloudLit = vec3(0.88, 0.91, 0.95);
const vec3 kCloudShade = vec3(0.64, 0.68, 0.75);

void main()
{
    vec2 size = max(uSize, vec2(1.0));
    vec2 pixel = vec2(gl_FragCoord.x, size.y - gl_FragCoord.y);
    vec2 p = pixel / size.x * 3.0;
    float t = uTime;

    // The slow field that bends the other two, as an angle.
    float bend = fbm(p * 0.7 + vec2(0.013 * t, 0.0), 5) * 6.2831853;
    vec2 warp = 0.55 * vec2(cos(bend), sin(bend));
    // Large banks drifting right, and finer wisps a little faster.
    float banks = fbm(p + warp + vec2(-0.07 * t, 0.008 * t), 5);
    float wisps = fbm(p * 2.3 - 0.5 * warp + vec2(-0.11 * t, -0.01 * t) + vec2(7.3, 2.9), 5);
    float density = smoothstep(0.40, 0.66, 0.68 * banks + 0.32 * wisps);

    // The desktop softened behind the cloud: a disc that widens with it.
    float radius = density * kReach * uScale;
    vec4 soft = vec4(0.0);
    for (int i = 0; i < kTaps; ++i) {
        float r = radius * sqrt((float(i) + 0.5) / float(kTaps));
        float a = float(i) * kGoldenAngle;
        soft += texture(texture0, (pixel + r * vec2(cos(a), sin(a))) / size);
    }
    soft /= float(kTaps);

    vec3 cloud = mix(kCloudShade, kCloudLit, smoothstep(0.35, 0.75, wisps + 0.4 * density - 0.2));
    float cover = 0.12 + 0.76 * density;
    colour = vec4(mix(soft.rgb, cloud * soft.a, cover), soft.a);
}
