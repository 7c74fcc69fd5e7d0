/*
 * Draws a fixed set of flies from a seed and works out, for a given time and screen size, where
 * each one glows and how brightly. flies() runs once per seed; glows() then needs only its result
 * and the time, since no state is kept between frames. It blends each fly from its edge toward the
 * point given by wander(). records() and uniforms() pack the outcome as floats for the shader.
 */
#include "core/fireflies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/park_miller.h"

namespace quillet {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double smoothstep(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return v * v * (3 - 2 * v);
}

} // namespace

double Fireflies::radius(Depth depth)
{
    switch (depth) {
    case Depth::far:
        return 7;
    case Depth::middle:
        return 11;
    case Depth::near:
        return 18;
    }
    // Reached only by a value outside the enumerators, which then counts as far; the two functions
    // below do the same.
    return 7;
}

double Fireflies::softness(Depth depth)
{
    switch (depth) {
    case Depth::far:
        return 0;
    case Depth::middle:
        return 0.3;
    case Depth::near:
        return 1;
    }
    return 0;
}

double Fireflies::brightnessFactor(Depth depth)
{
    switch (depth) {
    case Depth::far:
        return 1;
    case Depth::middle:
        return 0.9;
    case Depth::near:
        return 0.7;
    }
    return 1;
}

std::vector<Fireflies::Fly> Fireflies::flies(std::int64_t seed)
{
    ParkMiller g(seed);
    // The remainder keeps the offset within 0...2 even if the draw were exactly 1.
    const int edgeOffset = int(g.next() * 3) % 3;
    std::vector<Fly> out(flyCount);
    // The order of the draws is part of the result: adding, removing or moving one changes what
    // every seed gives from there on.
    for (int i = 0; i < flyCount; ++i) {
        // Arrivals run from 14 to 75 seconds, about 5.08 apart. The inner ones shift by up to 1.2
        // either way, so neighbours stay at least 2.6 seconds apart and the list needs no sorting.
        out[std::size_t(i)].arrival = 14 + i * (61.0 / 12);
        if (i != 0 && i != flyCount - 1)
            out[std::size_t(i)].arrival += g.next() * 2.4 - 1.2;
    }
    for (int i = 0; i < flyCount; ++i) {
        Fly& f = out[std::size_t(i)];
        f.edge = Edge((i + edgeOffset) % 3);
        const double u = g.next();
        // One draw splits the flies into about 40% far, 35% middle and 25% near.
        f.depth = u < 0.4 ? Depth::far : u < 0.75 ? Depth::middle : Depth::near;
        f.along = g.next(0.15, 0.85);
        f.sweep.x = g.next(0.28, 0.36);
        f.sweep.y = g.next(0.26, 0.33);
        f.rate.x = g.next(0.05, 0.11);
        f.rate.y = g.next(0.06, 0.13);
        f.phase.x = g.next(0, kTwoPi);
        f.phase.y = g.next(0, kTwoPi);
        f.loop.x = g.next(0.07, 0.11);
        f.loop.y = g.next(0.05, 0.09);
        f.loopRate.x = g.next(0.18, 0.34);
        f.loopRate.y = g.next(0.2, 0.36);
        f.loopPhase.x = g.next(0, kTwoPi);
        f.loopPhase.y = g.next(0, kTwoPi);
        f.buzz = g.next(3, 7);
        f.buzzRate = g.next(2.2, 3.6);
        f.buzzPhase = g.next(0, kTwoPi);
        f.pulsePeriod = g.next(2.6, 4.4);
        f.pulsePhase = g.next(0, 1);
    }
    return out;
}

