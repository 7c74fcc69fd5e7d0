/*
 * Answers two kinds of question about a journey: what the island shows at a moment, and which
 * moment a time falls in. The first kind are plain switches over the moment. The second all walk
 * the list from momentCycle and add up momentLength, so a changed length or order carries through
 * to cycleLength, momentAt and momentStart together. Nothing is stored between calls.
 */
#include "core/notch_moment.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// Whole minutes left of a phase of `minutes`, never 0.
std::string minutesLeft(int minutes, double progress)
{
    // NaN has to be replaced before the cast to int below, which is undefined for it.
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    // The tolerance keeps 0.6 of 25 minutes at 10 rather than a rounding 11.
    const int left = std::max(static_cast<int>(std::ceil(minutes * (1 - p) - 1e-9)), 1);
    // The seconds are fixed text: 25 minutes at 0.5 leave 12.5, shown as "13:00", and a finished
    // phase still reads "1:00".
    return std::to_string(left) + ":00";
}

} // namespace

std::optional<NotchMoment> notchMomentOf(int raw)
{
    if (raw < 0 || raw >= static_cast<int>(EnumNames<NotchMoment>::cases.size()))
        return std::nullopt;
    // Indexing by the raw value works because the names are listed in the enum's order, which also
    // makes this the inverse of rawValue.
    return EnumNames<NotchMoment>::cases[static_cast<std::size_t>(raw)].first;
}

int rawValue(NotchMoment moment) { return static_cast<int>(moment); }

std::string_view momentTitle(NotchMoment moment)
{
    switch (moment) {
    case NotchMoment::focus:
        return "Focus";
    case NotchMoment::focusEnds:
        return "Focus ends";
    case NotchMoment::onBreak:
        return "Break";
    case NotchMoment::breakEnds:
        return "Break ends";
    }
    // Reached only by a value outside the enumerators. Without a default label, a compiler can
    // warn when a new moment lacks a case.
    return {};
}

double momentLength(NotchMoment moment)
{
    switch (moment) {
    case NotchMoment::focus:
        return 7;
    case NotchMoment::onBreak:
        return 5;
    case NotchMoment::focusEnds:
    case NotchMoment::breakEnds:
        return 2.5;
    }
    return 0;
}

std::string_view momentSymbol(NotchMoment moment)
{
    switch (moment) {
    case NotchMoment::focus:
        return "briefcase";
    case NotchMoment::focusEnds:
        return "checkmark";
    case NotchMoment::onBreak:
        return "cup.and.heat.waves";
    case NotchMoment::breakEnds:
        return "timer";
    }
    return {};
}

bool momentSymbolIsSemibold(NotchMoment moment) { return moment == NotchMoment::focusEnds; }

NotchLight::Tone momentSymbolTone(NotchMoment moment)
{
    switch (moment) {
    case NotchMoment::focus:
        return NotchLight::Tone::focus;
    case NotchMoment::focusEnds:
        return NotchLight::Tone::done;
    case NotchMoment::onBreak:
        return NotchLight::Tone::rest;
    case NotchMoment::breakEnds:
        return NotchLight::Tone::ready;
    }
    return NotchLight::Tone::ready;
}

// Focus and break read only the progress, and the break's end only the two counts: 3 rounds of 8
// give "3/8".
std::string momentText(NotchMoment moment, double progress, std::int64_t roundsDone, std::int64_t dailyTarget)
{
    switch (moment) {
    case NotchMoment::focus:
        return minutesLeft(25, progress);
    case NotchMoment::focusEnds:
        return "00:00";
    case NotchMoment::onBreak:
        return minutesLeft(5, progress);
    case NotchMoment::breakEnds:
        return std::to_string(roundsDone) + "/" + std::to_string(dailyTarget);
    }
    return {};
}

// Parts from momentSymbolTone at focusEnds, where the symbol is in the done colour but "00:00" is
// already in the rest colour.
NotchLight::Tone momentTextTone(NotchMoment moment)
{
    switch (moment) {
    case NotchMoment::focus:
        return NotchLight::Tone::focus;
    case NotchMoment::focusEnds:
    case NotchMoment::onBreak:
        return NotchLight::Tone::rest;
    case NotchMoment::breakEnds:
        return NotchLight::Tone::ready;
    }
    return NotchLight::Tone::ready;
}

std::vector<NotchMoment> momentCycle(bool reminder)
{
    if (reminder)
        return {NotchMoment::focus, NotchMoment::onBreak};
    return {NotchMoment::focus, NotchMoment::focusEnds, NotchMoment::onBreak, NotchMoment::breakEnds};
}

double cycleLength(bool reminder)
{
    double total = 0;
    for (const NotchMoment m : momentCycle(reminder))
        total += momentLength(m);
    return total;
}

MomentAt momentAt(double seconds, bool reminder)
{
    const double total = cycleLength(reminder);
    // fmod keeps the sign of the time, hence the shift below: -1 s becomes 16 s of the 17, which
    // is breakEnds at 1.5 / 2.5 = 0.6.
    double left = std::isfinite(seconds) ? std::fmod(seconds, total) : 0;
    if (left < 0)
        left += total;
    const std::vector<NotchMoment> cycle = momentCycle(reminder);
    for (const NotchMoment m : cycle) {
        const double length = momentLength(m);
        // Strictly greater, so a boundary belongs to the moment that starts there: 7 s is
        // focusEnds at 0, and 8 s is focusEnds at 0.4.
        if (length > left)
            return {m, std::clamp(left / length, 0.0, 1.0)};
        left -= length;
    }
    // Only a remainder that rounded up to the total lands here: the cycle's end.
    return {cycle.back(), 1};
}

// The break starts at 7 + 2.5 = 9.5 s in the full cycle, but at 7 s in the reminder's.
double momentStart(NotchMoment moment, bool reminder)
{
    double before = 0;
    for (const NotchMoment m : momentCycle(reminder)) {
        if (m == moment)
            return before;
        before += momentLength(m);
    }
    return 0;
}

double lineProgress(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    // The period of 7 is the 6 s fill plus the 1 s hold: 3 s gives 0.5, 6.5 s gives 1, and -1 s
    // wraps to 6 s, also 1.
    double t = std::fmod(seconds, 7.0);
    if (t < 0)
        t += 7;
    return std::min(t / 6, 1.0);
}

} // namespace quillet
