/*
 * Estimates how busy the processors are from the difference between the oldest and newest held
 * readings. Callers ask isDue() first, since record() does not enforce the gap itself, and then
 * read busyShare().
 */
#include "core/processor_load.h"

namespace quillet {

bool ProcessorLoad::isDue(double now) const
{
    if (readings.empty())
        return true;
    const double last = readings.back().first;
    return now >= last + sampleGap || now < last;
}

void ProcessorLoad::record(const Ticks& ticks, double now)
{
    if (!readings.empty()) {
        const double last = readings.back().first;
        // Starting over keeps a share from spanning a clock that went back or a long pause.
        if (now < last || now > last + restartGap)
            readings.clear();
    }
    readings.emplace_back(now, ticks);
    // The oldest reading goes only once the second is 10 s old. With readings every 2 s, the one
    // at 0 leaves at 12.
    while (readings.size() >= 3 && now >= readings[1].first + window)
        readings.erase(readings.begin());
}

std::optional<double> ProcessorLoad::busyShare() const
{
    if (readings.empty() || readings.back().first < readings.front().first + minimumSpan)
        return std::nullopt;
    const Ticks& first = readings.front().second;
    const Ticks& last = readings.back().second;
    // Unsigned 32-bit differences stay right across a wrap.
    const auto diff = [](std::uint32_t a, std::uint32_t b) { return double(std::uint32_t(b - a)); };
    const double busy = diff(first.user, last.user) + diff(first.system, last.system) + diff(first.nice, last.nice);
    const double total = busy + diff(first.idle, last.idle);
    if (!(total > 0))
        return std::nullopt;
    return busy / total;
}

} // namespace quillet
