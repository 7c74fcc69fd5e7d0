// Rain on real glass where the rain is: over the still parts, trails wipe
// clean paths through the mist and leave a thin film, and drops act as
// lenses that show the photo upside down. Each pixel visits only the trails
// and drops listed in its grid cell; a pixel none of them touches keeps the
// still parts, from their picture when the frame has one. Textures 4 and 5:
// the frame's rows as floats and as words. Premultiplied output.

uniform samplerBuffer texture4;
uniform usamplerBuffer texture5;

flat in int glassCell;

const uint kTrailBit = 0x80000000u;

vec4 row(int item, int k) { return texelFetch(texture4, item * 5 + k); }

float wander(vec4 sizes, vec4 lengths, float turnA, float turnB, float y)
{
    return sizes.x * (sin(kTau * y / lengths.x + turnA) - sin(turnA))
        + sizes.y * (sin(kTau * y / lengths.y + turnB) - sin(turnB));
}

// The pixel's colour; the kinds a cell lacks are left out when the program
// is built, since a software GPU would run their loops for every pixel.
vec4 rainColour(const bool withTrails, const bool withDrops)
{
    vec2 p = glassPointOf(gl_FragCoord);
    int cell = glassCell;
    int begin = cell == 0 ? 0 : int(texelFetch(texture5, rainLists.lists.z + cell - 1).r);
    int end = int(texelFetch(texture5, rainLists.lists.z + cell).r);

    float frost = 1.0; // the mist left at this point
    float film = 0.0; // the water film of trails over it
    float filmBend = 0.0;
    vec4 drop = vec4(0.0); // the lens picture, premultiplied by its coverage

    // Trails come first in every cell, then drops: one loop for each, so that
    // no pixel runs the body of the other kind.
    int i = begin;
    for (; withTrails && i < end; ++i) {
        uint entry = texelFetch(texture5, rainLists.lists.w + i).r;
        if ((entry & kTrailBit) == 0u)
            break;
        {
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
        }
    }
    for (; withDrops && i < end; ++i) {
        {
            int d = int(texelFetch(texture5, rainLists.lists.w + i).r);
            vec4 r2 = row(d, 2);
            vec2 centre = r2.xy, radii = max(r2.zw, vec2(0.05));
            vec2 off = p - centre;
            // A drop reaches no farther than the box it is listed over.
            if (any(greaterThan(abs(off), vec2(max(radii.x, radii.y) * 1.85 + 1.5))))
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
        return texelFetch(texture3, ivec2(gl_FragCoord.xy), 0);
    }
    // The film bends the view a touch sideways and darkens it a little; away
    // from a film the bend is nothing, and this is the plain view.
    vec3 view = clearView(uvOf(p + vec2(filmBend * 0.84, 0.0)), 0.0) * (1.0 - 0.028 * film);
    vec3 c = glassAt(p, frost, view);
    c = c * (1.0 - drop.a) + drop.rgb * (1.0 - rain.dim) * (1.0 - clamp(rain.tint, 0.0, 1.0))
        + rain.meltColour.rgb * clamp(rain.tint, 0.0, 1.0) * drop.a;
    return finish(c);
}
