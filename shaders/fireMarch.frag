#version 330 core
// The fire seen through the screen: a ray from the eye through this pixel
// of the march picture, stepped through the box front to back. Heat glows
// in the blackbody's colours and hides what is behind it; smoke darkens,
// lit warm by the light the fire spread through the light grid.
// Premultiplied, alpha = how much it hides; blended straight into the
// history by the frame's weight.
#include "wildfireCommon.glsl"

uniform sampler2D texture0; // state
uniform sampler3D texture1; // light, a quarter of the grid each way
uniform sampler2D texture2; // blackbody, 1000 K ... 1800 K
uniform sampler2D texture3; // history so far, the size of this picture

in vec2 effectPosition;
out vec4 colour;

void main()
{
    vec3 grid = fireGrid();
    vec4 camera = FIRE_CAMERA;
    float eye = FIRE_MARCH.x;
    vec3 dir = vec3((2.0 * effectPosition.x - 1.0) * camera.x,
        camera.y + effectPosition.y * (camera.z - camera.y), 1.0);
    vec3 origin = vec3(0.5 * grid.x, eye, -camera.w);
    int steps = int(clamp(grid.z * 1.6, 16.0, 64.0));
    float ds = grid.z / float(steps);
    float pathLength = ds * length(dir);
    float gain = 0.9 * FIRE_LIGHT.z;
    vec3 smokeTint = FIRE_SMOKE.rgb * 0.32;
    vec3 lightSpan = FIRE_EXTRA.yzw * 4.0;
    float scatter = FIRE_LIGHT.w * FIRE_GRID.w * 0.25;
    vec3 light = vec3(0.0);
    float through = 1.0;
    // Only the steps that can fall inside the box in x and y are taken (with
    // a step to spare each side; each is still checked): most rays miss it.
    float s0 = camera.w, s1 = camera.w + grid.z;
    vec2 a = dir.xy, b = vec2(0.5 * grid.x, eye), hi = grid.xy;
    for (int axis = 0; axis < 2; ++axis) {
        if (abs(a[axis]) < 1e-6) {
            if (b[axis] < 0.0 || b[axis] > hi[axis])
                s1 = s0 - 1.0;
            continue;
        }
        float e0 = -b[axis] / a[axis], e1 = (hi[axis] - b[axis]) / a[axis];
        s0 = max(s0, min(e0, e1));
        s1 = min(s1, max(e0, e1));
    }
    int first = 0, last = -1;
    if (s1 >= s0) {
        first = max(0, int(floor((s0 - camera.w) / ds - 0.5)) - 1);
        last = min(steps - 1, int(ceil((s1 - camera.w) / ds - 0.5)) + 1);
    }
    for (int i = first; i <= last; ++i) {
        float z = (float(i) + 0.5) * ds;
        vec3 p = origin + dir * (camera.w + z);
        p.z = z;
        if (p.y < 0.0 || p.y > grid.y || p.x < 0.0 || p.x > grid.x)
            continue;
        vec4 state = fireSample(texture0, p);
        float heat = state.r;
        float smoke = state.g;
        if (heat + smoke < 0.002)
            continue;
        vec3 hot = texture(texture2, vec2(clamp(heat, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0, 0.5)).rgb;
        vec3 lit = texture(texture1, p / lightSpan).rgb;
        float sigma = 0.5 * FIRE_SMOKE.w * smoke + 0.6 * heat;
        float alpha = 1.0 - exp(-sigma * pathLength);
        vec3 emitted = hot * gain * heat * heat;
        vec3 smokeLight = smokeTint * (0.35 + 0.65 * smoothstep01(1.0 - p.y / grid.y))
            + lit * scatter;
        vec3 cellColour = (smoke * smokeLight + heat * emitted) / max(sigma, 1e-4);
        light += through * alpha * cellColour;
        through *= 1.0 - alpha;
        if (through < 0.01)
            break;
    }
    vec4 march = vec4(light, 1.0 - through);
    colour = mix(texelFetch(texture3, ivec2(gl_FragCoord.xy), 0), march, FIRE_MARCH.w);
}
