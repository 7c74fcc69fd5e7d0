#version 330 core
// The fog marched along each view ray of the reduced grid: lit, premultiplied
// colour and opacity into attachment 0, the mean depth of what was seen into
// attachment 1. The fog arrives behind a curtain edge that crosses the view
// and, at the exit, clears behind a second one. Textures 2-4: base, detail
// and curl volumes, all tiling.
#include "fogCommon.glsl"

uniform sampler3D texture2;
uniform sampler3D texture3;
uniform sampler3D texture4;

in vec2 effectPosition;
layout(location = 0) out vec4 marched;
layout(location = 1) out float depth;

const float kRange = 14.0; // view units the march covers past the near plane
const float kScale = 0.075; // volume repeats per view unit

float jitter(vec2 pixel, float frame)
{
    return fract(52.9829189 * fract(dot(pixel + vec2(5.588238, 9.183) * frame, vec2(0.06711056, 0.00583715))));
}

void main()
{
    vec2 across = (effectPosition * 2.0 - 1.0) * fogViewSpan.xy;
    vec3 ray = normalize(vec3(across, 1.0));
    // Soft edges: the curtain's width is row 8's z.
    float width = fogCurtain.z;
    float arrived = 1.0 - smoothstep(fogCurtain.x - width, fogCurtain.x, across.x);
    float kept = smoothstep(fogCurtain.y - width, fogCurtain.y, across.x);
    float present = arrived * kept * fogCurtain.w;

    int steps = max(1, int(fogSteps));
    float dt = kRange / float(steps);
    float d = fogViewSpan.z + dt * jitter(gl_FragCoord.xy, fogFrame);
    float transmittance = 1.0;
    vec3 light = vec3(0.0);
    float seen = 0.0;
    float weight = 0.0;
    vec3 drift = fogSlowDrift * 0.02;
    // One swirl per ray, read where it enters the fog: a fetch a step costs too much.
    vec3 swirl = (texture(texture4, (ray * fogViewSpan.z * kScale + drift) * 2.0).xyz - 0.5) * 0.06;
    for (int i = 0; i < steps && present > 0.0; ++i, d += dt) {
        vec3 p = ray * d * kScale + drift + vec3(0.0, 0.0, fogTime * 0.004) + swirl;
        float shape = textureLod(texture2, p, 0.0).r;
        float cover = max(fogCoverage, 0.05);
        float cloud = smoothstep(0.75 - cover, 1.35 - cover, shape);
        cloud = clamp(cloud - (textureLod(texture3, p * 4.0, 0.0).r - 0.5) * fogDensity.w, 0.0, 1.0);
        // A veil everywhere, thickened where the cloud is.
        float sigma = (fogDensity.x * (0.1 + 3.0 * cloud) * (0.6 + fogDensity.z) + fogDensity.y) * present;
        if (sigma <= 0.0)
            continue;
        // One sample toward the light for the self-shadow.
        // A coarser level is enough for the shadow.
        float toward = textureLod(texture2, p + fogLight * 0.04, 2.0).r;
        float shadow = exp(-fogHiding.y * max(toward - (1.0 - cover), 0.0));
        vec3 lit = fogAmbient * 0.75 + fogLightColour * 0.45 * shadow;
        float absorbed = 1.0 - exp(-sigma * dt);
        light += transmittance * absorbed * lit;
        seen += transmittance * absorbed * d;
        weight += transmittance * absorbed;
        transmittance *= 1.0 - absorbed;
        if (transmittance < 0.01)
            break;
    }
    marched = vec4(light, 1.0 - transmittance);
    depth = weight > 0.0 ? seen / weight : fogViewSpan.w;
}
