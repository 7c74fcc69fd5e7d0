#version 330 core
// Rain on real glass: the screen's photo seen through a wet window. The still
// parts are the photo frosted by its blurred mist, a haze of the fog colour, a
// slight dim and the cover's melt; over them trails wipe clean paths through
// the mist and leave a thin film, and drops act as lenses that show the photo
// upside down. Each pixel visits only the trails and drops listed in its grid
// cell. With `backdrop` 1 a pixel of an empty cell takes the still parts from
// texture 3, which this program drew with every cell empty: the same numbers.
// Textures: 0 the photo (rows from its top), 1 the mist, 2 the cover's copy
// (or the photo), 3 the still parts (or the photo), 4 the frame's rows as
// floats, 5 the same rows as words. Premultiplied output.
#include "realrainCommon.glsl"

uniform sampler2D texture0;
uniform sampler2D texture1;
uniform sampler2D texture2;
uniform sampler2D texture3;
uniform samplerBuffer texture4;
uniform usamplerBuffer texture5;

in vec2 glassPoint;
out vec4 colour;

const float kTau = 6.28318530718;
const uint kTrailBit = 0x80000000u;

vec2 uvOf(vec2 point) { return clamp(point / rain.size, vec2(0.0), vec2(1.0)); }

// The photo through clear glass, with the cover's melt.
// Levels are chosen by hand: the lookups sit in loops and branches, where
// the GPU's own choice is undefined.
vec3 clearView(vec2 uv, float level)
{
    vec3 c = textureLod(texture0, uv, level).rgb;
    if (rain.melt > 0.0)
        c = mix(c, textureLod(texture2, uv, 0.0).rgb, clamp(rain.melt, 0.0, 1.0));
    return c;
}

vec3 mistView(vec2 uv)
{
    vec3 c = textureLod(texture1, uv, 0.0).rgb;
    if (rain.melt > 0.0)
        c = mix(c, textureLod(texture2, uv, 0.0).rgb, clamp(rain.melt, 0.0, 1.0));
    return c;
}

// Integer mixing: cheaper than sine hashes on a software GPU, and the same everywhere.
uint mixBits(uint v)
{
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    return v ^ (v >> 16);
}

// Tiny beads of condensation in the frost: a few lighter dots on a 7-point lattice.
float beadsAt(vec2 point)
{
    vec2 cell = floor(point / 7.0);
    uint h = mixBits(uint(int(cell.x) + 4096) * 73856093u ^ uint(int(cell.y) + 4096) * 19349663u);
    if ((h & 0xffu) < 115u)
        return 0.0;
    vec2 jitter = vec2(float((h >> 8) & 0xffu), float((h >> 16) & 0xffu)) / 255.0;
    vec2 centre = (cell + 0.2 + 0.6 * jitter) * 7.0;
    float radius = 0.6 + 1.2 * float(h >> 24) / 255.0;
    float d = length(point - centre);
    return 1.0 - smoothstep(radius - 0.5, radius + 0.5, d);
}

// The glass at a point: the view frosted by `frost` (0 clear … 1 full mist),
// then the haze, the dim and the cover's tone.
vec3 glassAt(vec2 point, float frost, vec3 view)
{
    vec2 uv = uvOf(point);
    vec3 c = mix(view, mistView(uv), clamp(rain.fog * frost, 0.0, 1.0));
    c += rain.fog * frost * rain.beads * 0.06 * beadsAt(point);
    c = mix(c, rain.fogColour.rgb, clamp(rain.haze * rain.fog * frost, 0.0, 1.0));
    c *= 1.0 - rain.dim;
    return mix(c, rain.meltColour.rgb, clamp(rain.tint, 0.0, 1.0));
}

vec4 finish(vec3 c) { return vec4(clamp(c, 0.0, 1.0) * rain.opacity, rain.opacity); }

vec4 row(int item, int k) { return texelFetch(texture4, item * 5 + k); }

