// The four moments of a timer cycle that the settings pictures show the
// island at, and the rules those pictures follow: what each ear shows,
// how a running journey walks its cycle and how the focus line's picture
// fills. Pure: English texts (the default table's keys) and numbers only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_names.h"
#include "core/notch_light.h"

namespace quillet {

// Whole-number raw values 0...3 in this order.
enum class NotchMoment { focus, focusEnds, onBreak, breakEnds };

template <>
struct EnumNames<NotchMoment> {
    using M = NotchMoment;
    static constexpr std::array<std::pair<M, std::string_view>, 4> cases {{
        {M::focus, "focus"},
        {M::focusEnds, "focusEnds"},
        {M::onBreak, "onBreak"},
        {M::breakEnds, "breakEnds"},
    }};
};

// None for a raw value outside 0...3.
std::optional<NotchMoment> notchMomentOf(int raw);
int rawValue(NotchMoment moment);

std::string_view momentTitle(NotchMoment moment);
// Seconds the moment lasts in a journey's cycle.
double momentLength(NotchMoment moment);

// The left ear: the symbol (the companion takes its place in a focus when
// there is one), whether it is drawn semibold, and its colour.
std::string_view momentSymbol(NotchMoment moment);
bool momentSymbolIsSemibold(NotchMoment moment);
NotchLight::Tone momentSymbolTone(NotchMoment moment);
// The right ear's text and its colour. `progress` is clamped to 0...1
// (anything not a number counts as 0); the minutes never read 0.
std::string momentText(NotchMoment moment, double progress, std::int64_t roundsDone, std::int64_t dailyTarget);
NotchLight::Tone momentTextTone(NotchMoment moment);

// Where a journey stands: the moment and how far it has run, 0...1.
struct MomentAt {
    NotchMoment moment = NotchMoment::focus;
    double progress = 0;
    bool operator==(const MomentAt&) const = default;
};

// The pomodoro cycle has all four moments (17 s); the break-reminder cycle
// only the focus and the break (12 s).
std::vector<NotchMoment> momentCycle(bool reminder);
double cycleLength(bool reminder);
// The moment at `seconds` since the journey's start, reduced into one
// cycle (a negative time counts back from the cycle's end; one not
// finite stands at the start).
MomentAt momentAt(double seconds, bool reminder);
// Seconds of the cycle before `moment` starts; 0 for a moment the cycle
// does not have.
double momentStart(NotchMoment moment, bool reminder);

// The line picture's progress: fills over 6 s, stays full for 1 s, again.
double lineProgress(double seconds);

} // namespace quillet
