/*
 * Works out how the key loops look at an instant from a run's start and optional end alone.
 * loopPosition turns time into a percent of the loop, and the lookup and key functions turn that
 * into levels and key presses. The restart functions go the other way: they choose a start that
 * puts the loop at a wanted percent now.
 */
#include "core/intro_beats.h"

#include <algorithm>
#include <cmath>

namespace quillet::IntroBeats {

namespace {

const Keyframes& escSnow()
{
    static const Keyframes table {{0, 1}, {61, 1}, {69, 0}, {86, 0}, {100, 1}};
    return table;
}

const Keyframes& escGlow()
{
    static const Keyframes table {{0, 1}, {61, 1}, {70, 0.35}, {86, 0.35}, {100, 1}};
    return table;
}

Duration percentOfLoop(double percent)
{
    return Duration::fromSeconds(percent / 100.0 * kLoopSeconds);
}

} // namespace

double loopPosition(const Run& run, Duration t)
{
    const double e = (t - run.start).toSeconds();
    double r = std::fmod(e, kLoopSeconds);
    // fmod keeps the sign: a run starting in 1.5 s gives -1.5, which becomes 4.5 s, or 75 percent.
    if (r < 0)
        r += kLoopSeconds;
    const double p = r / kLoopSeconds * 100.0;
    // fmod of a hair below zero plus the loop can round up to the loop itself.
    return p >= 100.0 ? 0.0 : p;
}

double lookup(const Keyframes& table, double p)
{
    if (table.empty())
        return 0;
    std::size_t b = 0;
    // Stops at the first keyframe past p. For escSnow at 65 that is 69, so f is (65 - 61) / 8 =
    // 0.5 and the level 0.5.
    while (b < table.size() && table[b].first <= p)
        ++b;
    // Past the last keyframe the final segment is reused, and the clamp on f holds its end value.
    if (b >= table.size())
        b = table.size() - 1;
    if (b == 0)
        return table[0].second;
    const auto [pa, va] = table[b - 1];
    const auto [pb, vb] = table[b];
    const double span = pb - pa;
    const double f = span > 0 ? std::clamp((p - pa) / span, 0.0, 1.0) : 1.0;
    return va + (vb - va) * f;
}

EscMoment escMomentAtPercent(double p)
{
    return {p >= 61 && p < 70, lookup(escSnow(), p), lookup(escGlow(), p)};
}

EscMoment escMoment(Duration t, const std::optional<Run>& run)
{
    if (!run || !run->runningAt(t))
        return {};
    return escMomentAtPercent(loopPosition(*run, t));
}

Run restartedEscRun(const Run& run, Duration now)
{
    const double a = escMoment(now, run).snowLevel;
    // Inverts the falling edge of escSnow, so the level does not jump: 0.25 gives 67, where the
    // table reads 0.25 again. A loop at full level starts at 60, one percent (0.06 s) before the
    // press.
    const double offset = a < 1 ? (61 + 8 * (1 - a)) : 60;
    return {now - percentOfLoop(offset), std::nullopt};
}

double keysGlow(double p)
{
    if (p < 50)
        return 0;
    if (p < 62)
        return std::clamp((p - 50) / 12, 0.0, 1.0);
    if (p < 86)
        return 1;
    return 1 - std::clamp((p - 86) / 14, 0.0, 1.0);
}

// Caps go down 5 percent apart with the last at 50, and all lift at 80. Three caps press at 40, 45
// and 50, so two are down at 46.
int keysDownAtPercent(double p, int count)
{
    if (p >= 80)
        return 0;
    int down = 0;
    for (int i = 0; i < count; ++i)
        if (50 - 5.0 * (count - 1) + 5.0 * i <= p)
            ++down;
    return down;
}

double keysThreshold(int count)
{
    return 50 - 5.0 * std::max(count - 1, 0);
}

KeysMoment keysMoment(Duration t, const std::optional<Run>& run, int count)
{
    if (!run || !run->runningAt(t))
        return {};
    const double p = loopPosition(*run, t);
    return {keysDownAtPercent(p, count), keysGlow(p)};
}

Run restartedKeysRun(const Run& run, Duration now)
{
    // Inverts the rise of keysGlow: at 93 the glow has faded to 0.5, so the loop jumps to 56,
    // where it is 0.5 again.
    const double q = run.runningAt(now) ? 50 + 12 * keysGlow(loopPosition(run, now)) : 50;
    return {now - percentOfLoop(q), std::nullopt};
}

Run woundDown(const Run& run, Duration now, double threshold)
{
    const double p = loopPosition(run, now);
    Run ended = run;
    // Before the threshold no press has begun, so the run can stop at once. At 70 with a threshold
    // of 61, the remaining 30 percent plays out in 1.8 s.
    ended.end = p < threshold ? now : now + percentOfLoop(100 - p);
    return ended;
}

} // namespace quillet::IntroBeats
