/*
 * Computes falling streaks from a seed and a time, with no state carried between frames. planes
 * lays out the depth layers, a Rain built from each one hashes its lanes, and Rain::streaks finds
 * what a column shows at a given time. fillSlots writes those streaks into a flat float buffer, at
 * offsets that firstSlots must have worked out from the same planes in the same order as the
 * rains.
 */
#include "core/code_rain.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

constexpr std::uint64_t kColumnMultiplier = 1099511628211ull;
constexpr std::uint64_t kLapMultiplier = 0xC2B2AE3D27D4EB4Full;
constexpr double kLnFarthest = 2.0412203288596382; // ln 7.7

double smoothstep(double u)
{
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

LookRgb lerp(const LookRgb& a, const LookRgb& b, double f)
{
    return {a.red + (b.red - a.red) * f, a.green + (b.green - a.green) * f, a.blue + (b.blue - a.blue) * f};
}

} // namespace

std::uint64_t CodeRain::mix(std::uint64_t x)
{
    std::uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double CodeRain::unit(std::uint64_t x) { return double(mix(x) >> 11) / 9007199254740992.0; }

CodeRain::Grid CodeRain::baseCell(double width, double height)
{
    double target = 15;
    if (width <= 1)
        width = 1;
    else
        target = std::clamp(width / 90, 15.0, 26.0);
    height = std::max(height, 1.0);
    // A width of 1440 aims at 16 points and gets 90 columns. The cell is then the width over the
    // rounded count, so whole columns fill the screen exactly; a height of 900 needs 57 rows, the
    // last one cut off.
    const int columns = int(std::min(std::ceil(width / target), double(maxBaseColumns)));
    const double cell = width / columns;
    return {cell, columns, int(std::ceil(height / cell))};
}

std::optional<CodeRain::Plane::Band> CodeRain::bandFromRaw(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return Plane::Band(raw);
}

std::vector<CodeRain::Plane> CodeRain::planes(double width, double height)
{
    width = std::max(width, 1.0);
    height = std::max(height, 1.0);
    const double base = baseCell(width, height).cell;
    std::vector<Plane> out;
    out.reserve(planeCount);
    for (int n = 0; n < planeCount; ++n) {
        Plane p;
        p.index = n;
        // Counts the near planes 0 ... 5; it is negative for the others, which do not use it.
        const int i = n - 6;
        if (n < 6) {
            p.depth = n / 7.0;
            p.z = std::pow(7.7, 1 - p.depth);
        } else {
            p.z = std::pow(1.6, (5 - i) / 5.0);
            // Inverts the power used for the first six planes, so depth keeps rising across the
            // change of formula: 0.714 at plane 5, about 0.770 at plane 6, and 1 at plane 11.
            p.depth = 1 - std::log(p.z) / kLnFarthest;
        }
        p.band = n < 4 ? Plane::Band::far : n < 6 ? Plane::Band::middle : Plane::Band::near;
        // The nearest plane has z = 1, so a base cell of 16 aims at 35.2 points and a width of
        // 1440 gets 41 columns. The clamp comes before the conversion to int.
        p.columns = int(std::clamp(std::ceil(width / (2.2 * base / p.z)), 1.0, double(maxPlaneColumns)));
        p.cell = width / p.columns;
        p.rows = int(std::ceil(height / p.cell));
        p.secondsAcross = 6.7 * std::pow(p.z / 2.4, 0.8);
        p.presence = 0.6 - 0.38 * p.depth;
        p.brightness = 0.35 + 0.65 * p.depth;
        p.colourStrength = 0.3 + 0.7 * p.depth;
        p.softness = p.band == Plane::Band::near ? 0.6 * (1 - i / 5.0) : 0;
        p.hasHeads = p.band == Plane::Band::near;
        out.push_back(p);
    }
    return out;
}

CodeRain::Rain::Rain(const Plane& plane, std::int64_t seed)
    : seed_(std::int64_t(std::uint64_t(seed) + std::uint64_t(std::int64_t(plane.index)) * 7919u)),
      rows_(std::max(plane.rows, 1)), columns_(std::max(plane.columns, 1)),
      presence_(std::clamp(plane.presence, 0.0, 1.0))
{
    const double baseSpeed = rows_ / std::max(plane.secondsAcross, 0.1);
    const std::uint64_t h0 = mix(std::uint64_t(seed_));
    lanes_.reserve(std::size_t(columns_));
    for (int c = 0; c < columns_; ++c) {
        // Each lane value below hashes k with a different small constant, so the draws do not
        // depend on their order.
        const std::uint64_t k = mix(mix((std::uint64_t(c) * kColumnMultiplier) ^ h0));
        Lane lane;
        lane.speed = baseSpeed * (0.8 + unit(k ^ 2) * (1.2 - 0.8));
        // The pitch stays at or above 0.62 of the rows. streaks relies on it exceeding 0.58, or
        // its offset range would turn negative.
        lane.pitch = (0.62 + unit(k ^ 1) * (0.95 - 0.62)) * rows_;
        lane.phase = unit(k ^ 3) * lane.pitch;
        lanes_.push_back(lane);
    }
}

std::vector<CodeRain::Streak> CodeRain::Rain::streaks(int column, double time) const
{
    std::vector<Streak> out;
    streaks(column, time, out);
    return out;
}

void CodeRain::Rain::streaks(int column, double time, std::vector<Streak>& out) const
{
    out.clear();
    if (column < 0 || column >= columns_)
        return;
    const Lane& lane = lanes_[std::size_t(column)];
    const double R = rows_;
    const double pitch = lane.pitch;
    const double x = std::max(time, 0.0) * lane.speed + lane.phase;
    // The earliest lap that can still show, given a tail of up to half the rows and an offset
    // below one pitch. With 50 rows, pitch 40 and x = 100 the laps run from -1 to 2; negative laps
    // are streaks already under way at time 0.
    const auto first = std::int64_t(std::floor((x - 1.5 * R - pitch) / pitch));
    const auto last = std::int64_t(std::floor(x / pitch));
    const std::uint64_t ck = mix(mix(std::uint64_t(seed_)) ^ (std::uint64_t(column) * kColumnMultiplier));
    for (std::int64_t L = first; L <= last; ++L) {
        const std::uint64_t lk = mix((std::uint64_t(L) * kLapMultiplier) ^ ck);
        // Keeps neighbouring heads at least 0.58 of the rows apart, more than the half that a tail
        // can take, unless the minimum length of 4 applies.
        const double offset = (pitch - 0.58 * R) * unit(lk ^ 4);
        const double head = x - pitch * double(L) - offset;
        if (head < 0)
            continue;
        const double length = std::max((0.2 + 0.3 * unit(lk ^ 5)) * R, 4.0);
        if (!(head - length < R))
            continue;
        // The chance of showing depends on when the head entered, not on the current time, so a
        // streak never appears or vanishes halfway down. Entering at 7 s gives 0.515 times the
        // presence.
        const double entered = std::max((pitch * double(L) + offset - lane.phase) / lane.speed, 0.0);
        if (!(unit(lk ^ 6) < (0.08 + 0.87 * smoothstep(entered / 14)) * presence_))
            continue;
        out.push_back({head, length, unit(lk ^ 7) < 0.2});
    }
}

double CodeRain::veil(double time, const LookTable& look)
{
    return look.value(LookKnob::codeRainVeilMost) * smoothstep(time / 14);
}

LookRgb CodeRain::colour(double level)
{
    const double b = std::clamp(level, 0.0, 1.0);
    if (b < 0.55)
        return lerp(rampLow, rampMiddle, b / 0.55);
    // The upper part of the ramp covers 0.45 of the range: level 0.775 lies halfway between middle
    // and high.
    return lerp(rampMiddle, rampHigh, (b - 0.55) / 0.45);
}

std::vector<int> CodeRain::firstSlots(std::span<const Plane> planes)
{
    std::vector<int> out;
    out.reserve(planes.size());
    int columns = 0;
    for (const Plane& p : planes) {
        out.push_back(slotsPerColumn * columns);
        columns += p.columns;
    }
    return out;
}

int CodeRain::slotCount(std::span<const Plane> planes)
{
    int columns = 0;
    for (const Plane& p : planes)
        columns += p.columns;
    return slotsPerColumn * columns;
}

void CodeRain::fillSlots(std::span<const Rain> rains, std::span<const int> firstSlots, double time,
    std::span<float> out)
{
    // Streaks come and go between frames, so old values are cleared before the current ones are
    // written.
    std::fill(out.begin(), out.end(), 0.f);
    std::vector<Streak> streaks;
    for (std::size_t p = 0; p < rains.size() && p < firstSlots.size(); ++p) {
        const Rain& rain = rains[p];
        for (int c = 0; c < rain.columns(); ++c) {
            const std::size_t base = std::size_t(firstSlots[p] + slotsPerColumn * c) * floatsPerSlot;
            rain.streaks(c, time, streaks);
            // Extra streaks are dropped, or they would run into the next column's slots.
            const std::size_t kept = std::min<std::size_t>(streaks.size(), slotsPerColumn);
            for (std::size_t s = 0; s < kept; ++s) {
                const std::size_t at = base + s * floatsPerSlot;
                // A buffer that is too short ends the whole fill here, not just this column.
                if (at + floatsPerSlot > out.size())
                    return;
                out[at] = float(streaks[s].head);
                out[at + 1] = float(streaks[s].length);
                out[at + 2] = streaks[s].isCursor ? 1.f : 0.f;
            }
        }
    }
}

} // namespace quillet