float wander(vec4 sizes, vec4 lengths, float turnA, float turnB, float y)
{
    return sizes.x * (sin(kTau * y / lengths.x + turnA) - sin(turnA))
        + sizes.y * (sin(kTau * y / lengths.y + turnB) - sin(turnB));
}

void main()
{
    vec2 p = glassPoint;
    int columns = max(int(rain.grid.x), 1);
    int rows = max(int(rain.grid.y), 1);
    ivec2 at = clamp(ivec2(floor(p / rain.cell)), ivec2(0), ivec2(columns - 1, rows - 1));
    int cell = at.y * columns + at.x;
    int begin = cell == 0 ? 0 : int(texelFetch(texture5, rainLists.lists.z + cell - 1).r);
    int end = int(texelFetch(texture5, rainLists.lists.z + cell).r);

    if (end <= begin && rain.backdrop > 0.5) {
        colour = texelFetch(texture3, ivec2(gl_FragCoord.xy), 0);
        return;
    }

    float frost = 1.0; // the mist left at this point
    float film = 0.0; // the water film of trails over it
    float filmBend = 0.0;
    vec4 drop = vec4(0.0); // the lens picture, premultiplied by its coverage

    for (int i = begin; i < end; ++i) {
        uint entry = texelFetch(texture5, rainLists.lists.w + i).r;
        if ((entry & kTrailBit) != 0u) {
            int t = rainLists.lists.x + int(entry & ~kTrailBit);
            // The rows a pixel needs to turn the trail down come first.
            vec4 r0 = row(t, 0), r2 = row(t, 2), r3 = row(t, 3);
            vec2 anchor = r0.xy;
            float y = p.y - anchor.y;
            float head = r2.x, filmTop = r2.y, filmFade = r2.z, clearTop = r3.x, clearFade = r3.y;
            if (y > head + 2.0 || y < min(filmTop, clearTop) - 2.0)
                continue;
            vec4 r4 = row(t, 4);
            float widest = max(max(r3.z, r3.z + r3.w * head), max(r4.x, r4.x + r4.y * head)) + 2.0;
            if (abs(p.x - anchor.x) > 2.0 * (abs(r0.z) + abs(r0.w)) + widest + 1.0)
                continue;
            vec4 r1 = row(t, 1);
            float centre = anchor.x + wander(vec4(r0.zw, 0.0, 0.0), vec4(r1.xy, 1.0, 1.0), r1.z, r1.w, max(y, 0.0))
                + 0.4 * sin(kTau * y / max(r4.z, 1.0) + r4.w);
            float dx = abs(p.x - centre);
            float yc = clamp(y, 0.0, head);
            float clearHalf = max(r3.z + r3.w * yc, 0.0);
            float filmHalf = max(r4.x + r4.y * yc, 0.0);
            // Misting over again from the top of the clean path, fully clear below its fade.
            float cleared = smoothstep(clearTop, max(clearFade, clearTop + 0.5), y) * (1.0 - smoothstep(head - 1.0, head + 1.0, y));
            cleared *= 1.0 - smoothstep(clearHalf - 1.0, clearHalf + 0.5, dx);
            frost = min(frost, 1.0 - cleared * rain.water);
            float wet = smoothstep(filmTop, max(filmFade, filmTop + 0.5), y) * (1.0 - smoothstep(head - 1.0, head + 1.0, y));
            float across = filmHalf > 0.0 ? clamp(dx / filmHalf, 0.0, 1.0) : 1.0;
            wet *= 1.0 - smoothstep(0.75, 1.0, across);
            film = max(film, wet * rain.water);
            filmBend += wet * rain.water * (p.x - centre) / max(filmHalf, 0.5);
        } else {
            int d = int(entry);
            vec4 r2 = row(d, 2);
            vec2 centre = r2.xy, radii = max(r2.zw, vec2(0.05));
            vec2 off = p - centre;
            // Past three radii neither the lens nor its wiped ring reaches.
            if (length(off / radii) > 3.0)
                continue;
            vec4 r4 = row(d, 4);
            float tilt = r4.x, taper = r4.y, lens = r4.z, reach = r4.w;
            if (dot(off, off) > reach * reach)
                continue;
            vec4 lumps = row(d, 0), turns = row(d, 1), r3 = row(d, 3);
            float widest = r3.x, flatness = max(r3.y, 1.0), lean = r3.z, alpha = r3.w;
            float ct = cos(-tilt), st = sin(-tilt);
            off = vec2(ct * off.x - st * off.y, st * off.x + ct * off.y);
            vec2 v = off / radii;
            float line = -1.0 + 2.0 * widest; // the widest row, top at -1
            v.x -= lean * (v.y - line);
            float shape;
            if (v.y < line) {
                float up = max((line + 1.0) * (1.0 + taper), 0.05);
                shape = length(vec2(v.x, (v.y - line) / up));
            } else {
                float down = max(1.0 - line, 0.05);
                shape = pow(pow(abs(v.x), flatness) + pow(abs(v.y - line) / down, flatness), 1.0 / flatness);
            }
            float theta = atan(v.y, v.x);
            shape /= 1.0 + lumps.x * cos(2.0 * theta + turns.x) + lumps.y * cos(3.0 * theta + turns.y)
                + lumps.z * cos(4.0 * theta + turns.z) + lumps.w * cos(5.0 * theta + turns.w);
            // The glass around a drop is wiped a little clearer.
            frost = min(frost, mix(1.0, smoothstep(1.0, rain.halo, shape), 0.6 * alpha * rain.water));
            float aa = 1.0 / max(min(radii.x, radii.y) * rain.scale, 0.5);
            float cover = (1.0 - smoothstep(1.0 - aa, 1.0 + aa, shape)) * alpha * rain.water * rain.beads;
            if (cover <= 0.0)
                continue;
            // A lens: the world behind upside down and drawn together.
            float bulge = sqrt(max(1.0 - shape * shape, 0.0));
            vec2 seen = centre - (p - centre) * lens * (0.55 + 0.45 * bulge);
            // Drawn together by the lens: a smaller level of the photo.
            vec3 inside = clearView(uvOf(seen), log2(max(lens, 1.0)));
            float rim = smoothstep(0.55, 1.0, shape);
            inside *= 1.0 - 0.38 * rim * rain.lensRim / 1.3;
            inside += 0.22 * rim * (1.0 - smoothstep(0.0, 1.2, length(v - vec2(0.0, 0.55))));
            float glint = 1.0 - smoothstep(0.0, 0.22, length(v - vec2(-0.32, -0.48)));
            inside = mix(inside, vec3(1.0), 0.55 * glint);
            drop = drop * (1.0 - cover) + vec4(inside * cover, cover);
        }
    }

    // Untouched by the rain here: the still parts as they are.
    if (frost >= 1.0 && film <= 0.0 && drop.a <= 0.0 && rain.backdrop > 0.5) {
        colour = texelFetch(texture3, ivec2(gl_FragCoord.xy), 0);
        return;
    }
    vec2 uv = uvOf(p);
    vec3 view = clearView(uv, 0.0);
    if (film > 0.0) {
        // The film bends the view a touch sideways and catches a little light at its edges.
        vec3 bent = clearView(uvOf(p + vec2(filmBend * 1.2, 0.0)), 0.0);
        view = mix(view, bent * 0.96, film * 0.7);
    }
    vec3 c = glassAt(p, frost, view);
    c = c * (1.0 - drop.a) + drop.rgb * (1.0 - rain.dim) * (1.0 - clamp(rain.tint, 0.0, 1.0))
        + rain.meltColour.rgb * clamp(rain.tint, 0.0, 1.0) * drop.a;
    colour = finish(c);
}
