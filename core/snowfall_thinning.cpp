/*
 * Turns the strain given at each update into a piecewise linear schedule, which shareAt reads for
 * one moment and gpuTurns packs into floats. update first forgets turns older than the crossing
 * time, then compares the wanted share with the last turn's: a lower one is scheduled at once, a
 * higher one waits in calmer. Turns stay in time order, and both the lookup and the forgetting
 * rely on it.
 */
#include "core/snowfall_thinning.h"

#include <algorithm>
#include <cmath>

namespace quillet {

double SnowfallThinning::shareOf(MacStrain strain)
{
    switch (strain) {
    case MacStrain::none:
        return 1.0;
    case MacStrain::some:
        return 0.75;
    case MacStrain::heavy:
        return 0.5;
    }
    return 1.0;
}

bool SnowfallThinning::update(MacStrain strain, double now, double crossing)
{
    const double share = shareOf(strain);
    if (std::isinf(last) || now < last - 1) {
        // A first frame, or the clock stepped back: start over.
        last = now;
        turns.clear();
        if (strain != MacStrain::none)
            turns.push_back({now, share});
        calmer.reset();
        return strain != MacStrain::none;
    }
    // A step back of up to a second counts as no time passing, so the turns stay in order.
    now = std::max(now, last);
    last = now;
    forgetPast(now - crossing);

    if (turns.empty()) {
        calmer.reset();
        if (strain == MacStrain::none)
            return false;
        return addTurn(share, now);
    }
    const double current = turns.back().share;
    if (share < current) {
        calmer.reset();
        return addTurn(share, now);
    }
    if (share == current) {
        calmer.reset();
        return false;
    }
    // The wait keeps its start but takes the least share seen. From 0.5, 0.75 asked at 0 s and 1.0
    // at 20 s give 0.75 at 30 s; full share needs another wait.
    if (!calmer)
        calmer = Calmer {now, share};
    else
        calmer->share = std::min(calmer->share, share);
    if (now - calmer->since < calmSeconds)
        return false;
    // When refused, calmer is kept, so the next update can try again without a new wait.
    if (!addTurn(calmer->share, now))
        return false;
    calmer.reset();
    return true;
}

bool SnowfallThinning::addTurn(double share, double time)
{
    // One call adds at most two turns, so 30 stored can become 32, the most gpuTurns has room for.
    if (turns.size() > mostTurns)
        return false;
    if (turns.empty()) {
        turns.push_back({time, 1.0});
    } else {
        // A ramp still under way is finished first: with its end at 13 s, a drop asked for at 11 s
        // runs from 13 to 16 s.
        time = std::max(time, turns.back().time);
        if (time != turns.back().time)
            turns.push_back({time, turns.back().share});
    }
    turns.push_back({time + rampSeconds, share});
    return true;
}

void SnowfallThinning::forgetPast(double cutoff)
{
    // The last turn at or before the cutoff stays, because shareAt interpolates from it.
    while (turns.size() >= 2 && turns[1].time <= cutoff)
        turns.erase(turns.begin());
    if (turns.size() == 1 && turns.front().share == 1.0 && turns.front().time <= cutoff)
        turns.clear();
}

double SnowfallThinning::shareAt(double time) const
{
    if (turns.empty())
        return 1.0;
    if (time <= turns.front().time)
        return turns.front().share;
    for (std::size_t i = 1; i < turns.size(); ++i) {
        const Turn& a = turns[i - 1];
        const Turn& b = turns[i];
        if (time < b.time) {
            const double span = b.time - a.time;
            return span <= 0 ? b.share : a.share + (b.share - a.share) * (time - a.time) / span;
        }
    }
    return turns.back().share;
}

std::array<float, SnowfallThinning::gpuFloats> SnowfallThinning::gpuTurns() const
{
    std::array<float, gpuFloats> out {};
    const std::size_t count = std::min(turns.size(), gpuPairs - 1);
    out[0] = float(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[2 + 2 * i] = float(turns[i].time);
        out[3 + 2 * i] = float(turns[i].share);
    }
    return out;
}

} // namespace quillet