Fireflies::Pair Fireflies::wander(const Fly& f, double T, double w, double h)
{
    // Sweep and loop together reach at most 0.36 + 0.11 = 0.47 of the width from the centre, so
    // only the buzz, in points, can come on top. The factors 1.31 and 1.7 keep the vertical buzz
    // out of step with the horizontal one, which would otherwise draw a straight diagonal.
    return {w * (0.5 + f.sweep.x * std::sin(T * f.rate.x + f.phase.x) + f.loop.x * std::sin(T * f.loopRate.x + f.loopPhase.x))
            + f.buzz * std::sin(T * f.buzzRate + f.buzzPhase),
        h * (0.5 + f.sweep.y * std::sin(T * f.rate.y + f.phase.y) + f.loop.y * std::sin(T * f.loopRate.y + f.loopPhase.y))
            + f.buzz * std::sin(1.31 * T * f.buzzRate + 1.7 * f.buzzPhase)};
}

std::vector<Fireflies::Glow> Fireflies::glows(std::span<const Fly> flies, bool still, double t, double w,
    double h, double fade)
{
    std::vector<Glow> out;
    if (still) {
        // The still picture freezes the places at stillMoment and lets only the level rise, over
        // three seconds: at 1.5 seconds it is 0.8 * 0.5 = 0.4 of full.
        const double level = 0.8 * fade * smoothstep(t / 3);
        for (std::size_t i = 0; i < flies.size() && i < std::size_t(stillCount); ++i) {
            const Fly& f = flies[i];
            out.push_back({wander(f, stillMoment, w, h), radius(f.depth), level * brightnessFactor(f.depth),
                softness(f.depth)});
        }
        return out;
    }
    for (const Fly& f : flies) {
        const double a = t - f.arrival;
        if (a < 0)
            continue;
        // Kept within 0...1, because a negative base with the power 1.8 below would give NaN.
        const double wave = 0.5 + 0.5 * std::sin(kTwoPi * (t / f.pulsePeriod + f.pulsePhase));
        const double pulse = 0.3 + 0.7 * std::pow(wave, 1.8);
        const double brightness = a / 3 <= 0 ? 0 : fade * smoothstep(a / 3) * pulse * brightnessFactor(f.depth);
        if (brightness <= dimmest)
            continue;
        // Starts lie 4% outside the screen, so a fly does not pop up in view.
        Pair start;
        switch (f.edge) {
        case Edge::left:
            start = {-0.04 * w, f.along * h};
            break;
        case Edge::bottom:
            start = {f.along * w, 1.04 * h};
            break;
        case Edge::right:
            start = {1.04 * w, f.along * h};
            break;
        }
        // The glide runs from the edge to where the fly wanders now.
        const double g = smoothstep(a / 9);
        // The target is the moving wander point itself, so when the blend reaches 1, nine seconds
        // after arrival, the fly carries on without a jump.
        const Pair target = wander(f, t, w, h);
        const Pair position {start.x + g * (target.x - start.x), start.y + g * (target.y - start.y)};
        out.push_back({position, radius(f.depth), brightness, softness(f.depth)});
    }
    return out;
}

std::vector<Fireflies::GlowGPU> Fireflies::records(std::span<const Glow> glows, double ppp)
{
    std::vector<GlowGPU> out;
    for (std::size_t i = 0; i < glows.size() && i < std::size_t(maxGlows); ++i) {
        const Glow& g = glows[i];
        out.push_back({{float(g.position.x * ppp), float(g.position.y * ppp), float(g.radius * ppp),
                           float(g.brightness)},
            {float(g.softness), 0, 0, 0}});
    }
    if (out.empty())
        out.push_back({});
    return out;
}

Fireflies::Uniforms Fireflies::uniforms(double width, double height, double headroom, int count)
{
    Uniforms u;
    u.rows[0] = {float(width), float(height), float(headroom), 0};
    // Held to the same limit as records(), so the shader is not told of more glows than that can
    // produce.
    u.rows[1] = {float(std::clamp(count, 0, maxGlows)), 0, 0, 0};
    u.rows[2] = {float(coreColour.red), float(coreColour.green), float(coreColour.blue), 1};
    u.rows[3] = {float(glowColour.red), float(glowColour.green), float(glowColour.blue), 1};
    return u;
}

} // namespace quillet
