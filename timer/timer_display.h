// What the timer shows, computed once from a copy of the engine: the one
// description that the island, the tray item, its menu, the break cover and
// the spoken announcements all draw from. A plain value, so a surface can
// compare two of them to learn whether anything shown has changed.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "core/focus_phase.h"
#include "timer/day_progress.h"
#include "timer/reminder_words.h"

namespace quillet {

class FocusEngine;

struct TimerDisplay {
    enum class PrimaryAction { start, pause, resume };
    // How wide the island's side areas must be.
    enum class Ears { none, normal, wide };
    // Which of the island's three looks applies.
    enum class Look { running, focusDone, ready };
    // The colour family.
    enum class Tone { focus, rest, done, ready };

    // An opaque sRGB colour, components 0...1.
    struct Color {
        double red = 0;
        double green = 0;
        double blue = 0;
        bool operator==(const Color&) const = default;
    };

    // Round bars per row of the island.
    static constexpr std::size_t kSegmentsPerRow = 8;
    // A phase this long or longer needs wide ears for its clock text.
    static constexpr std::int64_t kWideEarsSeconds = 6000;

    bool isReminder = false; // the plan repeats forever: the break-reminder mode
    bool hasPrimary = true;  // false only in the break-reminder mode while idle
    FocusPhase phase = FocusPhase::idle;
    std::int64_t round = 0;
    std::int64_t rounds = 0; // the plan's rounds per long break
    bool isPaused = false;
    bool isDone = false;     // the phase has ended and is held for the user
    QString time;            // the clock text, or "Done"
    double progress = 0;     // fraction of the phase elapsed
    double iconProgress = 0; // fills up in a focus, empties in a break
    QString label;           // the one-line state
    std::vector<double> segments; // one per round bar of the day; empty in the break-reminder mode
    DayProgress day;
    Tone tone = Tone::ready;
    Look look = Look::ready;
    Ears ears = Ears::normal;
    PrimaryAction primaryAction = PrimaryAction::start;
    QString primaryTitle;
    bool canSkip = false;
    QString skipTitle;
    bool canRestart = false;
    QString restartTitle;
    bool canStop = false;
    QString spokenTime; // the time in words, for the screen reader

    // `words` are given in the break-reminder mode only (none in the
    // pomodoro mode). Reads the engine's clock for the time left.
    TimerDisplay(const FocusEngine& engine, std::int64_t doneToday, std::int64_t dailyTarget,
        const ReminderWords* words = nullptr);

    // The screen-reader text of the current phase.
    QString announcement() const;
    // `segments` in rows of at most kSegmentsPerRow.
    std::vector<std::vector<double>> segmentRows() const;
    // "%lld of %lld rounds today".
    QString dayText() const;

    static Color color(Tone tone);
    // `normal` while idle or done; otherwise by the phase's length.
    static Ears earsFor(const FocusEngine& engine);

    bool operator==(const TimerDisplay&) const = default;
};

} // namespace quillet
